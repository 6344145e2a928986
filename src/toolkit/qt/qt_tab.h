#pragma once
// The Qt view of a TabControl: a tab bar over a frame, like the platform's tab control. The
// captions and the selection stay in TabControl; a tab the user picks goes to
// TabControl::OnUserSelect, which tells the owner. Pages are child widgets of this one, placed by
// the toolkit with the margins the owner gives; the owner shows the page of the selected tab.

#include <QTabBar>
#include <QWidget>

#include "toolkit/tab_control.h"

namespace zeta::toolkit {

class QtTabHost final : public QWidget, public TabView {
 public:
  QtTabHost(TabControl& tab, QWidget* parent);
  ~QtTabHost() override;

  void Refresh() override;
  QTabBar& bar() const { return *bar_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TabControl& tab_;
  QTabBar* bar_;
  bool syncing_ = false;
};

}  // namespace zeta::toolkit
