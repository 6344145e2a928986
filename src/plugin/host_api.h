#pragma once
// Typed access to the host's service table from the plug-in side. Every text crosses the table as
// UTF-16 and is UTF-8 here. A null table stands for a host that offers nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/host_services.h"

namespace zeta {

class HostApi {
 public:
  explicit HostApi(const HostServices* services = nullptr) : services_(services) {}

  const HostServices* services() const { return services_; }
  bool Has(const char* service) const;
  // Calls a service without testing for it first; 0 when there is no table.
  std::intptr_t Call(const char* service, std::uintptr_t wparam, std::intptr_t lparam) const;

  // The language id the host reports; none when it lacks the service.
  std::optional<std::uint16_t> Language() const;
  // The host's data path; empty when the host leaves the buffer untouched.
  std::string DataPath() const;
  // The URI of the host's database; empty when the host gives none.
  std::string ConnectionUri() const;
  void CreateMenuItem(std::string_view menuPath, const char* commandName) const;
  void OpenAssayFile(std::string_view filePath) const;
  // The assays the user chose in the host's dialog; empty when nothing was chosen.
  std::vector<std::int32_t> ChooseAssays(HostWindow owner) const;

  // Profile values. The full key is the prefix and a backslash (both only when the prefix is not
  // empty), then the section, "/" and the key. A getter gives the default when the host lacks the
  // service or holds no value; a setter reports whether the host stored the value.
  void SetProfilePrefix(std::string prefix) { profilePrefix_ = std::move(prefix); }
  const std::string& profilePrefix() const { return profilePrefix_; }
  std::string ProfileKey(std::string_view section, std::string_view key) const;

  std::int32_t ProfileGetInt(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
  double ProfileGetDouble(std::string_view section, std::string_view key,
                          double defaultValue) const;
  // A stored text is read up to 127 characters.
  std::string ProfileGetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const;
  bool ProfileSetInt(std::string_view section, std::string_view key, std::int32_t value) const;
  bool ProfileSetDouble(std::string_view section, std::string_view key, double value) const;
  void ProfileSetString(std::string_view section, std::string_view key,
                        std::string_view value) const;

 private:
  const HostServices* services_;
  std::string profilePrefix_;
};

}  // namespace zeta
