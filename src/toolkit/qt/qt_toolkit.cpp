/*
 * Implements the dialog toolkit on Qt widgets. QtToolkit builds each dialog template as a
 * QtWindow, which creates one widget per control template and routes clicks, edits, keys and
 * posted messages to its WindowHandler. Controls are found by id in controls_, and a call made
 * after their widgets are gone throws instead of reaching a widget. Texts pass between the
 * program's UTF-8 with CR-LF line breaks and Qt's QString with LF. Windows start hidden, and each
 * Create or Run call invokes the handler's OnInit after every control exists; RunModal honours a
 * Close made during OnInit without entering the dialog's event loop.
 */
#include "toolkit/qt/qt_toolkit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "platform/format.h"
#include "toolkit/qt/qt_grid.h"
#include "toolkit/qt/qt_tab.h"

namespace zeta::toolkit {

// ---- texts --------------------------------------------------------------------------------------

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQString(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString ToDisplayText(std::string_view text) {
  QString shown = ToQString(text);
  // Only CR-LF pairs become LF, while a lone CR is kept; for example "a\r\nb" shows as "a\nb".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

std::string FromDisplayText(const QString& text) {
  QString program = text;
  // Every LF becomes CR-LF, so text that went through ToDisplayText comes back as it was; for
  // example "a\nb" gives "a\r\nb".
  program.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQString(program);
}

// ---- the window's widgets and events ------------------------------------------------------------

namespace {

// A message queued with Window::Post.
class PostedMessage final : public QEvent {
 public:
  PostedMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam)
      : QEvent(Type()), message_(message), wparam_(wparam), lparam_(lparam) {}
  static QEvent::Type Type() {
    // The type is registered once, on the first call, so every PostedMessage and the check in
    // customEvent use the same type number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  std::uint32_t message() const { return message_; }
  std::intptr_t wparam() const { return wparam_; }
  std::intptr_t lparam() const { return lparam_; }

 private:
  std::uint32_t message_;
  std::intptr_t wparam_;
  std::intptr_t lparam_;
};

// A top-level window: the close box cancels, and QDialog's own handling of Enter and Esc is left
// to the window's key handling.
class DialogWidget final : public QDialog {
 public:
  explicit DialogWidget(QWidget* parent) : QDialog(parent) {}
  ~DialogWidget() override {
    // ~QtWindow clears this before it deletes the widget itself, so the callback only runs when Qt
    // destroys the widget together with its parent.
    if (onDestroyedWithParent) onDestroyedWithParent();
  }

  // Runs for the close box and, through reject, for Esc. The window stays open unless the handler
  // closes it.
  std::function<void()> onCloseBox;
  std::function<void()> onDestroyedWithParent;

  // QDialog's own reject would hide the dialog and end exec; here the decision is left to the
  // handler.
  void reject() override {
    if (onCloseBox) onCloseBox();
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event keeps the widget open; the close request is only passed on.
    event->ignore();
    if (onCloseBox) onCloseBox();
  }
  // This calls QWidget's handler and skips QDialog's. An Enter or Esc that HandleKey left
  // unhandled is therefore not turned into a default-button press or a reject.
  void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }
};

// A child page inside a tab control.
class PageWidget final : public QWidget {
 public:
  explicit PageWidget(QWidget* parent) : QWidget(parent) {}
  ~PageWidget() override {
    if (onDestroyedWithParent) onDestroyedWithParent();
  }
  std::function<void()> onDestroyedWithParent;
};

// Windows virtual-key numbers of the keys a window class may be told of; 0 for others.
std::int32_t VirtualKey(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // 'A'..'Z'
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;  // '0'..'9'
  // Function keys map to consecutive numbers starting at 0x70, so F3 gives 0x70 + 2 = 0x72.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Key_Backtab and maps to the same number as Tab.
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return kKeyDelete;
    default: return 0;
  }
}

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  // MessageIcon::None, and any value outside the cases, gives no icon.
  return QMessageBox::NoIcon;
}

QWidget* OwnerWidget(Window* owner) {
  if (owner == nullptr) return nullptr;
  auto* window = dynamic_cast<QtWindow*>(owner);
  // A page is a child widget inside a tab control, so boxes it owns are parented to its top-level
  // window instead. A Window of another toolkit gives no owner.
  if (window == nullptr || window->kind() == QtWindow::Kind::Page) {
    return window != nullptr ? window->widget()->window() : nullptr;
  }
  return window->widget();
}

void Place(QWidget& widget, const Rect& pixels) {
  widget.setGeometry(pixels.x, pixels.y, pixels.width, pixels.height);
}

}  // namespace

