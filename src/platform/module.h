#pragma once
// The plug-in's own module and the libraries it loads: the full path of the module this code is
// linked into, loading and releasing a library by file path and finding an exported function in
// it, and the three-letter abbreviation of a Windows language id ("ENU" for 1033), which names
// the satellite language library. Linux uses dladdr/dlopen and a table of language ids; the
// Windows build uses GetModuleFileNameW, LoadLibraryW and GetLocaleInfoW.

#include <cstdint>
#include <optional>
#include <string>

namespace zeta {

// The full path of the module (shared library or program) this code is linked into; empty when
// the system cannot tell.
std::string OwnModulePath();

// The three-letter abbreviated language name of a Windows language id (the locale information
// LOCALE_SABBREVLANGNAME: "ENU" for 1033, "RUS" for 1049); none for 0 (no language) and for an
// id the system does not know.
std::optional<std::string> LanguageAbbreviation(std::uint16_t languageId);

// The satellite file of a module: its path with the extension (from the last dot of the file
// name) replaced by the abbreviation and the same extension, e.g. ".../plugZeta.so" with "ENU"
// gives ".../plugZetaENU.so" (".dll" on Windows). A file name without a dot gets the
// abbreviation and the platform's library extension appended.
std::string SatellitePath(const std::string& modulePath, const std::string& abbreviation);

// A loaded library, released when the object goes. Moving passes the ownership on.
class LoadedLibrary {
 public:
  LoadedLibrary() = default;
  ~LoadedLibrary() { Release(); }
  LoadedLibrary(LoadedLibrary&& other) noexcept : handle_(other.handle_) {
    other.handle_ = nullptr;
  }
  LoadedLibrary& operator=(LoadedLibrary&& other) noexcept;
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  // Loads the library at path; an empty object when it cannot be loaded, and error (when given)
  // receives the system's reason.
  static LoadedLibrary Load(const std::string& path, std::string* error = nullptr);

  // Whether the library at path is loaded in the process now (by anyone); loads nothing.
  static bool IsLoaded(const std::string& path);

  bool loaded() const { return handle_ != nullptr; }
  // The address of an exported function or object; null when the library lacks it.
  void* Symbol(const char* name) const;
  // Releases the library now; releasing an empty object does nothing.
  void Release();

 private:
  void* handle_ = nullptr;
};

}  // namespace zeta
