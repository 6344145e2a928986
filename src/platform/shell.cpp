// POSIX implementation of shell.h.

#include "platform/shell.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/format.h"

namespace zeta {
namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw std::runtime_error(Format("%s: %s", what, std::strerror(error)));
}

// mkstemp on folder/prefixXXXXXX; the open descriptor and fills path.
int MakeUnique(const std::string& folder, std::string_view prefix, std::string& path) {
  // mkstemp needs a writable, null-terminated pattern ending in "XXXXXX", which it replaces in
  // place, so the pattern is copied into a buffer first.
  std::string pattern = JoinPath(folder, std::string(prefix) + "XXXXXX");
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  // Fail throws, so no descriptor is returned when creation fails.
  if (fd < 0) Fail(Format("Cannot create a file in %s", folder), errno);
  path.assign(buffer.data());
  return fd;
}

}  // namespace

std::string UserTempFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  // /tmp is used when the system names no temporary folder.
  return error ? std::string("/tmp") : folder.string();
}

std::string CreateUniqueFile(const std::string& folder, std::string_view prefix) {
  // The descriptor is closed at once; the empty file stays and reserves the name.
  std::string path;
  ::close(MakeUnique(folder, prefix, path));
  return path;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target(path);
  std::string folder = target.parent_path().string();
  if (folder.empty()) folder = ".";
  std::string temporary;
  // The temporary file sits in the target's own folder, named "." plus the file name, a dot and
  // six random characters, so the rename below stays on one file system and replaces the target in
  // one step.
  const int fd = MakeUnique(folder, "." + target.filename().string() + ".", temporary);
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    // A write interrupted by a signal is retried; a short write goes on with the rest.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      Fail(Format("Cannot write %s", path), error);
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  // mkstemp makes the file readable by its owner only; a report is an ordinary document.
  ::fchmod(fd, 0644);
  // The data reach the disk before the rename, so the name never points at a half-written file.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail(Format("Cannot write %s", path), error);
  }
  // Each failure removes the temporary file before throwing, so no stray file is left behind.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    Fail(Format("Cannot replace %s", path), error);
  }
}

std::string ModuleFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) == 0 || info.dli_fname == nullptr) {
    return ".";
  }
  std::error_code error;
  // canonical resolves symbolic links so that the folder is the library's real one; when it fails,
  // the path from dladdr is used as it is.
  std::filesystem::path module = std::filesystem::canonical(info.dli_fname, error);
  if (error) module = info.dli_fname;
  return module.parent_path().string();
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  // With std::filesystem's operator/, an absolute name replaces the folder.
  return (std::filesystem::path(folder) / std::filesystem::path(name)).string();
}

void OpenWithShell(const std::string& path) {
  // The arguments are made before forking: after fork() in a program with threads (a desktop
  // toolkit's) only async-signal-safe calls are sound, so the children allocate nothing.
  char program[] = "xdg-open";
  std::vector<char> argument(path.begin(), path.end());
  argument.push_back('\0');
  char* argv[] = {program, argument.data(), nullptr};
  // Two forks: the opener runs detached in its own session and the child is reaped at once.
  const pid_t child = ::fork();
  if (child < 0) Fail(Format("Cannot open %s", path), errno);
  if (child == 0) {
    ::setsid();
    const pid_t opener = ::fork();
    if (opener == 0) {
      const int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        ::dup2(devnull, STDIN_FILENO);
        ::dup2(devnull, STDOUT_FILENO);
        ::dup2(devnull, STDERR_FILENO);
      }
      ::execvp(program, argv);
      ::_exit(127);
    }
    ::_exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  // Only the intermediate child is waited for, and it exits at once; the orphaned opener is left
  // to the system.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The intermediate child's status only tells whether the second fork succeeded: it exits 1 when
  // that fork fails.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(Format("Cannot open %s: the opener could not be started", path));
  }
}

}  // namespace zeta
