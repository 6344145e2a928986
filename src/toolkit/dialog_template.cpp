/*
 * Looks up dialog templates by id: overrides from a satellite library first, then the built-in
 * list, else an exception naming the id. Find does a linear search of a template's controls for
 * the first match.
 */
#include "toolkit/dialog_template.h"

#include <stdexcept>
#include <string>

namespace zeta::toolkit {

// With duplicate ids the first control wins; for kUnnamedControlId this gives only the first
// unnamed control. Returns nullptr when no control matches.
const ControlTemplate* DialogTemplate::Find(std::int32_t controlId) const {
  for (const ControlTemplate& control : controls) {
    if (control.id == controlId) return &control;
  }
  return nullptr;
}

// Overrides are searched first, so an override with the same id hides the built-in template
// completely.
const DialogTemplate& DialogTemplates::Get(std::int32_t dialogId) const {
  for (const DialogTemplate& dialog : override_) {
    if (dialog.id == dialogId) return dialog;
  }
  for (const DialogTemplate& dialog : BuiltInDialogs()) {
    if (dialog.id == dialogId) return dialog;
  }
  throw std::out_of_range("no dialog template " + std::to_string(dialogId));
}

}  // namespace zeta::toolkit
