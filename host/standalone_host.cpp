/*
 * Implements the host side of the plug-in's C service table. The table's free functions reach the
 * single live host through a file-level pointer that the constructor sets and the destructor
 * clears, and they catch exceptions from services so none unwinds into the plug-in. Subscriptions
 * and commands share one handle counter. Each call the host makes into the plug-in (an event, a
 * command, tearing down windows) runs inside a ProfileStore batch whose End writes the profile
 * once and may throw. CallService dispatches services by name and records each call, with the
 * profile services handled last.
 */
#include "standalone_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/utf.h"
#include "plugin/toolkit_handover.h"
#include "toolkit/headless.h"

namespace zeta::host {
namespace {

// Set only by the constructor and cleared by the destructor; while it is null, every C-table
// function answers null or 0.
StandaloneHost* activeHost = nullptr;

const std::set<std::string>& OfferedServices() {
  static const std::set<std::string> offered = {
      ZETA_SERVICE_GET_LANGUAGE,
      ZETA_SERVICE_CREATE_MENU,
      ZETA_SERVICE_CONNECTION_URI,
      ZETA_SERVICE_DATA_PATH,
      ZETA_SERVICE_OPEN_ASSAY_FILE,
      ZETA_SERVICE_CHOOSE_ASSAYS,
      ZETA_SERVICE_PROFILE_GET_INT,
      ZETA_SERVICE_PROFILE_GET_DOUBLE,
      ZETA_SERVICE_PROFILE_GET_STRING,
      ZETA_SERVICE_PROFILE_SET_INT,
      ZETA_SERVICE_PROFILE_SET_DOUBLE,
      ZETA_SERVICE_PROFILE_SET_STRING,
      ZETA_SERVICE_TOOLKIT,
  };
  return offered;
}

// Reads a NUL-terminated UTF-16 text handed over by the plug-in.
std::string ReadText(std::uintptr_t pointer) {
  const auto* text = reinterpret_cast<const char16_t*>(pointer);
  // A null pointer reads as the empty text, so a null profile key names the empty key.
  if (text == nullptr) return {};
  std::size_t length = 0;
  while (text[length] != u'\0') ++length;
  return Utf16ToUtf8(std::u16string_view(text, length));
}

// Copies text into a caller's UTF-16 buffer of capacity characters, NUL included, cutting it to
// fit.
void WriteText(const std::string& text, char16_t* buffer, std::int64_t capacity) {
  // Capacity counts UTF-16 units including the NUL: capacity 4 with "abcdef" copies "abc" and a
  // NUL, capacity 1 writes only the NUL, and 0 or less writes nothing.
  if (buffer == nullptr || capacity <= 0) return;
  const std::u16string wide = Utf8ToUtf16(text);
  const std::size_t count = std::min(wide.size(), static_cast<std::size_t>(capacity - 1));
  std::copy_n(wide.begin(), count, buffer);
  buffer[count] = u'\0';
}

// The C table's functions: each forwards to the active host.
HostHandle ZETA_HOST_CALL CSubscribe(const char* event, HostEventHandler handler) {
  // With no active host these answer null or 0, the same as a refused call.
  return activeHost ? activeHost->Subscribe(event, handler) : nullptr;
}
int32_t ZETA_HOST_CALL CUnsubscribe(HostHandle handle) {
  return activeHost ? activeHost->Unsubscribe(handle) : 0;
}
HostHandle ZETA_HOST_CALL CRegisterCommand(const char* name, HostCommandHandler handler) {
  return activeHost ? activeHost->RegisterCommand(name, handler) : nullptr;
}
int32_t ZETA_HOST_CALL CUnregisterCommand(HostHandle handle) {
  return activeHost ? activeHost->UnregisterCommand(handle) : 0;
}
intptr_t ZETA_HOST_CALL CCallService(const char* name, uintptr_t wparam, intptr_t lparam) {
  if (activeHost == nullptr || name == nullptr) return 0;
  // Nothing may unwind into the plug-in through the C table: a failure (say, the profile file
  // cannot be written) is reported here and the service answers 0.
  try {
    return activeHost->CallService(name, wparam, lparam);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta host: service %s failed: %s\n", name, error.what());
  } catch (...) {
    std::fprintf(stderr, "zeta host: service %s failed\n", name);
  }
  return 0;
}
int32_t ZETA_HOST_CALL CHasService(const char* name) {
  return activeHost != nullptr && name != nullptr && activeHost->HasService(name) ? 1 : 0;
}

}  // namespace

// profile_ is built from options_.workspace after options_ has been moved in, which relies on
// options_ being declared before profile_.
StandaloneHost::StandaloneHost(HostOptions options)
    : options_(std::move(options)), profile_(options_.workspace / "profile.txt") {
  if (activeHost != nullptr) throw std::logic_error("a standalone host is already active");
  table_.Subscribe = CSubscribe;
  table_.Unsubscribe = CUnsubscribe;
  table_.RegisterCommand = CRegisterCommand;
  table_.UnregisterCommand = CUnregisterCommand;
  table_.CallService = CCallService;
  table_.HasService = CHasService;
  activeHost = this;
}

StandaloneHost::~StandaloneHost() { activeHost = nullptr; }

StandaloneHost* StandaloneHost::Active() { return activeHost; }

HostHandle StandaloneHost::Subscribe(const char* event, HostEventHandler handler) {
  if (event == nullptr || handler == nullptr) return nullptr;
  // Subscriptions and commands draw from one counter starting at 1, so a handle is never null
  // (null means refusal) and never names both a subscription and a command.
  const std::uintptr_t handle = nextHandle_++;
  subscriptions_[handle] = Subscription{event, handler};
  return reinterpret_cast<HostHandle>(handle);
}

std::int32_t StandaloneHost::Unsubscribe(HostHandle handle) {
  // The handle is recorded even when it is unknown; the answer is then 0.
  unsubscribed_.push_back(handle);
  return subscriptions_.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0 ? 1 : 0;
}

HostHandle StandaloneHost::RegisterCommand(const char* name, HostCommandHandler handler) {
  if (name == nullptr || handler == nullptr) return nullptr;
  const std::uintptr_t handle = nextHandle_++;
  commands_[handle] = Command{name, handler};
  return reinterpret_cast<HostHandle>(handle);
}

std::int32_t StandaloneHost::UnregisterCommand(HostHandle handle) {
  unregisteredCommands_.push_back(handle);
  return commands_.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0 ? 1 : 0;
}

int StandaloneHost::FireEvent(const std::string& event) {
  // Collect first: a handler may subscribe or unsubscribe while the event is dispatched.
  std::vector<HostEventHandler> handlers;
  for (const auto& [handle, subscription] : subscriptions_) {
    if (subscription.event == event) handlers.push_back(subscription.handler);
  }
  // The batch opens after collecting. If a handler throws, the batch's destructor ends it;
  // otherwise End writes everything the handlers set in one save and throws only after every
  // handler has run.
  ProfileStore::Batch batch(profile_);
  for (HostEventHandler handler : handlers) handler();
  batch.End();
  // Counts the handlers collected before dispatch, including any that an earlier handler
  // unsubscribed meanwhile, since those are still called.
  return static_cast<int>(handlers.size());
}

bool StandaloneHost::RunCommand(const std::string& name, HostWindow parent) {
  for (const auto& [handle, command] : commands_) {
    if (command.name == name) {
      // Only the first match runs; map order is handle order, so that is the earliest registration
      // under the name.
      ProfileStore::Batch batch(profile_);
      command.handler(parent);
      batch.End();
      return true;
    }
  }
  return false;
}

bool StandaloneHost::HasCommand(const std::string& name) const {
  return std::any_of(commands_.begin(), commands_.end(),
                     [&](const auto& entry) { return entry.second.name == name; });
}

std::size_t StandaloneHost::SubscriberCount(const std::string& event) const {
  return static_cast<std::size_t>(
      std::count_if(subscriptions_.begin(), subscriptions_.end(),
                    [&](const auto& entry) { return entry.second.event == event; }));
}

bool StandaloneHost::HasService(const std::string& name) const {
  // missingServices overrides everything, and GetLanguage is offered only when a language is
  // configured.
  if (options_.missingServices.count(name) > 0) return false;
  if (name == ZETA_SERVICE_GET_LANGUAGE && !options_.language) return false;
  return OfferedServices().count(name) > 0;
}

std::intptr_t StandaloneHost::CallService(const std::string& name, std::uintptr_t wparam,
                                          std::intptr_t lparam) {
  // Recorded before the check, so calls to services that are not offered also appear in
  // serviceCalls().
  serviceCalls_.push_back(name);
  if (!HasService(name)) return 0;
  if (name == ZETA_SERVICE_TOOLKIT) return HandOverToolkit(wparam);
  if (name == ZETA_SERVICE_GET_LANGUAGE) return *options_.language;
  if (name == ZETA_SERVICE_CREATE_MENU) {
    const auto* request = reinterpret_cast<const MenuItemRequest*>(lparam);
    if (request == nullptr) return 0;
    // menuPath arrives as UTF-16 and commandName as narrow text; a null commandName is recorded as
    // empty, and cbSize is kept as given.
    menuItems_.push_back(RecordedMenuItem{
        request->cbSize, ReadText(reinterpret_cast<std::uintptr_t>(request->menuPath)),
        request->commandName ? request->commandName : ""});
    return 1;
  }
  if (name == ZETA_SERVICE_CONNECTION_URI) {
    // The returned pointer points into uriBuffer_ and is valid only until the next such call or
    // the host's destruction.
    uriBuffer_ = Utf8ToUtf16(options_.databaseUri);
    return reinterpret_cast<std::intptr_t>(uriBuffer_.c_str());
  }
  if (name == ZETA_SERVICE_DATA_PATH) {
    // wparam carries the buffer's capacity in characters and lparam the buffer.
    WriteText(options_.dataPath, reinterpret_cast<char16_t*>(lparam),
              static_cast<std::int64_t>(wparam));
    return 1;
  }
  if (name == ZETA_SERVICE_OPEN_ASSAY_FILE) {
    openedAssayFiles_.push_back(ReadText(static_cast<std::uintptr_t>(lparam)));
    return 1;
  }
  if (name == ZETA_SERVICE_CHOOSE_ASSAYS) return ChooseAssays(wparam, lparam);
  return Profile(name, wparam, lparam);
}

std::intptr_t StandaloneHost::HandOverToolkit(std::uintptr_t wparam) {
  const auto* request = reinterpret_cast<const ToolkitRequest*>(wparam);
  // A request smaller than this structure, or one without templates or strings, is refused with 0.
  if (request == nullptr || request->cbSize < static_cast<std::int32_t>(sizeof(ToolkitRequest)) ||
      request->templates == nullptr || request->strings == nullptr) {
    return 0;
  }
  // Only the first accepted request makes the toolkit; later requests get the same pointer even
  // when they carry other templates or strings.
  if (!pluginToolkit_) {
    pluginToolkit_ = toolkitFactory_ ? toolkitFactory_(*request->templates, *request->strings)
                                     : std::make_unique<toolkit::HeadlessToolkit>(
                                           *request->templates, *request->strings);
  }
  return reinterpret_cast<std::intptr_t>(pluginToolkit_.get());
}

toolkit::HeadlessToolkit* StandaloneHost::headlessToolkit() const {
  return dynamic_cast<toolkit::HeadlessToolkit*>(pluginToolkit_.get());
}

int StandaloneHost::DestroyPluginWindows() {
  toolkit::HeadlessToolkit* headless = headlessToolkit();
  if (headless == nullptr) return 0;
  // Destroying the windows can run plug-in code; the batch turns whatever it sets in the profile
  // into one write, and End throws if that write fails.
  ProfileStore::Batch batch(profile_);
  const int destroyed = headless->DestroyTopLevelWindows();
  batch.End();
  return destroyed;
}

std::intptr_t StandaloneHost::ChooseAssays(std::uintptr_t wparam, std::intptr_t lparam) {
  auto* request = reinterpret_cast<AssayIdRequest*>(wparam);
  if (request == nullptr || !chooser_) return 0;
  const std::vector<std::int32_t> chosen = chooser_(reinterpret_cast<HostWindow>(lparam));
  // A negative capacity counts as 0. Only min(size, capacity) ids are copied, but the full count
  // is returned: a chooser giving 5 ids with capacity 3 fills 3 and answers 5.
  const std::size_t capacity = static_cast<std::size_t>(std::max(request->capacity, 0));
  if (request->ids != nullptr) {
    std::copy_n(chosen.begin(), std::min(chosen.size(), capacity), request->ids);
  }
  return static_cast<std::intptr_t>(chosen.size());
}

std::intptr_t StandaloneHost::Profile(const std::string& name, std::uintptr_t wparam,
                                      std::intptr_t lparam) {
  const std::string key = ReadText(wparam);
  if (name == ZETA_SERVICE_PROFILE_GET_INT) {
    const auto value = profile_.GetInt(key);
    auto* out = reinterpret_cast<std::int32_t*>(lparam);
    // 0 when the key is absent, holds another type (see ProfileStore), or there is nowhere to
    // write.
    if (!value || out == nullptr) return 0;
    *out = *value;
    return 1;
  }
  if (name == ZETA_SERVICE_PROFILE_GET_DOUBLE) {
    const auto value = profile_.GetDouble(key);
    auto* out = reinterpret_cast<double*>(lparam);
    if (!value || out == nullptr) return 0;
    *out = *value;
    return 1;
  }
  if (name == ZETA_SERVICE_PROFILE_GET_STRING) {
    const auto value = profile_.GetString(key);
    auto* request = reinterpret_cast<StringBufferRequest*>(lparam);
    if (!value || request == nullptr) return 0;
    // Answers 1 even when the text was cut to fit the buffer.
    WriteText(*value, request->buffer, request->capacity);
    return 1;
  }
  if (name == ZETA_SERVICE_PROFILE_SET_INT) {
    // The integer travels in lparam itself, cut to 32 bits, while the double below comes by
    // pointer.
    profile_.Set(key, static_cast<std::int32_t>(lparam));
    return 1;
  }
  if (name == ZETA_SERVICE_PROFILE_SET_DOUBLE) {
    const auto* value = reinterpret_cast<const double*>(lparam);
    if (value == nullptr) return 0;
    profile_.Set(key, *value);
    return 1;
  }
  if (name == ZETA_SERVICE_PROFILE_SET_STRING) {
    // Outside a batch, Set writes the file at once and may throw; CCallService then reports the
    // failure and answers 0.
    profile_.Set(key, ReadText(static_cast<std::uintptr_t>(lparam)));
    return 1;
  }
  return 0;
}

}  // namespace zeta::host
