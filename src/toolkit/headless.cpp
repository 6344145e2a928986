/*
 * Implements the headless backend, in which windows, their controls and the user's actions exist
 * only in memory. HeadlessWindow builds one Control entry per template control, and grid and tab
 * controls get real CGridCtrl and TabControl objects. HeadlessToolkit creates windows and
 * registers them in topLevel_ or in their host's pages_. It runs modal dialogs and answers message
 * boxes and save-file questions from queues filled beforehand, and it holds posted messages until
 * Pump. Every window's destructor unregisters it and drops its queued messages. The driver
 * functions check that a control can be reached, change its state as the user would and then call
 * the handler.
 */
#include "toolkit/headless.h"

#include <algorithm>
#include <stdexcept>

#include "platform/format.h"

namespace zeta::toolkit {
namespace {

// Pixels of a length in dialog units across and down (an 8-point dialog font).
std::int32_t DluToPixelsX(std::int32_t dlu) { return dlu * 3 / 2; }
// Integer division truncates: 100 dialog units give 150 pixels across and 162 pixels down, since
// 1300 / 8 is 162.5.
std::int32_t DluToPixelsY(std::int32_t dlu) { return dlu * 13 / 8; }

// Together with kRowPixels, these fix the rows per page that the constructor gives each grid's
// view.
constexpr std::int32_t kHeaderPixels = 20;
constexpr std::int32_t kRowPixels = 17;

// Returns the exception rather than throwing it, so callers write "throw Unreachable(...)"; the
// message names both the control id and the dialog id.
std::logic_error Unreachable(const HeadlessWindow& window, std::int32_t controlId,
                             const char* why) {
  return std::logic_error(
      Format("control %d of dialog %d is %s", controlId, window.dialogTemplate().id, why));
}

}  // namespace

// Counts UTF-8 code points by skipping continuation bytes (top bits 10) and gives each one 7
// pixels, so "Größe" (7 bytes, 5 characters) measures 35 pixels.
std::int32_t HeadlessGridView::TextWidth(std::string_view text) const {
  std::int32_t characters = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++characters;
  }
  return characters * 7;
}

// No scrolling is simulated: every existing row counts as reachable, and the row count is read
// from the grid at call time.
bool HeadlessGridView::EnsureVisible(std::int32_t row) {
  return row >= 0 && row < grid_.RowCount();
}

HeadlessWindow::HeadlessWindow(HeadlessToolkit& toolkit, const DialogTemplate& dialog,
                               WindowHandler& handler, const StringTable& strings, bool modal,
                               HeadlessWindow* parent)
    : Window(dialog, handler),
      toolkit_(toolkit),
      caption_(dialog.caption),
      modal_(modal),
      parent_(parent) {
  // Entries are keyed by id, so a template id that appears twice shares one entry, and the later
  // template's values replace the earlier one's.
  for (const ControlTemplate& source : dialog.controls) {
    Control& control = controls_[source.id];
    control.source = &source;
    control.text = source.text;
    control.enabled = (source.style & kStyleDisabled) == 0;
    control.visible = (source.style & kStyleHidden) == 0;
    if (source.kind == ControlKind::Grid) {
      control.grid = std::make_unique<CGridCtrl>(source.id, *this, strings);
      // A grid 100 units high has 162 - 20 = 142 pixels for rows, which gives 142 / 17 = 8 rows;
      // std::max turns the -1 of a zero-height grid into 0.
      const std::int32_t rows =
          std::max(0, (DluToPixelsY(source.rect.height) - kHeaderPixels) / kRowPixels);
      control.gridView =
          std::make_unique<HeadlessGridView>(*control.grid, DluToPixelsX(source.rect.width), rows);
      // The view holds a reference to the grid, so the grid has to be created first. Members are
      // destroyed in reverse order, which removes the view before the grid.
      control.grid->AttachView(control.gridView.get());
    } else if (source.kind == ControlKind::TabControl) {
      control.tab = std::make_unique<TabControl>(source.id, *this);
    }
  }
}

// Pages lose their parent pointer so that their own destructors don't touch this window. Forget
// removes queued messages and the top-level entry, so Pump never delivers to a destroyed window.
HeadlessWindow::~HeadlessWindow() {
  for (HeadlessWindow* page : pages_) page->parent_ = nullptr;
  if (parent_ != nullptr) std::erase(parent_->pages_, this);
  toolkit_.Forget(*this);
}

