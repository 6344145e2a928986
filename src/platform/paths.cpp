/*
 * Turns the program's UTF-8 path texts into what the system takes: on Windows wide texts made by
 * the win32 helpers, elsewhere the bytes unchanged. FileNameOf splits at either separator.
 */
#include "platform/paths.h"

#ifdef _WIN32
#include <io.h>

#include "platform/win32_text.h"
#else
#include <unistd.h>
#endif

namespace zeta {

std::string FileNameOf(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  // A path ending in a separator gives an empty name; "a/b\c" gives "c".
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

#ifdef _WIN32

std::filesystem::path PathFromUtf8(std::string_view path) {
  return std::filesystem::path(win32::Widen(path));
}

std::string PathToUtf8(const std::filesystem::path& path) { return win32::Narrow(path.native()); }

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return _wfopen(win32::Widen(path).c_str(), win32::Widen(mode).c_str());
}

bool FlushFileToDisk(std::FILE* file) {
  // fflush first hands the C library's buffer to the descriptor; _commit runs only when that
  // succeeded.
  return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

#else

std::filesystem::path PathFromUtf8(std::string_view path) {
  return std::filesystem::path(std::string(path));
}

std::string PathToUtf8(const std::filesystem::path& path) { return path.string(); }

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool FlushFileToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
}

#endif

}  // namespace zeta
