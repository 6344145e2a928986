// The module and library services of module.h: dladdr/dlopen/dlsym on Linux, the module, library
// and locale functions of the Windows API in the Windows build.

#include "platform/module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <utility>

#include "platform/utf.h"

namespace zeta {
namespace {

#ifdef _WIN32
// Appended by SatellitePath when the module's file name has no dot.
constexpr const char* kLibraryExtension = ".dll";
#else
constexpr const char* kLibraryExtension = ".so";

// The abbreviated language names Windows gives for LOCALE_SABBREVLANGNAME, for the languages a
// satellite library may exist for.
struct LanguageName {
  std::uint16_t id;
  const char* abbreviation;
};
// Searched front to back by LanguageAbbreviation outside Windows; an id not listed gives none.
constexpr LanguageName kLanguageNames[] = {
    {1026, "BGR"}, {1028, "CHT"}, {1029, "CSY"}, {1030, "DAN"}, {1031, "DEU"}, {1032, "ELL"},
    {1033, "ENU"}, {1034, "ESP"}, {1035, "FIN"}, {1036, "FRA"}, {1038, "HUN"}, {1040, "ITA"},
    {1041, "JPN"}, {1042, "KOR"}, {1043, "NLD"}, {1044, "NOR"}, {1045, "PLK"}, {1046, "PTB"},
    {1048, "ROM"}, {1049, "RUS"}, {1050, "HRV"}, {1051, "SKY"}, {1053, "SVE"}, {1055, "TRK"},
    {1058, "UKR"}, {1059, "BEL"}, {1060, "SLV"}, {1061, "ETI"}, {1062, "LVI"}, {1063, "LTH"},
    {1066, "VIT"}, {1067, "HYE"}, {1068, "AZE"}, {1079, "KAT"}, {1087, "KKZ"}, {1091, "UZB"},
    {2052, "CHS"}, {2057, "ENG"}, {2070, "PTG"}, {3081, "ENA"}, {4105, "ENC"},
};
#endif

}  // namespace

std::string OwnModulePath() {
#ifdef _WIN32
  HMODULE module = nullptr;
  // The flags find the module that holds the given address, here this function's own code, without
  // adding a reference, so the handle needs no release.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&OwnModulePath), &module)) {
    return {};
  }
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut off, so it gives an empty text, as a failure does.
  if (length == 0 || length >= MAX_PATH) return {};
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(path), length));
#else
  Dl_info info{};
  // dladdr names the shared object that holds this function's code, which is the library when the
  // code is linked into one.
  if (::dladdr(reinterpret_cast<void*>(&OwnModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return info.dli_fname;
#endif
}

std::optional<std::string> LanguageAbbreviation(std::uint16_t languageId) {
  if (languageId == 0) return std::nullopt;  // no language (Windows would answer the user's)
#ifdef _WIN32
  wchar_t name[4] = {};
  const int length =
      GetLocaleInfoW(MAKELCID(languageId, SORT_DEFAULT), LOCALE_SABBREVLANGNAME, name, 4);
  // The returned length counts the terminator: 0 means failure, and the first length - 1
  // characters are the name.
  if (length <= 1) return std::nullopt;
  return Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(name),
                                         static_cast<std::size_t>(length - 1)));
#else
  for (const LanguageName& entry : kLanguageNames) {
    if (entry.id == languageId) return std::string(entry.abbreviation);
  }
  return std::nullopt;
#endif
}

std::string SatellitePath(const std::string& modulePath, const std::string& abbreviation) {
  const std::size_t separator = modulePath.find_last_of("\\/");
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t dot = modulePath.find_last_of('.');
  // Only a dot inside the file name counts: "/a.b/plug" gives "/a.b/plugENU.so", while
  // "/opt/plugZeta.so" gives "/opt/plugZetaENU.so".
  if (dot == std::string::npos || dot < nameStart) {
    return modulePath + abbreviation + kLibraryExtension;
  }
  return modulePath.substr(0, dot) + abbreviation + modulePath.substr(dot);
}

LoadedLibrary& LoadedLibrary::operator=(LoadedLibrary&& other) noexcept {
  // The self check keeps a library from being released when it is assigned to itself.
  if (this != &other) {
    Release();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

LoadedLibrary LoadedLibrary::Load(const std::string& path, std::string* error) {
  LoadedLibrary library;
#ifdef _WIN32
  const std::u16string wide = Utf8ToUtf16(path);
  library.handle_ = reinterpret_cast<void*>(LoadLibraryW(reinterpret_cast<LPCWSTR>(wide.c_str())));
  if (library.handle_ == nullptr && error != nullptr) {
    *error = path + ": error " + std::to_string(GetLastError());
  }
#else
  // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with a reason rather
  // than at a later call; RTLD_LOCAL keeps its symbols out of other libraries' lookups.
  library.handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library.handle_ == nullptr && error != nullptr) {
    // dlerror may give null; the path is then the message.
    const char* reason = ::dlerror();
    *error = reason != nullptr ? reason : path;
  }
#endif
  return library;
}

bool LoadedLibrary::IsLoaded(const std::string& path) {
#ifdef _WIN32
  const std::u16string wide = Utf8ToUtf16(path);
  // GetModuleHandleW adds no reference, so nothing has to be released.
  return GetModuleHandleW(reinterpret_cast<LPCWSTR>(wide.c_str())) != nullptr;
#else
  // RTLD_NOLOAD returns a handle only for a library already loaded, and that handle holds a
  // reference, hence the dlclose.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  ::dlclose(handle);
  return true;
#endif
}

void* LoadedLibrary::Symbol(const char* name) const {
  if (handle_ == nullptr || name == nullptr) return nullptr;
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
  return ::dlsym(handle_, name);
#endif
}

void LoadedLibrary::Release() {
  if (handle_ == nullptr) return;
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  ::dlclose(handle_);
#endif
  // Clearing the handle makes a second Release, and the destructor after it, do nothing.
  handle_ = nullptr;
}

}  // namespace zeta
