// The exported C entry points of the plug-in and its PluginInfo record. Each entry point catches
// everything: no exception crosses into the host.

#include "plugin/plugin_entry.h"
#include "plugin/plugin_state.h"

namespace {

const PluginInfo kPluginInfo = {
    static_cast<int32_t>(sizeof(PluginInfo)),
    u"plugZeta",
    16777217U,  // 01 00 00 01 in memory
    u"Расчет Zeta: Состав СУГ",
    u"Команда проекта Zeta",
    u"support@zeta.example.org",
    u"© Команда проекта Zeta. Все права защищены.",
    u"https://zeta.example.org",
    {0x6E1A2B7CU, 0x3F4DU, 0x4C8EU, {0x9A, 0x51, 0x2D, 0x7B, 0x0C, 0x3E, 0x8F, 0x14}},
};

}  // namespace

extern "C" {

ZETA_PLUGIN_EXPORT const PluginInfo* ZETA_HOST_CALL GetPluginInfo(void) { return &kPluginInfo; }

ZETA_PLUGIN_EXPORT int32_t ZETA_HOST_CALL Load(const HostServices* services) {
  try {
    zeta::plugin::LoadPlugin(services);
  } catch (...) {
    // The plug-in stays without its menu item; the host goes on.
  }
  return 0;
}

ZETA_PLUGIN_EXPORT int32_t ZETA_HOST_CALL Unload(void) {
  try {
    zeta::plugin::UnloadPlugin();
  } catch (...) {
    // Nothing unwinds into the host.
  }
  return 0;
}

}  // extern "C"
