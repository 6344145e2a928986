#pragma once
// A scratch file for the fuzz targets, which hand the reader and the writer a path. It is created
// with a unique name in the temporary folder (TMPDIR, else /tmp) and removed from the folder at
// once; the targets reach it through /proc/self/fd/N while it is open. Nothing is left behind,
// not even when a run stops at a crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zeta::fuzz {

class ScratchFile {
 public:
  ScratchFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string name = std::string(folder && *folder ? folder : "/tmp") + "/zeta-fuzz-XXXXXX";
    descriptor_ = ::mkstemp(name.data());
    if (descriptor_ < 0) {
      std::perror("zeta fuzz: cannot create a scratch file");
      std::abort();
    }
    ::unlink(name.c_str());
    path_ = "/proc/self/fd/" + std::to_string(descriptor_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() { ::close(descriptor_); }

  // Replaces the file's contents with `size` bytes.
  void Write(const void* data, std::size_t size) {
    if (::ftruncate(descriptor_, 0) != 0 || ::lseek(descriptor_, 0, SEEK_SET) != 0) Fail();
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t written = ::write(descriptor_, bytes, size);
      if (written <= 0) Fail();
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  const std::string& path() const { return path_; }

 private:
  [[noreturn]] static void Fail() {
    std::perror("zeta fuzz: writing the scratch file failed");
    std::abort();
  }
  int descriptor_ = -1;
  std::string path_;
};

}  // namespace zeta::fuzz