// Pages are searched in creation order, so the first shown page of that tab control wins.
HeadlessWindow* HeadlessWindow::ShownPage(std::int32_t tabControlId) const {
  for (HeadlessWindow* page : pages_) {
    if (page->hostControlId_ == tabControlId && page->IsShown()) return page;
  }
  return nullptr;
}

// Every control accessor goes through At, so an unknown id throws std::out_of_range in all of
// them.
HeadlessWindow::Control& HeadlessWindow::At(std::int32_t controlId) {
  const auto it = controls_.find(controlId);
  if (it == controls_.end()) {
    throw std::out_of_range(Format("dialog %d has no control %d", dialogTemplate().id, controlId));
  }
  return it->second;
}

// Reuses the non-const lookup; At itself changes nothing.
const HeadlessWindow::Control& HeadlessWindow::At(std::int32_t controlId) const {
  return const_cast<HeadlessWindow*>(this)->At(controlId);
}

std::string HeadlessWindow::Text(std::int32_t controlId) const { return At(controlId).text; }
void HeadlessWindow::SetText(std::int32_t controlId, std::string_view text) {
  At(controlId).text = text;
}
bool HeadlessWindow::IsChecked(std::int32_t controlId) const { return At(controlId).checked; }
void HeadlessWindow::SetChecked(std::int32_t controlId, bool checked) {
  At(controlId).checked = checked;
}
bool HeadlessWindow::IsEnabled(std::int32_t controlId) const { return At(controlId).enabled; }
void HeadlessWindow::Enable(std::int32_t controlId, bool enabled) {
  At(controlId).enabled = enabled;
}
bool HeadlessWindow::IsControlVisible(std::int32_t controlId) const {
  return At(controlId).visible;
}
void HeadlessWindow::ShowControl(std::int32_t controlId, bool visible) {
  At(controlId).visible = visible;
}

void HeadlessWindow::ClearList(std::int32_t controlId) {
  Control& control = At(controlId);
  control.items.clear();
  // The old index would point past the now-empty items, so the selection goes back to -1.
  control.selection = -1;
}

void HeadlessWindow::AddListItem(std::int32_t controlId, std::string_view text) {
  At(controlId).items.emplace_back(text);
}

std::int32_t HeadlessWindow::ListSelection(std::int32_t controlId) const {
  return At(controlId).selection;
}

// An index out of range, including -1, clears the selection instead of throwing: with 3 items,
// index 3 gives -1.
void HeadlessWindow::SetListSelection(std::int32_t controlId, std::int32_t index) {
  Control& control = At(controlId);
  const bool valid = index >= 0 && static_cast<std::size_t>(index) < control.items.size();
  control.selection = valid ? index : -1;
}

const std::vector<std::string>& HeadlessWindow::ListItems(std::int32_t controlId) const {
  return At(controlId).items;
}

CGridCtrl& HeadlessWindow::Grid(std::int32_t controlId) {
  Control& control = At(controlId);
  // Only controls of kind Grid got a CGridCtrl in the constructor.
  if (!control.grid) throw std::out_of_range(Format("control %d is not a grid", controlId));
  return *control.grid;
}

HeadlessGridView& HeadlessWindow::ViewOf(std::int32_t gridId) {
  // Called only for its check: a control that is not a grid throws here, before its empty gridView
  // would be dereferenced.
  Grid(gridId);
  return *At(gridId).gridView;
}

TabControl& HeadlessWindow::Tab(std::int32_t controlId) {
  Control& control = At(controlId);
  if (!control.tab) throw std::out_of_range(Format("control %d is not a tab control", controlId));
  return *control.tab;
}

ControlKind HeadlessWindow::KindOf(std::int32_t controlId) const {
  return At(controlId).source->kind;
}