// Receives the keys of a window's controls and the messages posted to the window.
class QtWindowEvents final : public QObject {
 public:
  explicit QtWindowEvents(QtWindow& window) : window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      // A key the focused control leaves unused travels on to its parents; the window whose
      // control got it first has had its say.
      const auto& key = *static_cast<QKeyEvent*>(event);
      auto* widget = qobject_cast<QWidget*>(watched);
      QWidget* first = lastTarget_.data();
      // The filter is installed on every control and every window widget, and Qt passes an
      // unaccepted key up to each parent as the same event object. The statics are shared by all
      // windows. When the key reaches an ancestor of the widget that first saw it, such as the
      // dialog that holds a page, it is let through untouched.
      if (&key == lastKey_ && key.timestamp() == lastTimestamp_ && widget != nullptr &&
          first != nullptr && widget != first && widget->isAncestorOf(first)) {
        return false;
      }
      lastKey_ = &key;
      // The timestamp is compared as well as the pointer because a later event may be allocated at
      // the same address.
      lastTimestamp_ = key.timestamp();
      lastTarget_ = widget;
      // Returning true consumes the key; false lets the widget, and after it its parents, handle
      // the key.
      return window_.HandleKey(watched, key);
    }
    return QObject::eventFilter(watched, event);
  }
  void customEvent(QEvent* event) override {
    // Other custom events are ignored.
    if (event->type() != PostedMessage::Type()) return;
    const auto* posted = static_cast<PostedMessage*>(event);
    window_.DeliverPosted(posted->message(), posted->wparam(), posted->lparam());
  }

 private:
  QtWindow& window_;
  // These are static so the check spans nested windows. lastTarget_ is a QPointer and reads null
  // once that widget is deleted.
  static inline const QKeyEvent* lastKey_ = nullptr;
  static inline quint64 lastTimestamp_ = 0;
  static inline QPointer<QWidget> lastTarget_;
};

// ---- window -------------------------------------------------------------------------------------

QtWindow::QtWindow(QtToolkit& toolkit, const DialogTemplate& dialog, WindowHandler& handler,
                   Kind kind, QWidget* parentWidget)
    : Window(dialog, handler),
      toolkit_(toolkit),
      strings_(toolkit.strings()),
      kind_(kind),
      events_(std::make_unique<QtWindowEvents>(*this)) {
  QWidget* widget = nullptr;
  if (kind == Kind::Page) {
    auto* page = new PageWidget(parentWidget);
    page->onDestroyedWithParent = [this] { WidgetDestroyedWithParent(); };
    widget = page;
  } else {
    auto* top = new DialogWidget(parentWidget);
    top->onCloseBox = [this] { this->handler().OnCancel(); };
    top->onDestroyedWithParent = [this] { WidgetDestroyedWithParent(); };
    // Only Modal blocks the other windows; RunModal runs such a window with exec.
    top->setModal(kind == Kind::Modal);
    top->setWindowTitle(ToQString(dialog.caption));
    widget = top;
  }
  widget_ = widget;
  // The widget stays hidden until Show, or until RunModal's exec.
  widget->hide();
  // The font is set before the controls are built, so they inherit it and their size hints use it.
  widget->setFont(toolkit.dialogFont());
  widget->installEventFilter(events_.get());
  const DialogBaseUnits& units = toolkit.baseUnits();
  if (kind != Kind::Page) {
    // Pages get their geometry from the tab control in CreatePage. Other windows get the
    // template's size, converted by the base units, and cannot be resized.
    widget->setFixedSize(units.ToPixelsX(dialog.width), units.ToPixelsY(dialog.height));
  }
  BuildControls(*widget, units);
}

