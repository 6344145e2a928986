#pragma once
// Reader and writer of the host's chromatogram files: a 16-byte binary header, one binary block per
// detector channel with the raw signal, and an XML part with the file passport and the peak table
// of every channel. The layout as read here is described in docs/chromatogram-file.md.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/chromatogram_channel.h"
#include "model/record_list.h"

namespace zeta {

// Return codes of COryxFile4::LoadFile.
struct LoadFileResult {
  enum : int {
    Ok = 0,
    CannotOpen = -1,        // the path is not a regular file that can be opened for reading
    HeaderUnreadable = -2,  // fewer than 16 header bytes, or an XML offset inside the header
    WrongMagic = -3,        // the file does not start with "STG"
    WrongVersion = -4,      // format version above 1
    BlockHeaderShort = -5,  // a 32-byte channel block header cannot be read in full
    SamplesShort = -6,  // a block's samples are not all in the file, or its count is 2^32 or more
    XmlInvalid = -7,    // the XML part does not parse
  };
};

// Return codes of COryxFile4::ParseBuffer. -1 to -3 are the established codes; -4 to -6 report a
// buffer that ends inside the header or a block, which reading from memory must not run past.
struct ParseBufferResult {
  enum : int {
    Ok = 0,
    WrongMagic = -1,
    WrongVersion = -2,
    XmlInvalid = -3,
    HeaderUnreadable = -4,  // fewer than 16 bytes, or an XML offset inside the header
    BlockHeaderShort = -5,
    SamplesShort = -6,
  };
};

// Return codes of COryxFile4::SaveFile.
struct SaveFileResult {
  enum : int {
    Ok = 0,
    CannotCreate = -1,
    HeaderNotWritten = -2,
    BlockHeaderNotWritten = -5,
    SamplesNotWritten = -6,
    XmlNotWritten = -7,  // also: the file could not be completed (flush or close failed)
  };
};

// One `column` element of the passport: a chromatographic column of the instrument.
struct ColumnDescription {
  std::int32_t channel = 0;
  std::string name;
  std::string brand;
  std::int32_t type = 0;
  double diameter = 0.0;
  double length = 0.0;
  std::string carrier;
  std::string phase;
  double percent = 0.0;
  std::int32_t unit = 0;
  double fraction0 = 0.0;
  double fraction1 = 0.0;
  double film = 0.0;
  std::string part;
  std::string serial;

  bool operator==(const ColumnDescription&) const = default;
};

// A passport element with a name the reader does not know, such as "operator" or "station".
struct PassportExtra {
  std::string key;  // the element's name
  std::string title;
  std::string value;

  bool operator==(const PassportExtra&) const = default;
};

inline constexpr std::string_view kEmptyAssayId = "00000000-0000-0000-0000-000000000000";

struct ChromatogramPassport {
  std::string filePath;                // the path last loaded or saved
  std::string assayId{kEmptyAssayId};  // `assayid`, a GUID in text form
  std::string series;
  std::int64_t analysisDate = 0;  // `andate`
  double duration = 0.0;
  std::string sample;
  std::string method;
  bool graduation = false;  // a calibration run
  std::int64_t date = 0;
  bool defect = false;
  std::string mixture;
  RecordList<ColumnDescription> columns;  // a `column` without values costs an index entry
  std::vector<PassportExtra> extras;

  bool operator==(const ChromatogramPassport&) const = default;
};

// The value of the first extra entry whose key equals `key` exactly (case-sensitive), else
// `defaultValue`.
std::string FindExtra(const ChromatogramPassport& passport, std::string_view key,
                      std::string_view defaultValue);

// A chromatogram file in memory. Reading fills the version, the channels (one per block, in block
// order) and, when the XML part parses, the passport and the channels' peaks. After a failure the
// object holds what was read before it. No exception leaves the three operations: every failure is
// a return code, and errorDetail() tells what went wrong and where.
class COryxFile4 {
 public:
  COryxFile4() = default;
  COryxFile4(const COryxFile4&) = default;
  COryxFile4& operator=(const COryxFile4&) = default;
  virtual ~COryxFile4() = default;

  // Reads a file image from memory; the XML part is the bytes from the end of the last block to
  // `size`. Returns a ParseBufferResult code.
  virtual int ParseBuffer(const void* data, std::uint64_t size);
  // Reads the file at `path` (UTF-8). Returns a LoadFileResult code.
  virtual int LoadFile(const std::string& path);
  // Writes the file at `path` (UTF-8), which becomes the passport's file path. Returns a
  // SaveFileResult code.
  virtual int SaveFile(const std::string& path);

  std::uint8_t version = 1;  // format version of the file last read
  ChromatogramPassport passport;
  std::vector<ChromatogramChannel> channels;

  // What the last failed operation met, e.g. "block 2 at offset 4144 announces 1000 samples but
  // only 3996 bytes follow"; empty after a success.
  const std::string& errorDetail() const { return errorDetail_; }

 private:
  std::string errorDetail_;
};

}  // namespace zeta