std::vector<std::int32_t> HeadlessWindow::RadioGroup(std::int32_t controlId) const {
  // The group runs from the nearest group start at or before the control to the next one.
  const auto& list = dialogTemplate().controls;
  const auto self = std::find_if(list.begin(), list.end(),
                                 [&](const ControlTemplate& c) { return c.id == controlId; });
  if (self == list.end()) return {};
  // For example, with A (group start, radio), B (radio), C (check box) and D (group start, radio),
  // asking for B walks back to A and collects A and B. Without any group start, the walk stops at
  // the first control.
  auto first = self;
  while (first != list.begin() && (first->style & kStyleGroupStart) == 0) --first;
  std::vector<std::int32_t> group;
  for (auto it = first; it != list.end(); ++it) {
    // The first element may itself be a group start, so only a later one ends the group. Controls
    // other than radios inside the group are skipped.
    if (it != first && (it->style & kStyleGroupStart) != 0) break;
    if (it->kind == ControlKind::Radio) group.push_back(it->id);
  }
  return group;
}

// Closing only records the result and hides the window; it is not destroyed. RunModal reads
// closedWith_ afterwards.
void HeadlessWindow::Close(std::int32_t result) {
  closedWith_ = result;
  shown_ = false;
}

// Nothing is delivered here; the handler sees the message only on HeadlessToolkit::Pump.
void HeadlessWindow::Post(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
  toolkit_.Enqueue(*this, message, wparam, lparam);
}

std::intptr_t HeadlessWindow::Notify(const Notification& notification) {
  return handler().OnNotify(notification);
}

std::unique_ptr<Window> HeadlessToolkit::CreateModeless(std::int32_t templateId,
                                                        WindowHandler& handler, void* parent) {
  (void)parent;  // a host window has no in-memory counterpart
  // The window starts hidden. It is registered before OnInit, so the handler can already find it
  // through FindTopLevel.
  auto window = std::make_unique<HeadlessWindow>(*this, templates_.Get(templateId), handler,
                                                 strings_, false, nullptr);
  topLevel_.push_back(window.get());
  handler.OnInit();
  return window;
}

std::unique_ptr<Window> HeadlessToolkit::CreatePage(std::int32_t templateId, WindowHandler& handler,
                                                    Window& parent, std::int32_t hostControlId,
                                                    PageMargins margins) {
  (void)margins;
  // Throws std::logic_error when the parent is not a headless window. The next line throws
  // std::out_of_range when hostControlId is not a tab control, before any page exists.
  HeadlessWindow& host = driver::Headless(parent);
  host.Tab(hostControlId);  // the page must go into an existing tab control
  auto window = std::make_unique<HeadlessWindow>(*this, templates_.Get(templateId), handler,
                                                 strings_, false, &host);
  window->hostControlId_ = hostControlId;
  host.pages_.push_back(window.get());
  handler.OnInit();
  return window;
}

std::int32_t HeadlessToolkit::RunModal(std::int32_t templateId, WindowHandler& handler,
                                       Window* parent) {
  // The template is recorded before any check, so a modal that then throws still appears in
  // modalsRun().
  modalsRun_.push_back(templateId);
  if (modalScripts_.empty()) {
    throw std::logic_error(Format("modal dialog %d opened without a script", templateId));
  }
  auto [expected, script] = std::move(modalScripts_.front());
  // The script is taken off the queue before its template is compared, so a mismatch uses it up.
  modalScripts_.pop_front();
  if (expected != templateId) {
    throw std::logic_error(
        Format("modal dialog %d opened where the script expects dialog %d", templateId, expected));
  }
  HeadlessWindow* owner = parent != nullptr ? &driver::Headless(*parent) : nullptr;
  // The dialog is a local, not added to topLevel_. Its destructor runs Forget on return or
  // unwinding, so messages it posted are dropped.
  HeadlessWindow dialog(*this, templates_.Get(templateId), handler, strings_, true, owner);
  handler.OnInit();
  dialog.Show(true);
  script(dialog);
  // A script that returns without Close, OK or cancel leaves closedWith_ empty.
  if (!dialog.closedWith()) {
    throw std::logic_error(Format("the script left modal dialog %d open", templateId));
  }
  return *dialog.closedWith();
}

MessageAnswer HeadlessToolkit::ShowMessage(Window* owner, std::string_view text,
                                           std::string_view caption, MessageIcon icon,
                                           MessageButtons buttons) {
  (void)owner;
  // A queued answer overrides this default even if it is not one of the box's buttons.
  MessageAnswer answer = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                             ? MessageAnswer::Yes
                             : MessageAnswer::Ok;
  if (!messageAnswers_.empty()) {
    answer = messageAnswers_.front();
    messageAnswers_.pop_front();
  }
  // The box is recorded with the answer it actually returned.
  messageBoxes_.push_back(
      RecordedMessageBox{std::string(text), std::string(caption), icon, buttons, answer});
  return answer;
}