QtWindow::~QtWindow() {
  // Deleted from its own OnDestroy (a window class that deletes itself when the system destroys
  // its window): the widget is in the middle of its destruction already. Its grid and tab
  // widgets, which Qt would delete after this object, go now, while the grids and tab controls
  // they draw still exist.
  if (destroyed_) {
    // Only grid and tab widgets are deleted here; the remaining control widgets go with their
    // parent as Qt continues its destruction.
    for (auto& [id, control] : controls_) {
      if (control.grid || control.tab) delete control.widget.data();
    }
    return;
  }
  if (QWidget* widget = widget_.data()) {
    // Destroyed by this object, not with a parent: no OnDestroy.
    if (auto* page = dynamic_cast<PageWidget*>(widget)) page->onDestroyedWithParent = nullptr;
    if (auto* top = dynamic_cast<DialogWidget*>(widget)) {
      top->onDestroyedWithParent = nullptr;
      top->onCloseBox = nullptr;
    }
    // Deleting the window widget also deletes every control widget, since they are its children.
    delete widget;
  }
}

void QtWindow::WidgetDestroyedWithParent() {
  // OnDestroy is reported at most once. destroyed_ also tells the destructor that the widget is
  // already being torn down.
  if (destroyed_) return;
  destroyed_ = true;
  handler().OnDestroy();  // the controls still exist while it runs
}

void QtWindow::BuildControls(QWidget& parent, const DialogBaseUnits& units) {
  const std::vector<ControlTemplate>& list = dialogTemplate().controls;
  for (const ControlTemplate& source : list) {
    // Unnamed controls get no entry; they are kept in unnamed_ and cannot be reached by id.
    if (source.id == kUnnamedControlId) continue;
    // BuildControl reads control.source, and for named controls only this pass sets it.
    Control& control = controls_[source.id];
    control.source = &source;
  }
  // Radio groups run from a group start to the next one.
  std::vector<std::int32_t> group;
  const auto closeGroup = [&] {
    // Each radio gets a copy of its whole group, itself included, and ClickedRadio walks that
    // copy.
    for (std::int32_t id : group) controls_[id].radioGroup = group;
    group.clear();
  };
  for (const ControlTemplate& source : list) {
    // For example, with Radio 10 (group start), Radio 11, Button 12 (group start) and Radio 13,
    // radios 10 and 11 share {10, 11}, while 13 is alone in {13}.
    if ((source.style & kStyleGroupStart) != 0) closeGroup();
    if (source.kind == ControlKind::Radio) group.push_back(source.id);
  }
  // This closes the last group, which no later group start would end.
  closeGroup();
  // In template order, which is the order of the tab key.
  for (const ControlTemplate& source : list) {
    if (source.id == kUnnamedControlId) {
      Control& control = unnamed_.emplace_back();
      control.source = &source;
      BuildControl(control, parent, units);
    } else {
      BuildControl(controls_[source.id], parent, units);
    }
  }
}

