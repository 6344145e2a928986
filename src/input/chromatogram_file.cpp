#include "input/chromatogram_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>

#include "input/chromatogram_xml.h"
#include "platform/format.h"
#include "platform/paths.h"

namespace zeta {
namespace {

// --- binary layout (all integers little-endian) ------------------------------------------------

constexpr std::uint64_t kHeaderSize = 16;       // "STG", version, 4 reserved, XML offset
constexpr std::uint64_t kBlockHeaderSize = 32;  // number, 7 reserved, value A, value B, count
constexpr std::uint64_t kSampleSize = 4;
constexpr std::uint64_t kSampleCountLimit = std::uint64_t{1} << 32;  // counts must stay below
constexpr std::uint8_t kHighestVersion = 1;

std::uint64_t ReadUint64(const unsigned char* bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

void WriteUint64(std::uint64_t value, unsigned char* bytes) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

double ReadDouble(const unsigned char* bytes) { return std::bit_cast<double>(ReadUint64(bytes)); }

void WriteDouble(double value, unsigned char* bytes) {
  WriteUint64(std::bit_cast<std::uint64_t>(value), bytes);
}

constexpr std::uint32_t ByteSwap(std::uint32_t word) {
  return (word >> 24) | ((word >> 8) & 0x0000FF00u) | ((word << 8) & 0x00FF0000u) | (word << 24);
}

// Sample words are stored little-endian; on a big-endian machine they are turned in place.
void SamplesFromLittleEndian(SampleWords& samples) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::uint32_t& word : samples) word = ByteSwap(word);
  }
}

// --- reading: one algorithm over a file or a memory buffer -------------------------------------

// Why reading stopped; each operation maps it to its own return code.
enum class ReadStatus {
  Ok,
  HeaderUnreadable,
  WrongMagic,
  WrongVersion,
  BlockHeaderShort,
  SamplesShort,
  XmlInvalid,
};

struct ReadFailure {
  ReadStatus status;
  std::string detail;
};

// The bytes of a file image, read front to back. `remaining` is what the image holds after the
// current position, known before reading so that no count can make the reader allocate more.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads `size` bytes; false when fewer were available. The position moves by what was read.
  virtual bool Read(void* destination, std::uint64_t size) = 0;
  virtual std::uint64_t remaining() const = 0;
  std::uint64_t position() const { return position_; }

 protected:
  std::uint64_t position_ = 0;
};

class MemorySource final : public ByteSource {
 public:
  MemorySource(const unsigned char* data, std::uint64_t size) : data_(data), size_(size) {}

  bool Read(void* destination, std::uint64_t size) override {
    const std::uint64_t available = std::min(size, remaining());
    // The buffer is in memory, so what is left of it fits in size_t (32 bits on 32-bit Windows).
    if (available > 0) {
      std::memcpy(destination, data_ + position_, static_cast<std::size_t>(available));
    }
    position_ += available;
    return available == size;
  }
  std::uint64_t remaining() const override { return size_ - position_; }
  const unsigned char* current() const { return data_ + position_; }

 private:
  const unsigned char* data_;
  std::uint64_t size_;
};

class FileSource final : public ByteSource {
 public:
  FileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}

  bool Read(void* destination, std::uint64_t size) override {
    if (size > remaining()) return false;  // never ask for more than the file holds
    if (size == 0) return true;            // an empty buffer may have no address to pass on
    // destination holds size bytes, so size fits in size_t.
    const std::size_t got = std::fread(destination, 1, static_cast<std::size_t>(size), file_);
    position_ += got;
    return got == size;
  }
  std::uint64_t remaining() const override { return size_ > position_ ? size_ - position_ : 0; }

 private:
  std::FILE* file_;
  std::uint64_t size_;
};

struct FileHeader {
  std::uint8_t version = 0;
  std::uint64_t xmlOffset = 0;
};

