// The built-in (Russian) dialog templates.
#include "toolkit/dialog_template.h"

namespace zeta::toolkit {
namespace {

const std::vector<DialogTemplate>& RussianDialogs() {
  static const std::vector<DialogTemplate> dialogs = {
#include "dialogs_ru.inc"
  };
  return dialogs;
}

}  // namespace

std::span<const DialogTemplate> BuiltInDialogs() { return RussianDialogs(); }

}  // namespace zeta::toolkit