void QtWindow::BuildControl(Control& control, QWidget& parent, const DialogBaseUnits& units) {
  const ControlTemplate& source = *control.source;
  const std::int32_t id = source.id;
  const QString text = ToDisplayText(source.text);
  QWidget* widget = nullptr;
  switch (source.kind) {
    case ControlKind::Button: {
      auto* button = new QPushButton(text, &parent);
      // Taking focus never makes a button the default; only kStyleDefault marks the default
      // button.
      button->setAutoDefault(false);
      button->setDefault((source.style & kStyleDefault) != 0);
      // The context object is events_, so the connection ends when that object is destroyed with
      // the window.
      QObject::connect(button, &QPushButton::clicked, events_.get(), [this, id] { Clicked(id); });
      widget = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text, &parent);
      QObject::connect(box, &QCheckBox::clicked, events_.get(), [this, id] { Clicked(id); });
      widget = box;
      break;
    }
    case ControlKind::Radio: {
      auto* radio = new QRadioButton(text, &parent);
      radio->setAutoExclusive(false);  // the group is the template's, kept by ClickedRadio
      QObject::connect(radio, &QRadioButton::clicked, events_.get(),
                       [this, id] { ClickedRadio(id); });
      widget = radio;
      break;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(text, &parent);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      widget = label;
      break;
    }
    case ControlKind::Edit: {
      const bool readOnly = (source.style & kStyleReadOnly) != 0;
      if ((source.style & kStyleMultiLine) != 0) {
        auto* edit = new QPlainTextEdit(&parent);
        edit->setReadOnly(readOnly);
        edit->setPlainText(text);
        // The connection is made after the initial setPlainText, so building the window reports no
        // change. settingText_ hides the textChanged that SetText causes later.
        QObject::connect(edit, &QPlainTextEdit::textChanged, events_.get(), [this, id] {
          // Only the user's typing is a change, not the program's SetText.
          if (!settingText_) handler().OnCommand(id, CommandCode::Changed);
        });
        widget = edit;
      } else {
        auto* edit = new QLineEdit(text, &parent);
        edit->setReadOnly(readOnly);
        if ((source.style & kStyleNumber) != 0) {
          // The validator allows an optional leading minus and then digits only. For example "-12"
          // and an empty field pass, but "1-2" does not.
          edit->setValidator(new QRegularExpressionValidator(
              QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
        }
        // textEdited fires only for the user's edits, not for setText, so this connection needs no
        // settingText_ guard.
        QObject::connect(edit, &QLineEdit::textEdited, events_.get(),
                         [this, id] { handler().OnCommand(id, CommandCode::Changed); });
        widget = edit;
      }
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(&parent);
      // activated fires only for a choice the user makes, not for SetListSelection or AddListItem.
      QObject::connect(combo, &QComboBox::activated, events_.get(),
                       [this, id] { handler().OnCommand(id, CommandCode::SelChange); });
      widget = combo;
      break;
    }
    case ControlKind::GroupBox: {
      widget = new QGroupBox(text, &parent);
      break;
    }
    case ControlKind::TabControl: {
      // The Control entry owns the TabControl and the QtTabHost refers to it. For this reason the
      // destructor's destroyed_ path deletes such widgets before the entry goes.
      control.tab = std::make_unique<TabControl>(id, *this);
      widget = new QtTabHost(*control.tab, &parent);
      break;
    }
    case ControlKind::Grid: {
      control.grid = std::make_unique<CGridCtrl>(id, *this, strings_);
      // Column widths are pixels of the classic dialog font, 6 pixels an average character.
      constexpr double kClassicCharWidth = 6.0;
      // For example, a charWidth of 7 scales every column width by 7 / 6, about 1.17.
      widget = new QtGridWidget(*control.grid, units.charWidth / kClassicCharWidth, &parent);
      break;
    }
  }
  control.widget = widget;
  Rect pixels = units.ToPixels(source.rect);
  if (source.kind == ControlKind::ComboBox) {
    // A drop-down list's template height includes its open list; closed, it is one line high.
    pixels.height = widget->sizeHint().height();
  }
  Place(*widget, pixels);
  if (source.kind == ControlKind::GroupBox) widget->lower();  // a frame behind its controls
  widget->setEnabled((source.style & kStyleDisabled) == 0);
  widget->setVisible((source.style & kStyleHidden) == 0);
  // Each control gets the window's filter, so its keys reach HandleKey before the control sees
  // them.
  widget->installEventFilter(events_.get());
}

// An unknown id, or the id of an unnamed control, throws with the dialog and control ids in the
// message.
QtWindow::Control& QtWindow::At(std::int32_t controlId) {
  const auto found = controls_.find(controlId);
  if (found == controls_.end()) {
    throw std::out_of_range(Format("dialog %d has no control %d", dialogTemplate().id, controlId));
  }
  return found->second;
}

const QtWindow::Control& QtWindow::At(std::int32_t controlId) const {
  // Uses the non-const lookup, which modifies nothing.
  return const_cast<QtWindow*>(this)->At(controlId);
}

QWidget& QtWindow::WidgetOf(const Control& control) const {
  QWidget* widget = control.widget.data();
  // A null handle means the widget has been deleted, for instance when Qt destroyed the window
  // with its parent.
  if (widget == nullptr) {
    throw std::logic_error(Format("the widgets of dialog %d are gone", dialogTemplate().id));
  }
  return *widget;
}

QWidget* QtWindow::widget() const {
  QWidget* widget = widget_.data();
  if (widget == nullptr) {
    throw std::logic_error(Format("the widget of dialog %d is gone", dialogTemplate().id));
  }
  return widget;
}

QWidget* QtWindow::ControlWidget(std::int32_t controlId) const { return &WidgetOf(At(controlId)); }

QtGridWidget& QtWindow::GridWidget(std::int32_t controlId) const {
  auto* grid = dynamic_cast<QtGridWidget*>(ControlWidget(controlId));
  if (grid == nullptr) throw std::out_of_range(Format("control %d is not a grid", controlId));
  return *grid;
}

QtTabHost& QtWindow::TabHost(std::int32_t controlId) const {
  auto* tab = dynamic_cast<QtTabHost*>(ControlWidget(controlId));
  if (tab == nullptr) {
    throw std::out_of_range(Format("control %d is not a tab control", controlId));
  }
  return *tab;
}

std::string QtWindow::Caption() const { return FromQString(widget()->windowTitle()); }

void QtWindow::SetCaption(std::string_view caption) {
  widget()->setWindowTitle(ToQString(caption));
}

QString QtWindow::ShownText(const Control& control) const {
  QWidget& widget = WidgetOf(control);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) return edit->toPlainText();
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) return edit->text();
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(&widget)) return label->text();
  if (auto* frame = qobject_cast<QGroupBox*>(&widget)) return frame->title();
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) return combo->currentText();
  // Tab controls and grids match none of these and read as empty.
  return {};
}

