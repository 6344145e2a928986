#pragma once
// A tab control's state: its captions and the selected tab. The owner learns of a selection the
// user makes through the notification kTabSelectionChanged; a selection made by the program sends
// nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace zeta::toolkit {

inline constexpr std::int32_t kTabSelectionChanged = -551;  // the Windows TCN_SELCHANGE code

// The drawing side of a tab control (a desktop backend): told when the captions or the selection
// changed, so that it can show them.
class TabView {
 public:
  virtual void Refresh() = 0;

 protected:
  ~TabView() = default;
};

class TabControl {
 public:
  TabControl(std::int32_t controlId, NotificationSink& owner) : id_(controlId), owner_(owner) {}

  void AttachView(TabView* view) { view_ = view; }

  std::int32_t InsertItem(std::int32_t index, std::string caption);
  std::int32_t Count() const { return static_cast<std::int32_t>(captions_.size()); }
  std::string Caption(std::int32_t index) const;
  std::int32_t Selection() const { return selection_; }
  void SetSelection(std::int32_t index);

  // The user picks a tab (a backend event): selects it and notifies the owner.
  void OnUserSelect(std::int32_t index);

 private:
  void Refresh();

  std::int32_t id_;
  NotificationSink& owner_;
  TabView* view_ = nullptr;
  std::vector<std::string> captions_;
  std::int32_t selection_ = -1;
};

}  // namespace zeta::toolkit
