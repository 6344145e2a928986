#pragma once
// Paths as texts: the host hands over Windows paths (backslashes); the standalone host on Linux
// uses slashes. Both separators are recognised. The program's paths are UTF-8 texts; on Windows
// they reach the system as UTF-16 through the helpers below, so that a path with Cyrillic letters
// names the same file whatever the system's ANSI code page is.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace zeta {

// The part after the last separator; the whole text when it has none.
std::string FileNameOf(std::string_view path);

// A UTF-8 path as a std::filesystem::path (on Linux the bytes as they are) and back.
std::filesystem::path PathFromUtf8(std::string_view path);
std::string PathToUtf8(const std::filesystem::path& path);

// std::fopen for a UTF-8 path (_wfopen on Windows); null with errno set when it fails.
std::FILE* OpenFile(const std::string& path, const char* mode);

// Flushes what was written to file through the C library and the system's cache onto the disk
// (fflush, then fsync; _commit on Windows). False with errno set when either fails.
bool FlushFileToDisk(std::FILE* file);

}  // namespace zeta
