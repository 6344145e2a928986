// The built-in (Russian) dialog templates, written with the names of resources/dialog_ids.h.
#include "resources/dialog_ids.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {
namespace {

const std::vector<DialogTemplate>& RussianDialogs() {
  using namespace ids;  // the template and control ids the templates are written with
  static const std::vector<DialogTemplate> dialogs = {
#include "dialogs_ru.inc"
  };
  return dialogs;
}

}  // namespace

std::span<const DialogTemplate> BuiltInDialogs() { return RussianDialogs(); }

}  // namespace zeta::toolkit
