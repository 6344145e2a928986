#pragma once
// What the report asks of the operating system: the user's temporary folder, a new uniquely named
// file there, writing a file so that it appears whole or not at all, the folder of the program's
// own module, and opening a file with the desktop's "open" (xdg-open on Linux, ShellExecuteW on
// Windows). Paths are UTF-8 texts on both. Failures leave as std::runtime_error naming the path
// and the system's reason.

#include <string>
#include <string_view>

namespace zeta {

// The user's temporary folder (TMPDIR, else /tmp; on Windows GetTempPathW's), without a
// trailing separator.
std::string UserTempFolder();

// Creates a new empty file in folder whose name is prefix followed by a unique part chosen by
// the system; its full path. The file is never one that existed before.
std::string CreateUniqueFile(const std::string& folder, std::string_view prefix);

// Writes bytes to a new temporary file beside path, flushes it to disk and renames it over path,
// so that path holds either its old contents or all of bytes. The temporary file is removed
// when anything fails.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// The folder of the module (shared library or program) this code is linked into.
std::string ModuleFolder();

// Joins a folder and a file name with the platform's separator.
std::string JoinPath(const std::string& folder, std::string_view name);

// Asks the desktop to open path with its "open" action; path is handed over as one argument,
// never through a shell. Returns once the opener has been started.
void OpenWithShell(const std::string& path);

}  // namespace zeta