void QtWindow::ShowText(Control& control, const QString& text) {
  QWidget& widget = WidgetOf(control);
  if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget)) {
    edit->setPlainText(text);
  } else if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
    line->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
    label->setText(text);
  } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
    frame->setTitle(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    combo->setCurrentText(text);
  }
}

std::string QtWindow::Text(std::int32_t controlId) const {
  const Control& control = At(controlId);
  const QString shown = ShownText(control);
  // While the widget still shows what SetText put there, the exact given string comes back. For
  // example, SetText("a\r\nb") on a label shows "a\nb", but Text still returns "a\r\nb".
  if (control.givenText && shown == control.shownText) return *control.givenText;
  // Otherwise only a multi-line edit turns its LFs back into CR-LF; other widgets return the shown
  // text unchanged.
  if (control.source->kind == ControlKind::Edit && (control.source->style & kStyleMultiLine) != 0) {
    return FromDisplayText(shown);
  }
  return FromQString(shown);
}

void QtWindow::SetText(std::int32_t controlId, std::string_view text) {
  Control& control = At(controlId);
  const QString shown = ToDisplayText(text);
  control.givenText = std::string(text);
  settingText_ = true;
  ShowText(control, shown);
  settingText_ = false;
  // The text is read back instead of reusing shown, because a widget may keep a different text
  // than it was given. A non-editable combo box with no matching item is one such case.
  control.shownText = ShownText(control);  // as the widget keeps it
}

