// Windows implementation of shell.h: every path goes to the system as UTF-16 (the wide API), so
// that folders and files with Cyrillic names work whatever the system's ANSI code page is.

#include <windows.h>
// shellapi.h needs the types windows.h declares.
#include <shellapi.h>

#include <random>
#include <stdexcept>

#include "platform/format.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/win32_text.h"

namespace zeta {
namespace {

[[noreturn]] void Fail(const std::string& what, DWORD error) {
  throw std::runtime_error(Format("%s: %s", what, win32::SystemErrorText(error)));
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() { Close(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool Close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// Creates folder/prefix followed by six random letters and digits, as a new file that did not
// exist before (CREATE_NEW); the open handle, and fills path.
HANDLE MakeUnique(const std::string& folder, std::string_view prefix, std::string& path) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kLetters) - 2);
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    path = JoinPath(folder, name);
    const HANDLE handle = CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  Fail(Format("Cannot create a file in %s", folder), error);
}

}  // namespace

std::string UserTempFolder() {
  wchar_t buffer[MAX_PATH + 2] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length > MAX_PATH + 1) return ".";
  std::wstring folder(buffer, length);
  // GetTempPathW ends the folder with a separator; the other platform's answer has none.
  while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return win32::Narrow(folder);
}

std::string CreateUniqueFile(const std::string& folder, std::string_view prefix) {
  std::string path;
  CloseHandle(MakeUnique(folder, prefix, path));
  return path;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::filesystem::path target = PathFromUtf8(path);
  std::string folder = PathToUtf8(target.parent_path());
  if (folder.empty()) folder = ".";
  std::string temporary;
  FileHandle file(MakeUnique(folder, "." + PathToUtf8(target.filename()) + ".", temporary));
  const std::wstring wideTemporary = win32::Widen(temporary);
  const auto failAndRemove = [&](const std::string& what, DWORD error) {
    file.Close();
    DeleteFileW(wideTemporary.c_str());
    Fail(what, error);
  };
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(file.get(), data, chunk, &written, nullptr) || written == 0) {
      failAndRemove(Format("Cannot write %s", path), GetLastError());
    }
    data += written;
    left -= written;
  }
  if (!FlushFileBuffers(file.get())) failAndRemove(Format("Cannot write %s", path), GetLastError());
  if (!file.Close()) failAndRemove(Format("Cannot write %s", path), GetLastError());
  if (!MoveFileExW(wideTemporary.c_str(), win32::Widen(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failAndRemove(Format("Cannot replace %s", path), GetLastError());
  }
}

std::string ModuleFolder() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&ModuleFolder), &module)) {
    return ".";
  }
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return ".";
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);  // truncated: a longer path
  }
  return PathToUtf8(std::filesystem::path(name).parent_path());
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  return PathToUtf8(PathFromUtf8(folder) / PathFromUtf8(name));
}

void OpenWithShell(const std::string& path) {
  // ShellExecuteW takes the file as one argument of its own: no command line is parsed.
  const HINSTANCE result =
      ShellExecuteW(nullptr, L"open", win32::Widen(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  const auto code = reinterpret_cast<INT_PTR>(result);
  if (code <= 32) {
    throw std::runtime_error(
        Format("Cannot open %s: the shell answered %d", path, static_cast<int>(code)));
  }
}

}  // namespace zeta
