/*
 * Loads the satellite library and looks up its entry symbol. It calls that symbol to get a
 * SatelliteTables pointer. Every string, and every dialog with its controls, is then copied into
 * owned containers before the function returns, so nothing in the result points into the library.
 * A failed load or a missing entry throws std::runtime_error.
 */
#pragma once
// The English satellite's tables, read from the built plugZetaENU library and copied, so that the
// library is released again before a test loads the plug-in.

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/module.h"
#include "plugin/satellite.h"
#include "toolkit/dialog_template.h"

namespace zeta::test {

struct EnglishTables {
  // Keyed by id; when the table repeats an id, the later text replaces the earlier one.
  std::map<std::int32_t, std::string> strings;
  std::vector<toolkit::DialogTemplate> dialogs;
  // In table order, duplicates included.
  std::vector<std::int32_t> stringIds;

  // Linear search that returns the first dialog with this id, or nullptr when there is none; the
  // pointer stays valid only while dialogs is not changed.
  const toolkit::DialogTemplate* Dialog(std::int32_t id) const {
    for (const auto& dialog : dialogs) {
      if (dialog.id == id) return &dialog;
    }
    return nullptr;
  }
};

inline EnglishTables ReadEnglishTables() {
  std::string error;
  LoadedLibrary library = LoadedLibrary::Load(ZETA_SATELLITE_PATH, &error);
  if (!library.loaded()) throw std::runtime_error(error);
  const auto entry =
      reinterpret_cast<GetSatelliteTablesFunction>(library.Symbol(ZETA_SATELLITE_ENTRY));
  // The message is built by joining string literals, so ZETA_SATELLITE_ENTRY must itself be a
  // string literal.
  if (entry == nullptr) throw std::runtime_error("no " ZETA_SATELLITE_ENTRY);
  const SatelliteTables* tables = entry();
  EnglishTables result;
  for (std::int32_t i = 0; i < tables->stringCount; ++i) {
    result.strings[tables->strings[i].id] = tables->strings[i].text;
    result.stringIds.push_back(tables->strings[i].id);
  }
  for (std::int32_t i = 0; i < tables->dialogCount; ++i) {
    const SatelliteDialog& source = tables->dialogs[i];
    toolkit::DialogTemplate dialog;
    dialog.id = source.id;
    dialog.caption = source.caption;
    dialog.width = source.width;
    dialog.height = source.height;
    // Any nonzero flag marks the dialog as a child.
    dialog.child = source.child != 0;
    for (std::int32_t c = 0; c < source.controlCount; ++c) {
      const SatelliteControl& control = source.controls[c];
      dialog.controls.push_back(toolkit::ControlTemplate{
          control.id, static_cast<toolkit::ControlKind>(control.kind), control.text,
          toolkit::Rect{control.x, control.y, control.width, control.height}, control.style});
    }
    result.dialogs.push_back(std::move(dialog));
  }
  return result;
}

}  // namespace zeta::test