bool QtWindow::IsChecked(std::int32_t controlId) const {
  const auto* button = qobject_cast<QAbstractButton*>(&WidgetOf(At(controlId)));
  return button != nullptr && button->isChecked();
}

void QtWindow::SetChecked(std::int32_t controlId, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(&WidgetOf(At(controlId)))) {
    // Only checkable buttons change, so a push button ignores the call.
    if (button->isCheckable()) button->setChecked(checked);
  }
}

bool QtWindow::IsEnabled(std::int32_t controlId) const {
  return WidgetOf(At(controlId)).isEnabled();
}

void QtWindow::Enable(std::int32_t controlId, bool enabled) {
  WidgetOf(At(controlId)).setEnabled(enabled);
}

void QtWindow::FocusControl(std::int32_t controlId) {
  QWidget& widget = WidgetOf(At(controlId));
  widget.setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) edit->selectAll();
}

bool QtWindow::IsControlVisible(std::int32_t controlId) const {
  // isHidden reports the control's own flag. A control that was never hidden therefore counts as
  // visible even while its window is hidden.
  return !WidgetOf(At(controlId)).isHidden();
}

void QtWindow::ShowControl(std::int32_t controlId, bool visible) {
  WidgetOf(At(controlId)).setVisible(visible);
}

void QtWindow::ClearList(std::int32_t controlId) {
  if (auto* combo = qobject_cast<QComboBox*>(&WidgetOf(At(controlId)))) combo->clear();
}

void QtWindow::AddListItem(std::int32_t controlId, std::string_view text) {
  if (auto* combo = qobject_cast<QComboBox*>(&WidgetOf(At(controlId)))) {
    // The selection is read before adding, because Qt makes the first item added to an empty box
    // current.
    const int selection = combo->currentIndex();
    combo->addItem(ToQString(text));
    // Adding an item selects nothing, as on the platform's lists.
    if (selection < 0) combo->setCurrentIndex(-1);
  }
}

std::int32_t QtWindow::ListSelection(std::int32_t controlId) const {
  const auto* combo = qobject_cast<QComboBox*>(&WidgetOf(At(controlId)));
  // A control that is not a combo box reports -1, as does a box with nothing selected.
  return combo != nullptr ? combo->currentIndex() : -1;
}

void QtWindow::SetListSelection(std::int32_t controlId, std::int32_t index) {
  if (auto* combo = qobject_cast<QComboBox*>(&WidgetOf(At(controlId)))) {
    // An index out of range clears the selection instead; for example, 5 in a three-item box gives
    // -1.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
  }
}

CGridCtrl& QtWindow::Grid(std::int32_t controlId) {
  Control& control = At(controlId);
  if (!control.grid) throw std::out_of_range(Format("control %d is not a grid", controlId));
  return *control.grid;
}

TabControl& QtWindow::Tab(std::int32_t controlId) {
  Control& control = At(controlId);
  if (!control.tab) throw std::out_of_range(Format("control %d is not a tab control", controlId));
  return *control.tab;
}

void QtWindow::Show(bool visible) { widget()->setVisible(visible); }

bool QtWindow::IsShown() const { return !widget()->isHidden(); }

void QtWindow::Close(std::int32_t result) {
  // The result is recorded first, so RunModal returns it even when Close runs during OnInit,
  // before exec.
  closedWith_ = result;
  if (kind_ == Kind::Modal) {
    // done ends the exec loop in RunModal with this result.
    static_cast<QDialog*>(widget())->done(result);
  } else {
    // A modeless window or a page is only hidden; its widget and controls remain.
    widget()->hide();
  }
}

void QtWindow::AddSystemMenuItem(std::int32_t itemId, std::string_view text) {
  QWidget* widget = widget_.data();
  if (widget == nullptr) return;
  // Each call adds a separator and then the item to the window's right-click menu. Choosing the
  // item calls OnSystemCommand with itemId.
  widget->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* separator = new QAction(widget);
  separator->setSeparator(true);
  widget->addAction(separator);
  auto* item = new QAction(ToQString(text), widget);
  QObject::connect(item, &QAction::triggered, widget,
                   [this, itemId] { this->handler().OnSystemCommand(itemId); });
  widget->addAction(item);
}

