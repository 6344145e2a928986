#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes (tests, calculation cases, tools that need scratch space).

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "platform/paths.h"

namespace zeta {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "zeta") {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            (std::string(prefix) + "-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The full path of a file in the folder (not created).
  std::string File(std::string_view name) const { return PathToUtf8(path_ / PathFromUtf8(name)); }
  // Writes bytes to a file in the folder; its full path.
  std::string Write(std::string_view name, std::string_view bytes) const {
    const std::string path = File(name);
    std::ofstream(PathFromUtf8(path), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zeta
