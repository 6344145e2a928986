#pragma once
// The standalone host's profile: named integer, double and text values, kept in one file in the
// host's workspace folder. The file is always written whole, to a temporary file that is synced
// and then replaces the old one, so a crash mid-write leaves either the old or the new profile,
// never a torn one.
//
// Changes are written in batches. Inside a batch (the host opens one around every call into the
// plug-in) a change only updates memory, and the file is written once when the outermost batch
// ends: a crash in the middle of a save leaves the whole previous profile, and saving thousands
// of values costs one write. A change made outside any batch is a batch of its own and is written
// at once. Nothing is dropped: a batch whose write fails keeps its values in memory as unsaved
// changes, which the next write (a later change, Flush, the end of the next batch) retries and
// the destructor writes as its last act.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zeta::host {

class ProfileStore {
 public:
  using Value = std::variant<std::int32_t, double, std::string>;

  // Loads the file when it exists. Lines that cannot be read are kept out of the store and listed
  // in loadProblems(); a leftover temporary file from an interrupted write is ignored.
  explicit ProfileStore(std::filesystem::path file);

  // An integer also reads as a double (10 gives 10.0). Any other value of another type under the
  // same key counts as absent: a double read as an integer is not found, even when it is whole.
  std::optional<std::int32_t> GetInt(const std::string& key) const;
  std::optional<double> GetDouble(const std::string& key) const;
  std::optional<std::string> GetString(const std::string& key) const;

  // Writes the unsaved changes, if any (std::runtime_error naming the file when it fails).
  ~ProfileStore();
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  // Stores the value. Inside a batch it is written when the batch ends. Outside a batch the file
  // is written now; when it cannot be, throws std::runtime_error naming it and keeps the previous
  // value.
  void Set(const std::string& key, Value value);

  // Writes the unsaved changes now, inside a batch or not; does nothing when there are none. When
  // the file cannot be written, throws std::runtime_error naming it; the changes stay unsaved.
  void Flush();
  bool hasUnsavedChanges() const { return unsaved_; }

  // Batches nest; the file is written when the outermost one ends.
  class Batch {
   public:
    explicit Batch(ProfileStore& store);
    // Ends the batch; when it is the outermost one, writes the unsaved changes and throws like
    // Flush when that fails.
    void End();
    // A batch not ended (an exception is on its way) ends here; a failure to write is reported on
    // the standard error stream, and the changes stay unsaved for the destructor of the store.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    ProfileStore* store_;  // null once ended
  };

  const std::filesystem::path& file() const { return file_; }
  const std::vector<std::string>& loadProblems() const { return loadProblems_; }
  // How many times the file has been written by this store.
  std::uint64_t filesWritten() const { return filesWritten_; }

 private:
  void Load();
  void Save();

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  std::vector<std::string> loadProblems_;
  int batchDepth_ = 0;
  bool unsaved_ = false;  // memory holds changes the file does not
  std::uint64_t filesWritten_ = 0;
};

}  // namespace zeta::host