std::optional<std::string> HeadlessToolkit::AskSaveFileName(Window* owner,
                                                            std::string_view suggestedName,
                                                            std::string_view filter) {
  (void)owner;
  (void)suggestedName;
  (void)filter;
  // An empty queue and a queued std::nullopt both mean the user cancelled.
  if (saveAnswers_.empty()) return std::nullopt;
  auto answer = std::move(saveAnswers_.front());
  saveAnswers_.pop_front();
  return answer;
}

void HeadlessToolkit::ExpectModal(std::int32_t templateId, ModalScript script) {
  modalScripts_.emplace_back(templateId, std::move(script));
}

int HeadlessToolkit::Pump() {
  int delivered = 0;
  while (!posted_.empty()) {
    // Copied before pop_front, because the handler may post more, and those messages join the same
    // loop. A handler that posts on every delivery keeps Pump running.
    const Posted next = posted_.front();
    posted_.pop_front();
    next.window->handler().OnPosted(next.message, next.wparam, next.lparam);
    ++delivered;
  }
  return delivered;
}

void HeadlessToolkit::Enqueue(HeadlessWindow& window, std::uint32_t message, std::intptr_t wparam,
                              std::intptr_t lparam) {
  posted_.push_back(Posted{&window, message, wparam, lparam});
}

void HeadlessToolkit::Forget(HeadlessWindow& window) {
  // Called from every window's destructor, modal ones included, which are absent from topLevel_ so
  // that erase finds nothing.
  std::erase_if(posted_, [&](const Posted& p) { return p.window == &window; });
  std::erase(topLevel_, &window);
}

HeadlessWindow* HeadlessToolkit::FindTopLevel(std::int32_t templateId) const {
  for (HeadlessWindow* window : topLevel_) {
    if (window->dialogTemplate().id == templateId) return window;
  }
  return nullptr;
}

HeadlessWindow* HeadlessToolkit::FindShownTopLevel(std::int32_t templateId) const {
  for (HeadlessWindow* window : topLevel_) {
    if (window->dialogTemplate().id == templateId && window->IsShown()) return window;
  }
  return nullptr;
}

int HeadlessToolkit::DestroyTopLevelWindows() {
  int destroyed = 0;
  // A handler may delete its window (and so leave the list) or open others: take one at a time.
  std::vector<HeadlessWindow*> done;
  for (;;) {
    HeadlessWindow* next = nullptr;
    for (auto it = topLevel_.rbegin(); it != topLevel_.rend(); ++it) {
      if (std::find(done.begin(), done.end(), *it) == done.end()) {
        next = *it;
        break;
      }
    }
    if (next == nullptr) break;
    done.push_back(next);
    driver::DestroyWindow(*next);
    ++destroyed;
  }
  return destroyed;
}

