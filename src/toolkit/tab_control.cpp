/*
 * Keeps a tab control's captions and selected index, asks an attached view to redraw after every
 * change, and notifies the owner only when the user picks a different tab.
 */
#include "toolkit/tab_control.h"

#include <algorithm>

namespace zeta::toolkit {

std::int32_t TabControl::InsertItem(std::int32_t index, std::string caption) {
  const std::int32_t at = std::clamp(index, 0, Count());
  captions_.insert(captions_.begin() + at, std::move(caption));
  // The first tab inserted becomes selected; an insert at or before the selected tab moves the
  // selection along with it, e.g. selection 1, insert at 0 gives 2.
  if (selection_ < 0) selection_ = 0;
  else if (at <= selection_ && Count() > 1) ++selection_;
  Refresh();
  return at;
}

std::string TabControl::Caption(std::int32_t index) const {
  if (index < 0 || index >= Count()) return {};
  return captions_[static_cast<std::size_t>(index)];
}

void TabControl::SetSelection(std::int32_t index) {
  if (index >= 0 && index < Count()) selection_ = index;
  Refresh();
}

void TabControl::OnUserSelect(std::int32_t index) {
  if (index < 0 || index >= Count() || index == selection_) return;
  selection_ = index;
  Refresh();
  owner_.Notify(Notification{id_, kTabSelectionChanged, index, 0, nullptr});
}

void TabControl::Refresh() {
  if (view_ != nullptr) view_->Refresh();
}

}  // namespace zeta::toolkit