void QtWindow::Post(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
  // Qt takes the event and later delivers it to events_ from the event loop, so OnPosted never
  // runs inside Post.
  QCoreApplication::postEvent(events_.get(), new PostedMessage(message, wparam, lparam));
}

void QtWindow::DeliverPosted(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
  handler().OnPosted(message, wparam, lparam);
}

std::intptr_t QtWindow::Notify(const Notification& notification) {
  return handler().OnNotify(notification);
}

void QtWindow::Clicked(std::int32_t controlId) {
  if (At(controlId).source->kind == ControlKind::Button) {
    // OK and Cancel push buttons go to OnOk and OnCancel instead of OnCommand. A check box with
    // either id still gets OnCommand.
    if (controlId == kIdOk) return handler().OnOk();
    if (controlId == kIdCancel) return handler().OnCancel();
  }
  handler().OnCommand(controlId, CommandCode::Clicked);
}

// SetChecked(radio, radio == controlId) leaves the clicked radio checked, whatever the click did
// to it, and clears every other radio of its group.
void QtWindow::ClickedRadio(std::int32_t controlId) {
  // A click checks the radio and clears the others of its group.
  for (std::int32_t radio : At(controlId).radioGroup) SetChecked(radio, radio == controlId);
  handler().OnCommand(controlId, CommandCode::Clicked);
}

bool QtWindow::HandleKey(QObject* target, const QKeyEvent& event) {
  const std::int32_t key = VirtualKey(event);
  // Keys outside the map are left to the widgets.
  if (key == 0) return false;
  // The handler sees every mapped key first. Returning true stops all other handling, including
  // the control's own.
  if (handler().OnKeyDown(key)) return true;
  if (key == kKeyEnter) {
    // Enter on a focused push button presses it, in a multi-line edit that takes typing it breaks
    // the line; anywhere else it confirms the window.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(target);
        edit != nullptr && !edit->isReadOnly()) {
      // Returning false lets the edit insert the line break itself.
      return false;
    }
    if (auto* button = qobject_cast<QPushButton*>(target)) {
      // click emits clicked, so the button's connection runs as for a mouse click.
      button->click();
      return true;
    }
    handler().OnOk();
    return true;
  }
  if (key == kKeyEscape) {
    handler().OnCancel();
    return true;
  }
  return false;
}

// ---- toolkit ------------------------------------------------------------------------------------

QtToolkit::QtToolkit(const DialogTemplates& templates, const StringTable& strings)
    : templates_(templates), strings_(strings) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    // The check runs before any font is read or any widget is made, since both need the
    // QApplication.
    throw std::logic_error("the Qt toolkit needs a QApplication");
  }
  font_ = QApplication::font();
  // The dialog font is the application's family at 8 points; every window and control inherits it.
  font_.setPointSize(8);
  const QFontMetrics metrics(font_);
  // The width of the 52 letters goes to AverageWidth to give the character width. The character
  // height is the font's line height.
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  units_.charWidth = DialogBaseUnits::AverageWidth(alphabet);
  units_.charHeight = metrics.height();
}

std::unique_ptr<Window> QtToolkit::CreateModeless(std::int32_t templateId, WindowHandler& handler,
                                                  void* parent) {
  QWidget* host = nullptr;
  // parent is a native window id. A null id, or one that matches no Qt widget, leaves the window
  // without a parent.
  if (parent != nullptr) host = QWidget::find(reinterpret_cast<WId>(parent));
  auto window = std::make_unique<QtWindow>(*this, templates_.Get(templateId), handler,
                                           QtWindow::Kind::Modeless, host);
  // OnInit runs after the constructor has built every control, while the window is still hidden.
  handler.OnInit();
  return window;
}