std::optional<ReadFailure> ReadHeader(ByteSource& source, FileHeader& header) {
  std::array<unsigned char, kHeaderSize> bytes{};
  const std::uint64_t available = source.remaining();
  if (!source.Read(bytes.data(), bytes.size())) {
    return ReadFailure{ReadStatus::HeaderUnreadable,
                       Format("the file holds %llu bytes, fewer than the %llu-byte header",
                              available, kHeaderSize)};
  }
  if (bytes[0] != 'S' || bytes[1] != 'T' || bytes[2] != 'G') {
    return ReadFailure{ReadStatus::WrongMagic,
                       Format("the file starts with bytes %02X %02X %02X, not \"STG\"", bytes[0],
                              bytes[1], bytes[2])};
  }
  header.version = bytes[3];
  if (header.version > kHighestVersion) {
    return ReadFailure{ReadStatus::WrongVersion,
                       Format("format version %u is not supported (0 and 1 are)", header.version)};
  }
  header.xmlOffset = ReadUint64(bytes.data() + 8);
  if (header.xmlOffset < kHeaderSize) {
    return ReadFailure{ReadStatus::HeaderUnreadable,
                       Format("the XML offset %llu lies inside the %llu-byte header",
                              header.xmlOffset, kHeaderSize)};
  }
  return std::nullopt;
}

// Reads one channel block: its 32-byte header, then its samples straight into the channel.
std::optional<ReadFailure> ReadBlock(ByteSource& source, std::size_t blockIndex,
                                     ChromatogramChannel& channel) {
  const std::uint64_t blockOffset = source.position();
  std::array<unsigned char, kBlockHeaderSize> bytes{};
  if (!source.Read(bytes.data(), bytes.size())) {
    return ReadFailure{ReadStatus::BlockHeaderShort,
                       Format("channel block %zu at offset %llu: the file ends inside its "
                              "%llu-byte header",
                              blockIndex, blockOffset, kBlockHeaderSize)};
  }
  channel.number = bytes[0];
  channel.channelValueA = ReadDouble(bytes.data() + 8);
  channel.channelValueB = ReadDouble(bytes.data() + 16);
  const std::uint64_t count = ReadUint64(bytes.data() + 24);
  if (count >= kSampleCountLimit) {
    return ReadFailure{ReadStatus::SamplesShort,
                       Format("channel block %zu at offset %llu announces %llu samples, "
                              "2^32 or more",
                              blockIndex, blockOffset, count)};
  }
  const std::uint64_t sampleBytes = count * kSampleSize;
  if (sampleBytes > source.remaining()) {
    return ReadFailure{
        ReadStatus::SamplesShort,
        Format("channel block %zu at offset %llu announces %llu samples (%llu bytes) "
               "but only %llu bytes follow",
               blockIndex, blockOffset, count, sampleBytes, source.remaining())};
  }
  channel.samples.resize(static_cast<std::size_t>(count));
  if (!source.Read(channel.samples.data(), sampleBytes)) {
    return ReadFailure{ReadStatus::SamplesShort,
                       Format("channel block %zu at offset %llu: reading its %llu samples failed "
                              "at offset %llu",
                              blockIndex, blockOffset, count, source.position())};
  }
  SamplesFromLittleEndian(channel.samples);
  return std::nullopt;
}

// Blocks follow one another while the position is below the XML offset. Each block read takes at
// least 32 bytes of a finite image, so the loop always ends; an XML offset beyond the end of the
// image ends it with a short block.
std::optional<ReadFailure> ReadBlocks(ByteSource& source, std::uint64_t xmlOffset,
                                      std::vector<ChromatogramChannel>& channels) {
  while (source.position() < xmlOffset) {
    ChromatogramChannel channel;
    if (auto failure = ReadBlock(source, channels.size(), channel)) return failure;
    channels.push_back(std::move(channel));
  }
  return std::nullopt;
}

ReadFailure XmlParseFailure(const pugi::xml_parse_result& result, std::uint64_t xmlStart) {
  return {ReadStatus::XmlInvalid,
          Format("the XML part at offset %llu does not parse: %s (at its byte %lld)", xmlStart,
                 result.description(), static_cast<long long>(result.offset))};
}

