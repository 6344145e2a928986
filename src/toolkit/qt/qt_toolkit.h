#pragma once
// The Qt 6 Widgets backend of the window toolkit: real windows built from the dialog templates.
// It follows the headless backend's rules: the same events reach the window class (OnInit before
// the window is shown, OnCommand for user actions only, OnOk / OnCancel for Enter, Esc, the close
// box and the buttons 1 and 2, OnKeyDown first for every key), messages posted with Window::Post
// arrive through the Qt event queue after the current handler returned, pages sit inside a tab
// control less the margins given, and grids and tab controls keep their state in CGridCtrl and
// TabControl while the widgets only show it and forward the user's actions.
//
// Only the backend, its tests and the gallery include this header; the window classes see the
// toolkit interface alone.

#include <QFont>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/string_table.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/qt/dialog_units.h"
#include "toolkit/tab_control.h"
#include "toolkit/toolkit.h"

class QObject;
class QWidget;
class QKeyEvent;

namespace zeta::toolkit {

class QtGridWidget;
class QtTabHost;
class QtToolkit;
class QtWindowEvents;

// UTF-8 inside the program, UTF-16 in Qt.
QString ToQString(std::string_view text);
std::string FromQString(const QString& text);
// Edit texts of the program break lines with "\r\n"; Qt's with "\n".
QString ToDisplayText(std::string_view text);
std::string FromDisplayText(const QString& text);

class QtWindow final : public Window, public NotificationSink {
 public:
  enum class Kind { Modeless, Modal, Page };

  // parentWidget: the host window (modeless), the owner (modal) or the tab control (page).
  QtWindow(QtToolkit& toolkit, const DialogTemplate& dialog, WindowHandler& handler, Kind kind,
           QWidget* parentWidget);
  ~QtWindow() override;

  std::string Caption() const override;
  void SetCaption(std::string_view caption) override;
  std::string Text(std::int32_t controlId) const override;
  void SetText(std::int32_t controlId, std::string_view text) override;
  bool IsChecked(std::int32_t controlId) const override;
  void SetChecked(std::int32_t controlId, bool checked) override;
  bool IsEnabled(std::int32_t controlId) const override;
  void Enable(std::int32_t controlId, bool enabled) override;
  bool IsControlVisible(std::int32_t controlId) const override;
  void ShowControl(std::int32_t controlId, bool visible) override;
  void ClearList(std::int32_t controlId) override;
  void AddListItem(std::int32_t controlId, std::string_view text) override;
  std::int32_t ListSelection(std::int32_t controlId) const override;
  void SetListSelection(std::int32_t controlId, std::int32_t index) override;
  CGridCtrl& Grid(std::int32_t controlId) override;
  TabControl& Tab(std::int32_t controlId) override;
  void Show(bool visible) override;
  bool IsShown() const override;
  void Close(std::int32_t result) override;
  void Post(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) override;
  // Qt's windows have no system menu of their own: the item goes to the window's context menu.
  void AddSystemMenuItem(std::int32_t itemId, std::string_view text) override;

  std::intptr_t Notify(const Notification& notification) override;

  // The widgets, for the toolkit, the tests and the gallery. Throws std::out_of_range for an id
  // the template does not have and std::logic_error when the window's widgets are gone.
  Kind kind() const { return kind_; }
  QWidget* widget() const;
  QWidget* ControlWidget(std::int32_t controlId) const;
  QtGridWidget& GridWidget(std::int32_t controlId) const;
  QtTabHost& TabHost(std::int32_t controlId) const;
  std::optional<std::int32_t> closedWith() const { return closedWith_; }

  // Used by the window's event object: a key pressed in the window or one of its controls; true
  // when it was used up (OnKeyDown swallowed it, or it was Enter or Esc).
  bool HandleKey(QObject* target, const QKeyEvent& event);
  void DeliverPosted(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam);
  // The widget is being destroyed by Qt with its parent, not by this object.
  void WidgetDestroyedWithParent();

 private:
  struct Control {
    const ControlTemplate* source = nullptr;
    QPointer<QWidget> widget;
    std::unique_ptr<CGridCtrl> grid;
    std::unique_ptr<TabControl> tab;
    std::vector<std::int32_t> radioGroup;  // the radios of its group, itself included
    // The text the program gave and how it was shown: Text gives it back unchanged while the
    // shown text is untouched, so line breaks survive the round trip.
    std::optional<std::string> givenText;
    QString shownText;
  };

  void BuildControls(QWidget& parent, const DialogBaseUnits& units);
  void BuildControl(Control& control, QWidget& parent, const DialogBaseUnits& units);
  void Clicked(std::int32_t controlId);
  void ClickedRadio(std::int32_t controlId);
  Control& At(std::int32_t controlId);
  const Control& At(std::int32_t controlId) const;
  QWidget& WidgetOf(const Control& control) const;
  QString ShownText(const Control& control) const;
  void ShowText(Control& control, const QString& text);

  QtToolkit& toolkit_;
  const StringTable& strings_;
  Kind kind_;
  QPointer<QWidget> widget_;
  std::unique_ptr<QtWindowEvents> events_;
  std::map<std::int32_t, Control> controls_;
  std::optional<std::int32_t> closedWith_;
  bool destroyed_ = false;
  bool settingText_ = false;
};

class QtToolkit final : public Toolkit {
 public:
  // A QApplication must exist. The templates and the strings must outlive the toolkit.
  QtToolkit(const DialogTemplates& templates, const StringTable& strings);

  // parent: the native id of the host's window (QWidget::winId()), or null.
  std::unique_ptr<Window> CreateModeless(std::int32_t templateId, WindowHandler& handler,
                                         void* parent) override;
  std::unique_ptr<Window> CreatePage(std::int32_t templateId, WindowHandler& handler,
                                     Window& parent, std::int32_t hostControlId,
                                     PageMargins margins) override;
  std::int32_t RunModal(std::int32_t templateId, WindowHandler& handler, Window* parent) override;
  MessageAnswer ShowMessage(Window* owner, std::string_view text, std::string_view caption,
                            MessageIcon icon, MessageButtons buttons) override;
  std::optional<std::string> AskSaveFileName(Window* owner, std::string_view suggestedName,
                                             std::string_view filter) override;

  // The font of every dialog: the application's font family at 8 points, the size the templates
  // are laid out for; and its base units.
  const QFont& dialogFont() const { return font_; }
  const DialogBaseUnits& baseUnits() const { return units_; }
  const StringTable& strings() const { return strings_; }

 private:
  const DialogTemplates& templates_;
  const StringTable& strings_;
  QFont font_;
  DialogBaseUnits units_;
};

QtWindow& AsQtWindow(Window& window);  // throws std::logic_error for another backend's window

}  // namespace zeta::toolkit