namespace driver {

HeadlessWindow& Headless(Window& window) {
  // The driver works only on HeadlessWindow; any other Window throws std::logic_error.
  auto* headless = dynamic_cast<HeadlessWindow*>(&window);
  if (headless == nullptr) throw std::logic_error("not a headless window");
  return *headless;
}

namespace {

HeadlessWindow& Reachable(Window& window, std::int32_t controlId) {
  HeadlessWindow& headless = Headless(window);
  // An unknown id throws std::out_of_range through At before either check; a control that is
  // disabled and hidden is reported as disabled.
  if (!headless.IsEnabled(controlId)) throw Unreachable(headless, controlId, "disabled");
  if (!headless.IsControlVisible(controlId)) throw Unreachable(headless, controlId, "hidden");
  return headless;
}

}  // namespace

void Click(Window& window, std::int32_t controlId) {
  HeadlessWindow& headless = Reachable(window, controlId);
  switch (headless.KindOf(controlId)) {
    case ControlKind::CheckBox:
      headless.SetChecked(controlId, !headless.IsChecked(controlId));
      break;
    case ControlKind::Radio:
      for (std::int32_t radio : headless.RadioGroup(controlId)) {
        headless.SetChecked(radio, radio == controlId);
      }
      break;
    case ControlKind::Button:
      // OK and Cancel go only to OnOk and OnCancel, with no OnCommand; other buttons fall through
      // to OnCommand with Clicked.
      if (controlId == kIdOk) return headless.handler().OnOk();
      if (controlId == kIdCancel) return headless.handler().OnCancel();
      break;
    default: throw Unreachable(headless, controlId, "not clickable");
  }
  headless.handler().OnCommand(controlId, CommandCode::Clicked);
}

void Type(Window& window, std::int32_t controlId, std::string_view text) {
  HeadlessWindow& headless = Reachable(window, controlId);
  if (headless.KindOf(controlId) != ControlKind::Edit) {
    throw Unreachable(headless, controlId, "not an edit");
  }
  const ControlTemplate* source = headless.dialogTemplate().Find(controlId);
  // The template entry exists, because KindOf above already found the control.
  if ((source->style & kStyleReadOnly) != 0) throw Unreachable(headless, controlId, "read-only");
  // The whole text is replaced, then one Changed notification follows.
  headless.SetText(controlId, text);
  headless.handler().OnCommand(controlId, CommandCode::Changed);
}

void PickListItem(Window& window, std::int32_t controlId, std::int32_t index) {
  HeadlessWindow& headless = Reachable(window, controlId);
  const auto count = headless.ListItems(controlId).size();
  // Unlike SetListSelection, the driver refuses an index out of range, since a user cannot pick a
  // missing item.
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    throw std::out_of_range(Format("list %d has no item %d", controlId, index));
  }
  headless.SetListSelection(controlId, index);
  headless.handler().OnCommand(controlId, CommandCode::SelChange);
}

void SelectTab(Window& window, std::int32_t tabId, std::int32_t index) {
  Reachable(window, tabId).Tab(tabId).OnUserSelect(index);
}

void PressKey(Window& window, std::int32_t key) {
  HeadlessWindow& headless = Headless(window);
  // A true answer from OnKeyDown consumes the key. Otherwise Enter acts as OK and Escape as
  // cancel, and any other key does nothing.
  if (headless.handler().OnKeyDown(key)) return;
  if (key == kKeyEnter) headless.handler().OnOk();
  if (key == kKeyEscape) headless.handler().OnCancel();
}

void CloseBox(Window& window) { Headless(window).handler().OnCancel(); }

void DestroyWindow(Window& window) { Headless(window).handler().OnDestroy(); }

void ChooseSystemMenuItem(Window& window, std::int32_t itemId) {
  HeadlessWindow& headless = Headless(window);
  const auto& items = headless.systemMenuItems();
  // Items are matched by id only; their text is not checked.
  const bool present = std::any_of(items.begin(), items.end(),
                                   [itemId](const auto& item) { return item.first == itemId; });
  if (!present) {
    throw std::logic_error(
        Format("dialog %d has no system menu item %d", window.dialogTemplate().id, itemId));
  }
  headless.handler().OnSystemCommand(itemId);
}

void ClickRow(Window& window, std::int32_t gridId, std::int32_t row, std::int32_t column) {
  // Only the grid control is checked for reach; row and column go to the grid as already
  // hit-tested values, and -1 stands for none.
  Reachable(window, gridId).Grid(gridId).OnClick(row, column);
}

void DoubleClickRow(Window& window, std::int32_t gridId, std::int32_t row, std::int32_t column) {
  Reachable(window, gridId).Grid(gridId).OnDoubleClick(row, column);
}

void ClickHeader(Window& window, std::int32_t gridId, std::int32_t column) {
  Reachable(window, gridId).Grid(gridId).OnHeaderClick(column);
}

bool EditCell(Window& window, std::int32_t gridId, std::int32_t row, std::int32_t column,
              std::string_view text, std::int32_t endKey) {
  CGridCtrl& grid = Reachable(window, gridId).Grid(gridId);
  // When the edit is refused, no text or end key is sent.
  if (grid.BeginEdit(row, column) == nullptr) return false;
  grid.OnEditText(text);
  grid.OnEditKey(endKey);
  return true;
}

void ResizeColumn(Window& window, std::int32_t gridId, std::int32_t column, std::int32_t width) {
  CGridCtrl& grid = Reachable(window, gridId).Grid(gridId);
  // A refused resize ends quietly: OnEndResize is not called and the caller is not told.
  if (grid.OnBeginResize(column)) grid.OnEndResize(column, width);
}

}  // namespace driver

}  // namespace zeta::toolkit