// A character reference to U+0000 would be decoded to a NUL that ends its text early.
std::optional<ReadFailure> CheckNoNulReference(const char* text, std::uint64_t size,
                                               std::uint64_t xmlStart) {
  const std::optional<std::size_t> at =
      chromatogram_xml::FindNulCharacterReference(text, static_cast<std::size_t>(size));
  if (!at) return std::nullopt;
  // The reference as ASCII: the zero bytes of a UTF-16 or UTF-32 text left out.
  std::string reference;
  for (std::size_t i = *at; i < size && reference.size() < 24; ++i) {
    if (text[i] == '\0') continue;
    reference += text[i];
    if (text[i] == ';') break;
  }
  if (reference.back() != ';') reference += "...";
  return ReadFailure{ReadStatus::XmlInvalid,
                     Format("the XML part at offset %llu holds the character reference \"%s\" "
                            "(U+0000) at its byte %zu: XML allows no such character, and it would "
                            "cut its text short",
                            xmlStart, reference, *at)};
}

// Reads the XML part (the bytes after the last block) into `text` and parses it there in place;
// `text` must outlive the document.
std::optional<ReadFailure> ParseXmlFromFile(FileSource& source, std::unique_ptr<char[]>& text,
                                            pugi::xml_document& document) {
  const std::uint64_t xmlStart = source.position();
  const std::uint64_t size = source.remaining();
  if (size > std::numeric_limits<std::size_t>::max()) {  // only where size_t is 32 bits wide
    return ReadFailure{
        ReadStatus::XmlInvalid,
        Format("the XML part at offset %llu (%llu bytes) does not fit in memory", xmlStart, size)};
  }
  text = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
  if (!source.Read(text.get(), size)) {
    return ReadFailure{ReadStatus::XmlInvalid,
                       Format("reading the XML part at offset %llu failed after %llu of %llu bytes",
                              xmlStart, source.position() - xmlStart, size)};
  }
  if (auto failure = CheckNoNulReference(text.get(), size, xmlStart)) return failure;
  const pugi::xml_parse_result result =
      document.load_buffer_inplace(text.get(), static_cast<std::size_t>(size));
  if (!result) return XmlParseFailure(result, xmlStart);
  return std::nullopt;
}

// pugixml keeps its own copy of a constant buffer while it parses it.
std::optional<ReadFailure> ParseXmlFromMemory(const MemorySource& source,
                                              pugi::xml_document& document) {
  const char* text = reinterpret_cast<const char*>(source.current());
  if (auto failure = CheckNoNulReference(text, source.remaining(), source.position())) {
    return failure;
  }
  const pugi::xml_parse_result result =
      document.load_buffer(source.current(), static_cast<std::size_t>(source.remaining()));
  if (!result) return XmlParseFailure(result, source.position());
  return std::nullopt;
}

// Header and blocks: the common first half of LoadFile and ParseBuffer. The version is kept and
// the channels emptied once the header is accepted.
std::optional<ReadFailure> ReadHeaderAndBlocks(ByteSource& source, std::uint8_t& version,
                                               std::vector<ChromatogramChannel>& channels) {
  FileHeader header;
  if (auto failure = ReadHeader(source, header)) return failure;
  version = header.version;
  channels.clear();
  return ReadBlocks(source, header.xmlOffset, channels);
}

