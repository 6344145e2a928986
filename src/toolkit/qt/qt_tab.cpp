/*
 * Shows a TabControl as a Qt tab bar above a frame drawn by the style. The control keeps the
 * captions and the selection and calls Refresh when they change. Tabs the user picks go back to it
 * through OnUserSelect.
 */
#include "toolkit/qt/qt_tab.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

#include "toolkit/qt/qt_toolkit.h"

namespace zeta::toolkit {

QtTabHost::QtTabHost(TabControl& tab, QWidget* parent)
    : QWidget(parent), tab_(tab), bar_(new QTabBar(this)) {
  // The bar's base line is left out because paintEvent draws the whole frame under the bar.
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(true);
  // Adding the first tab or setting the current index also emits currentChanged. Refresh sets
  // syncing_ while it edits the bar, so only changes the user makes reach OnUserSelect.
  connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
    if (!syncing_) tab_.OnUserSelect(index);
  });
  tab_.AttachView(this);
  Refresh();
}

QtTabHost::~QtTabHost() { tab_.AttachView(nullptr); }

void QtTabHost::Refresh() {
  syncing_ = true;
  while (bar_->count() > tab_.Count()) bar_->removeTab(bar_->count() - 1);
  for (std::int32_t index = 0; index < tab_.Count(); ++index) {
    const QString caption = ToQString(tab_.Caption(index));
    if (index >= bar_->count()) {
      bar_->addTab(caption);
    } else if (bar_->tabText(index) != caption) {
      bar_->setTabText(index, caption);
    }
  }
  if (bar_->currentIndex() != tab_.Selection()) bar_->setCurrentIndex(tab_.Selection());
  syncing_ = false;
  // The bar keeps its natural width but is never wider than the host. When the host is narrower,
  // the scroll buttons reach the remaining tabs.
  bar_->resize(std::min(bar_->sizeHint().width(), width()), bar_->sizeHint().height());
  update();
}

void QtTabHost::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  bar_->resize(std::min(bar_->sizeHint().width(), width()), bar_->sizeHint().height());
}

void QtTabHost::paintEvent(QPaintEvent* event) {
  (void)event;
  QStylePainter painter(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  const int top = bar_->height() - overlap;
  frame.rect = rect().adjusted(0, top, 0, 0);
  frame.shape = bar_->shape();
  frame.tabBarSize = bar_->size();
  frame.tabBarRect = bar_->geometry();
  frame.leftCornerWidgetSize = QSize(0, 0);
  frame.rightCornerWidgetSize = QSize(0, 0);
  painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

}  // namespace zeta::toolkit
