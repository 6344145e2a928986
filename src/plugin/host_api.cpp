/*
 * Wraps the host's service table: each method names a service, packs its arguments into the
 * pointer-sized wparam and lparam of CallService, and converts every text between UTF-8 here and
 * NUL-terminated UTF-16 at the table. Has and Call both accept a missing table, so a host that
 * offers nothing gives defaults, empty results or no effect instead of a crash. Profile methods
 * build the full key with ProfileKey, check the service with Has, then call it. Every buffer or
 * request record handed to the host is a local that lives only for that one call.
 */
#include "plugin/host_api.h"

#include <array>

#include "platform/utf.h"

namespace zeta {
namespace {

// Pointers cross the table as integers: AsLparam gives the signed form for lparam, AsWparam the
// unsigned form for wparam.
template <typename T>
std::intptr_t AsLparam(T* pointer) {
  return reinterpret_cast<std::intptr_t>(pointer);
}

template <typename T>
std::uintptr_t AsWparam(T* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

}  // namespace

bool HostApi::Has(const char* service) const {
  return services_ != nullptr && services_->HasService != nullptr &&
         services_->HasService(service) != 0;
}

std::intptr_t HostApi::Call(const char* service, std::uintptr_t wparam,
                            std::intptr_t lparam) const {
  if (services_ == nullptr || services_->CallService == nullptr) return 0;
  return services_->CallService(service, wparam, lparam);
}

std::optional<std::uint16_t> HostApi::Language() const {
  if (!Has(ZETA_SERVICE_GET_LANGUAGE)) return std::nullopt;
  // Only the low 16 bits carry the language id; a result of 0x12345 gives 0x2345.
  const auto result = static_cast<std::uintptr_t>(Call(ZETA_SERVICE_GET_LANGUAGE, 0, 0));
  return static_cast<std::uint16_t>(result & 0xFFFFU);
}

std::string HostApi::DataPath() const {
  // Zero-filled so that a host which writes nothing leaves an empty text.
  std::array<char16_t, ZETA_DATA_PATH_CAPACITY> buffer{};
  Call(ZETA_SERVICE_DATA_PATH, ZETA_DATA_PATH_CAPACITY, AsLparam(buffer.data()));
  return Utf16ToUtf8(buffer.data(), buffer.size());
}

std::string HostApi::ConnectionUri() const {
  // The host owns this text, so it is measured up to its NUL and copied before anything else can
  // change it.
  const auto* uri = reinterpret_cast<const char16_t*>(Call(ZETA_SERVICE_CONNECTION_URI, 0, 0));
  if (uri == nullptr) return {};
  std::size_t length = 0;
  while (uri[length] != u'\0') ++length;
  return Utf16ToUtf8(std::u16string_view(uri, length));
}

void HostApi::CreateMenuItem(std::string_view menuPath, const char* commandName) const {
  const std::u16string path = Utf8ToUtf16(menuPath);
  // Value-initialised so every field not set below is zero; cbSize carries this build's size of
  // the record, larger than 16 in a 64-bit build.
  MenuItemRequest request{};
  request.cbSize = static_cast<std::int32_t>(sizeof(MenuItemRequest));
  request.menuPath = path.c_str();
  request.reserved = 0;
  request.commandName = commandName;
  Call(ZETA_SERVICE_CREATE_MENU, 0, AsLparam(&request));
}

void HostApi::OpenAssayFile(std::string_view filePath) const {
  const std::u16string path = Utf8ToUtf16(filePath);
  Call(ZETA_SERVICE_OPEN_ASSAY_FILE, 0, AsLparam(path.c_str()));
}

std::vector<std::int32_t> HostApi::ChooseAssays(HostWindow owner) const {
  // The buffer has the full capacity the host may fill; only the count it returns decides how much
  // is kept.
  std::vector<std::int32_t> ids(ZETA_ASSAY_ID_CAPACITY, 0);
  AssayIdRequest request{ids.data(), ZETA_ASSAY_ID_CAPACITY};
  const std::intptr_t count = Call(ZETA_SERVICE_CHOOSE_ASSAYS, AsWparam(&request), AsLparam(owner));
  // A count of 3 keeps the first three ids; 0, a negative count or more than 256 gives an empty
  // list.
  if (count <= 0 || count > ZETA_ASSAY_ID_CAPACITY) return {};
  ids.resize(static_cast<std::size_t>(count));
  return ids;
}

// With prefix "Zeta", section "Report" and key "Width" the key is "Zeta\Report/Width"; with an
// empty prefix it is "Report/Width".
std::string HostApi::ProfileKey(std::string_view section, std::string_view key) const {
  std::string full;
  if (!profilePrefix_.empty()) {
    full = profilePrefix_;
    full += '\\';
  }
  full.append(section);
  full += '/';
  full.append(key);
  return full;
}

std::int32_t HostApi::ProfileGetInt(std::string_view section, std::string_view key,
                                    std::int32_t defaultValue) const {
  if (!Has(ZETA_SERVICE_PROFILE_GET_INT)) return defaultValue;
  const std::u16string fullKey = Utf8ToUtf16(ProfileKey(section, key));
  std::int32_t value = 0;
  // A zero result means the host found no value, so the default is returned and the local value is
  // not used.
  if (Call(ZETA_SERVICE_PROFILE_GET_INT, AsWparam(fullKey.c_str()), AsLparam(&value)) == 0) {
    return defaultValue;
  }
  return value;
}

double HostApi::ProfileGetDouble(std::string_view section, std::string_view key,
                                 double defaultValue) const {
  if (!Has(ZETA_SERVICE_PROFILE_GET_DOUBLE)) return defaultValue;
  const std::u16string fullKey = Utf8ToUtf16(ProfileKey(section, key));
  double value = 0.0;
  if (Call(ZETA_SERVICE_PROFILE_GET_DOUBLE, AsWparam(fullKey.c_str()), AsLparam(&value)) == 0) {
    return defaultValue;
  }
  return value;
}

std::string HostApi::ProfileGetString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const {
  if (!Has(ZETA_SERVICE_PROFILE_GET_STRING)) return std::string(defaultValue);
  const std::u16string fullKey = Utf8ToUtf16(ProfileKey(section, key));
  std::array<char16_t, ZETA_PROFILE_STRING_CAPACITY> buffer{};
  StringBufferRequest request{buffer.data(), ZETA_PROFILE_STRING_CAPACITY};
  if (Call(ZETA_SERVICE_PROFILE_GET_STRING, AsWparam(fullKey.c_str()), AsLparam(&request)) == 0) {
    return std::string(defaultValue);
  }
  // At most capacity - 1 characters: the last one is kept for the terminator.
  return Utf16ToUtf8(buffer.data(), buffer.size() - 1);
}

bool HostApi::ProfileSetInt(std::string_view section, std::string_view key,
                            std::int32_t value) const {
  if (!Has(ZETA_SERVICE_PROFILE_SET_INT)) return false;
  const std::u16string fullKey = Utf8ToUtf16(ProfileKey(section, key));
  // The int32 travels in lparam itself, unlike the double below, which travels by pointer.
  return Call(ZETA_SERVICE_PROFILE_SET_INT, AsWparam(fullKey.c_str()), value) != 0;
}

bool HostApi::ProfileSetDouble(std::string_view section, std::string_view key, double value) const {
  if (!Has(ZETA_SERVICE_PROFILE_SET_DOUBLE)) return false;
  const std::u16string fullKey = Utf8ToUtf16(ProfileKey(section, key));
  return Call(ZETA_SERVICE_PROFILE_SET_DOUBLE, AsWparam(fullKey.c_str()), AsLparam(&value)) != 0;
}

void HostApi::ProfileSetString(std::string_view section, std::string_view key,
                               std::string_view value) const {
  if (!Has(ZETA_SERVICE_PROFILE_SET_STRING)) return;
  const std::u16string fullKey = Utf8ToUtf16(ProfileKey(section, key));
  const std::u16string text = Utf8ToUtf16(value);
  // The host's result is ignored, so nothing reports whether the text was stored.
  Call(ZETA_SERVICE_PROFILE_SET_STRING, AsWparam(fullKey.c_str()), AsLparam(text.c_str()));
}

}  // namespace zeta