std::optional<std::uint64_t> RegularFileSize(const std::string& path, std::string& detail) {
  std::error_code error;
  const std::filesystem::path filePath = PathFromUtf8(path);
  if (!std::filesystem::is_regular_file(filePath, error)) {
    detail = error ? Format("cannot open \"%s\": %s", path, error.message())
                   : Format("\"%s\" is not a regular file", path);
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(filePath, error);
  if (error) {
    detail = Format("cannot read the size of \"%s\": %s", path, error.message());
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(size);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

int LoadFileCode(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok: return LoadFileResult::Ok;
    case ReadStatus::HeaderUnreadable: return LoadFileResult::HeaderUnreadable;
    case ReadStatus::WrongMagic: return LoadFileResult::WrongMagic;
    case ReadStatus::WrongVersion: return LoadFileResult::WrongVersion;
    case ReadStatus::BlockHeaderShort: return LoadFileResult::BlockHeaderShort;
    case ReadStatus::SamplesShort: return LoadFileResult::SamplesShort;
    case ReadStatus::XmlInvalid: return LoadFileResult::XmlInvalid;
  }
  return LoadFileResult::XmlInvalid;
}

int ParseBufferCode(ReadStatus status) {
  switch (status) {
    case ReadStatus::Ok: return ParseBufferResult::Ok;
    case ReadStatus::HeaderUnreadable: return ParseBufferResult::HeaderUnreadable;
    case ReadStatus::WrongMagic: return ParseBufferResult::WrongMagic;
    case ReadStatus::WrongVersion: return ParseBufferResult::WrongVersion;
    case ReadStatus::BlockHeaderShort: return ParseBufferResult::BlockHeaderShort;
    case ReadStatus::SamplesShort: return ParseBufferResult::SamplesShort;
    case ReadStatus::XmlInvalid: return ParseBufferResult::XmlInvalid;
  }
  return ParseBufferResult::XmlInvalid;
}

// --- writing -----------------------------------------------------------------------------------

// Hands pugixml's output to the file and remembers whether every byte was written.
class FileXmlWriter final : public pugi::xml_writer {
 public:
  explicit FileXmlWriter(std::FILE* file) : file_(file) {}
  void write(const void* data, std::size_t size) override {
    if (ok_ && std::fwrite(data, 1, size, file_) != size) ok_ = false;
  }
  bool ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

bool WriteBytes(std::FILE* file, const void* data, std::size_t size) {
  if (size == 0) return true;  // an empty buffer may have no address to pass on
  return std::fwrite(data, 1, size, file) == size;
}

std::uint64_t XmlOffset(const std::vector<ChromatogramChannel>& channels) {
  std::uint64_t offset = kHeaderSize;
  for (const ChromatogramChannel& channel : channels) {
    offset += kBlockHeaderSize + kSampleSize * channel.samples.size();
  }
  return offset;
}

std::array<unsigned char, kHeaderSize> EncodeHeader(std::uint8_t version, std::uint64_t xmlOffset) {
  std::array<unsigned char, kHeaderSize> bytes{};
  bytes[0] = 'S';
  bytes[1] = 'T';
  bytes[2] = 'G';
  bytes[3] = version;
  WriteUint64(xmlOffset, bytes.data() + 8);
  return bytes;
}

std::array<unsigned char, kBlockHeaderSize> EncodeBlockHeader(const ChromatogramChannel& channel) {
  std::array<unsigned char, kBlockHeaderSize> bytes{};
  bytes[0] = static_cast<unsigned char>(channel.number);
  WriteDouble(channel.channelValueA, bytes.data() + 8);
  WriteDouble(channel.channelValueB, bytes.data() + 16);
  WriteUint64(channel.samples.size(), bytes.data() + 24);
  return bytes;
}

// Writes the samples little-endian; the channel's lock is held while they are copied out.
bool WriteSamples(std::FILE* file, const ChromatogramChannel& channel) {
  std::lock_guard lock(channel.samplesLock);
  if constexpr (std::endian::native == std::endian::little) {
    return WriteBytes(file, channel.samples.data(), channel.samples.size() * kSampleSize);
  } else {
    for (std::uint32_t word : channel.samples) {
      const std::uint32_t stored = ByteSwap(word);
      if (!WriteBytes(file, &stored, sizeof stored)) return false;
    }
    return true;
  }
}

// A block stores its number in one byte; a number outside 0..255 would come back as another
// channel, and its peak table would no longer find it.
const ChromatogramChannel* FirstUnstorableChannel(
    const std::vector<ChromatogramChannel>& channels) {
  for (const ChromatogramChannel& channel : channels) {
    if (channel.number < 0 || channel.number > 255) return &channel;
  }
  return nullptr;
}

}  // namespace

std::string FindExtra(const ChromatogramPassport& passport, std::string_view key,
                      std::string_view defaultValue) {
  for (const PassportExtra& extra : passport.extras) {
    if (extra.key == key) return extra.value;
  }
  return std::string(defaultValue);
}

int COryxFile4::ParseBuffer(const void* data, std::uint64_t size) {
  errorDetail_.clear();
  ReadStatus stage = ReadStatus::SamplesShort;  // only sample buffers are allocated before the XML
  try {
    if (data == nullptr) size = 0;
    MemorySource source(static_cast<const unsigned char*>(data), size);
    if (auto failure = ReadHeaderAndBlocks(source, version, channels)) {
      errorDetail_ = std::move(failure->detail);
      return ParseBufferCode(failure->status);
    }
    stage = ReadStatus::XmlInvalid;
    pugi::xml_document document;
    if (auto failure = ParseXmlFromMemory(source, document)) {
      errorDetail_ = std::move(failure->detail);
      return ParseBufferCode(failure->status);
    }
    chromatogram_xml::ReadDocument(document, passport, channels);
    return ParseBufferResult::Ok;
  } catch (const std::exception& error) {
    errorDetail_ = Format("out of resources while reading: %s", error.what());
    return ParseBufferCode(stage);
  }
}

int COryxFile4::LoadFile(const std::string& path) {
  errorDetail_.clear();
  ReadStatus stage = ReadStatus::SamplesShort;
  try {
    const std::optional<std::uint64_t> fileSize = RegularFileSize(path, errorDetail_);
    if (!fileSize) return LoadFileResult::CannotOpen;
    FileHandle file(OpenFile(path, "rb"));
    if (!file) {
      errorDetail_ = Format("cannot open \"%s\" for reading", path);
      return LoadFileResult::CannotOpen;
    }
    FileSource source(file.get(), *fileSize);
    if (auto failure = ReadHeaderAndBlocks(source, version, channels)) {
      errorDetail_ = std::move(failure->detail);
      return LoadFileCode(failure->status);
    }
    stage = ReadStatus::XmlInvalid;
    std::unique_ptr<char[]> xmlText;
    pugi::xml_document document;
    if (auto failure = ParseXmlFromFile(source, xmlText, document)) {
      errorDetail_ = std::move(failure->detail);
      return LoadFileCode(failure->status);
    }
    chromatogram_xml::ReadDocument(document, passport, channels);
    passport.filePath = path;
    return LoadFileResult::Ok;
  } catch (const std::exception& error) {
    errorDetail_ = Format("out of resources while reading \"%s\": %s", path, error.what());
    return LoadFileCode(stage);
  }
}

int COryxFile4::SaveFile(const std::string& path) {
  errorDetail_.clear();
  int stage = SaveFileResult::CannotCreate;
  try {
    passport.filePath = path;
    if (const ChromatogramChannel* channel = FirstUnstorableChannel(channels)) {
      errorDetail_ = Format("channel number %d does not fit the one byte a block stores it in",
                            channel->number);
      return SaveFileResult::BlockHeaderNotWritten;
    }
    if (const ChromatogramChannel* channel =
            chromatogram_xml::FirstRepeatedNumberWithPeaks(channels)) {
      errorDetail_ = Format(
          "a second channel numbered %d has peaks; the file can attach a peak "
          "table only to the first channel of a number",
          channel->number);
      return SaveFileResult::XmlNotWritten;
    }
    FileHandle file(OpenFile(path, "wb"));
    if (!file) {
      errorDetail_ = Format("cannot create \"%s\"", path);
      return SaveFileResult::CannotCreate;
    }
    stage = SaveFileResult::HeaderNotWritten;
    const auto header = EncodeHeader(version, XmlOffset(channels));
    if (!WriteBytes(file.get(), header.data(), header.size())) {
      errorDetail_ = Format("writing the header of \"%s\" failed", path);
      return SaveFileResult::HeaderNotWritten;
    }
    for (std::size_t index = 0; index < channels.size(); ++index) {
      const auto blockHeader = EncodeBlockHeader(channels[index]);
      if (!WriteBytes(file.get(), blockHeader.data(), blockHeader.size())) {
        errorDetail_ = Format("writing the header of channel block %zu failed", index);
        return SaveFileResult::BlockHeaderNotWritten;
      }
      if (!WriteSamples(file.get(), channels[index])) {
        errorDetail_ = Format("writing the samples of channel block %zu failed", index);
        return SaveFileResult::SamplesNotWritten;
      }
    }
    stage = SaveFileResult::XmlNotWritten;
    pugi::xml_document document;
    chromatogram_xml::BuildDocument(passport, channels, document);
    FileXmlWriter writer(file.get());
    document.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    // Buffered bytes reach the file only when it is closed; a failing close loses them.
    if (!writer.ok() || std::fclose(file.release()) != 0) {
      errorDetail_ = Format("writing the XML part of \"%s\" failed", path);
      return SaveFileResult::XmlNotWritten;
    }
    return SaveFileResult::Ok;
  } catch (const std::exception& error) {
    errorDetail_ = Format("out of resources while writing \"%s\": %s", path, error.what());
    return stage;
  }
}

}  // namespace zeta