std::unique_ptr<Window> QtToolkit::CreatePage(std::int32_t templateId, WindowHandler& handler,
                                              Window& parent, std::int32_t hostControlId,
                                              PageMargins margins) {
  // Throws if the parent is not a QtWindow or if the id does not name a tab control there.
  QtTabHost& tab = AsQtWindow(parent).TabHost(hostControlId);
  auto window = std::make_unique<QtWindow>(*this, templates_.Get(templateId), handler,
                                           QtWindow::Kind::Page, &tab);
  // For example, a 400 by 300 tab host with margins left 4, top 24, right 4 and bottom 4 places
  // the page at (4, 24), 392 wide and 272 high.
  const QRect area =
      tab.rect().adjusted(margins.left, margins.top, -margins.right, -margins.bottom);
  window->widget()->setGeometry(area);
  // The page is raised above its siblings in the tab host, which include the bar and any earlier
  // pages.
  window->widget()->raise();
  handler.OnInit();
  return window;
}

std::int32_t QtToolkit::RunModal(std::int32_t templateId, WindowHandler& handler, Window* parent) {
  QtWindow dialog(*this, templates_.Get(templateId), handler, QtWindow::Kind::Modal,
                  OwnerWidget(parent));
  handler.OnInit();
  // A Close made during OnInit has already set closedWith, so exec is skipped and the window is
  // never shown.
  if (!dialog.closedWith()) {
    auto* widget = static_cast<QDialog*>(dialog.widget());
    const int result = widget->exec();
    // Without a Close, only exec's result is known: Accepted maps to kIdOk and anything else to
    // kIdCancel.
    if (!dialog.closedWith()) return result == QDialog::Accepted ? kIdOk : kIdCancel;
  }
  return *dialog.closedWith();
}

MessageAnswer QtToolkit::ShowMessage(Window* owner, std::string_view text, std::string_view caption,
                                     MessageIcon icon, MessageButtons buttons) {
  QMessageBox::StandardButtons standard = QMessageBox::Ok;
  QMessageBox::StandardButton first = QMessageBox::Ok;
  QMessageBox::StandardButton escape = QMessageBox::NoButton;
  // first becomes the default button for Enter, and escape is the button Esc presses. YesNo has no
  // escape button.
  switch (buttons) {
    case MessageButtons::Ok: escape = QMessageBox::Ok; break;
    case MessageButtons::OkCancel:
      standard = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MessageButtons::YesNo:
      standard = QMessageBox::Yes | QMessageBox::No;
      first = QMessageBox::Yes;
      break;
    case MessageButtons::YesNoCancel:
      standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      first = QMessageBox::Yes;
      escape = QMessageBox::Cancel;
      break;
  }
  QMessageBox box(IconOf(icon), ToQString(caption), ToDisplayText(text), standard,
                  OwnerWidget(owner));
  box.setDefaultButton(first);
  if (escape != QMessageBox::NoButton) box.setEscapeButton(escape);
  box.exec();
  // clickedButton is the pressed button, or the escape button when Esc closed the box. Any other
  // result falls to the default case.
  switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: break;
  }
  // Closed without a button: the box's way out.
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  // YesNo has no Cancel button, so No stands in for it; the other choices answer Cancel.
  return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

std::optional<std::string> QtToolkit::AskSaveFileName(Window* owner, std::string_view suggestedName,
                                                      std::string_view filter) {
  const QString path = QFileDialog::getSaveFileName(OwnerWidget(owner), QString(),
                                                    ToQString(suggestedName), ToQString(filter));
  // An empty path means the user cancelled the file dialog.
  if (path.isEmpty()) return std::nullopt;
  return FromQString(path);
}

QtWindow& AsQtWindow(Window& window) {
  auto* qtWindow = dynamic_cast<QtWindow*>(&window);
  if (qtWindow == nullptr) throw std::logic_error("not a window of the Qt toolkit");
  return *qtWindow;
}

}  // namespace zeta::toolkit
