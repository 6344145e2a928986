// The English satellite language library (plugZetaENU): the program's strings and dialog
// templates with English texts, under the same ids as the built-in Russian ones. Its one export
// hands them over as plain C records (plugin/satellite.h); the plug-in loads the library when the
// host reports a language other than Russian whose abbreviation is "ENU".

#include <vector>

#include "plugin/plugin_entry.h"
#include "plugin/satellite.h"
#include "resources/dialog_ids.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {
namespace {

constexpr SatelliteString kEnglishStrings[] = {
#define ZETA_STRING(id, text) {id, text},
#include "strings_en.inc"
#undef ZETA_STRING
};

const std::vector<DialogTemplate>& EnglishDialogs() {
  using namespace ids;  // the template and control ids the templates are written with
  static const std::vector<DialogTemplate> dialogs = {
#include "dialogs_en.inc"
  };
  return dialogs;
}

// The templates as C records, made once; they point into EnglishDialogs(), which lives as long as
// the library.
struct Tables {
  std::vector<std::vector<SatelliteControl>> controls;
  std::vector<SatelliteDialog> dialogs;
  SatelliteTables tables{};

  Tables() {
    const std::vector<DialogTemplate>& source = EnglishDialogs();
    controls.reserve(source.size());
    for (const DialogTemplate& dialog : source) {
      std::vector<SatelliteControl>& list = controls.emplace_back();
      for (const ControlTemplate& control : dialog.controls) {
        list.push_back(SatelliteControl{control.id, static_cast<std::int32_t>(control.kind),
                                        control.text.c_str(), control.rect.x, control.rect.y,
                                        control.rect.width, control.rect.height, control.style});
      }
      dialogs.push_back(SatelliteDialog{dialog.id, dialog.caption.c_str(), dialog.width,
                                        dialog.height, dialog.child ? 1 : 0, list.data(),
                                        static_cast<std::int32_t>(list.size())});
    }
    tables.cbSize = static_cast<std::int32_t>(sizeof(SatelliteTables));
    tables.strings = kEnglishStrings;
    tables.stringCount = static_cast<std::int32_t>(std::size(kEnglishStrings));
    tables.dialogs = dialogs.data();
    tables.dialogCount = static_cast<std::int32_t>(dialogs.size());
  }
};

}  // namespace
}  // namespace zeta::toolkit

extern "C" ZETA_PLUGIN_EXPORT const SatelliteTables* GetSatelliteTables(void) {
  static const zeta::toolkit::Tables tables;
  return &tables.tables;
}
