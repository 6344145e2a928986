#pragma once
// The headless backend: windows held in memory, and a driver through which tests (and the command
// line) act as the user would: click, type, tick, pick, select and edit grid cells, press keys.
// Modal dialogs, message boxes and save-file questions are answered by a script queued in
// advance; every message box is recorded. Posted messages run when the driver pumps them.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/string_table.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/tab_control.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {

class HeadlessToolkit;

// Fixed screen metrics of a grid without a screen: 1 dialog unit = 1.5 pixels across, 20 pixels
// of header, 17 pixels a row.
class HeadlessGridView : public GridView {
 public:
  HeadlessGridView(const CGridCtrl& grid, std::int32_t widthPixels, std::int32_t rowsPerPage)
      : grid_(grid), width_(widthPixels), rowsPerPage_(rowsPerPage) {}
  std::int32_t ClientWidth() const override { return width_; }
  std::int32_t RowsPerPage() const override { return rowsPerPage_; }
  std::int32_t VerticalScrollBarWidth() const override { return 17; }
  std::int32_t TextWidth(std::string_view text) const override;
  bool EnsureVisible(std::int32_t row) override;
  void Refresh() override { ++refreshes_; }

  void SetClientWidth(std::int32_t width) { width_ = width; }
  void SetRowsPerPage(std::int32_t rows) { rowsPerPage_ = rows; }
  int refreshes() const { return refreshes_; }

 private:
  const CGridCtrl& grid_;
  std::int32_t width_;
  std::int32_t rowsPerPage_;
  int refreshes_ = 0;
};

class HeadlessWindow final : public Window, public NotificationSink {
 public:
  HeadlessWindow(HeadlessToolkit& toolkit, const DialogTemplate& dialog, WindowHandler& handler,
                 const StringTable& strings, bool modal, HeadlessWindow* parent);
  ~HeadlessWindow() override;

  std::string Caption() const override { return caption_; }
  void SetCaption(std::string_view caption) override { caption_ = caption; }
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
  void Show(bool visible) override { shown_ = visible; }
  bool IsShown() const override { return shown_; }
  void Close(std::int32_t result) override;
  void Post(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) override;

  std::intptr_t Notify(const Notification& notification) override;
  void AddSystemMenuItem(std::int32_t itemId, std::string_view text) override {
    systemMenu_.emplace_back(itemId, std::string(text));
  }

  // For the driver and for assertions.
  // The items added to the system menu, in order.
  const std::vector<std::pair<std::int32_t, std::string>>& systemMenuItems() const {
    return systemMenu_;
  }
  bool modal() const { return modal_; }
  std::optional<std::int32_t> closedWith() const { return closedWith_; }
  HeadlessWindow* parent() const { return parent_; }
  // The pages created inside this window's tab controls, in the order they were created.
  const std::vector<HeadlessWindow*>& pages() const { return pages_; }
  // The tab control a page was created in; 0 for a window that is no page.
  std::int32_t hostControlId() const { return hostControlId_; }
  // The shown page inside the tab control tabControlId; null when none is shown.
  HeadlessWindow* ShownPage(std::int32_t tabControlId) const;
  const std::vector<std::string>& ListItems(std::int32_t controlId) const;
  HeadlessGridView& ViewOf(std::int32_t gridId);
  ControlKind KindOf(std::int32_t controlId) const;
  // The radios of the group the control belongs to, in template order.
  std::vector<std::int32_t> RadioGroup(std::int32_t controlId) const;

 private:
  struct Control {
    const ControlTemplate* source = nullptr;
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    std::vector<std::string> items;
    std::int32_t selection = -1;
    std::unique_ptr<CGridCtrl> grid;
    std::unique_ptr<HeadlessGridView> gridView;
    std::unique_ptr<TabControl> tab;
  };

  friend class HeadlessToolkit;
  Control& At(std::int32_t controlId);
  const Control& At(std::int32_t controlId) const;

  HeadlessToolkit& toolkit_;
  std::string caption_;
  std::map<std::int32_t, Control> controls_;
  bool modal_;
  HeadlessWindow* parent_;
  std::int32_t hostControlId_ = 0;
  std::vector<HeadlessWindow*> pages_;
  bool shown_ = false;
  std::optional<std::int32_t> closedWith_;
  std::vector<std::pair<std::int32_t, std::string>> systemMenu_;
};

struct RecordedMessageBox {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  MessageAnswer answer = MessageAnswer::Ok;
};

class HeadlessToolkit final : public Toolkit {
 public:
  // What a script does with a modal dialog; it must close it (click OK or cancel, or Close).
  using ModalScript = std::function<void(HeadlessWindow& dialog)>;

  HeadlessToolkit(const DialogTemplates& templates, const StringTable& strings)
      : templates_(templates), strings_(strings) {}

  std::unique_ptr<Window> CreateModeless(std::int32_t templateId, WindowHandler& handler,
                                         void* parent) override;
  std::unique_ptr<Window> CreatePage(std::int32_t templateId, WindowHandler& handler,
                                     Window& parent, std::int32_t hostControlId,
                                     PageMargins margins) override;
  // Runs the next queued script, which must be for this template; throws std::logic_error when
  // none is queued, when it is for another dialog, or when it leaves the dialog open.
  std::int32_t RunModal(std::int32_t templateId, WindowHandler& handler, Window* parent) override;
  MessageAnswer ShowMessage(Window* owner, std::string_view text, std::string_view caption,
                            MessageIcon icon, MessageButtons buttons) override;
  std::optional<std::string> AskSaveFileName(Window* owner, std::string_view suggestedName,
                                             std::string_view filter) override;

  // Scripts and answers, used in the order queued.
  void ExpectModal(std::int32_t templateId, ModalScript script);
  // Without a queued answer a message box answers with its first button (OK or Yes).
  void AnswerMessageBox(MessageAnswer answer) { messageAnswers_.push_back(answer); }
  // Without a queued answer the save-file question is cancelled.
  void AnswerSaveFileName(std::optional<std::string> path) {
    saveAnswers_.push_back(std::move(path));
  }

  const std::vector<RecordedMessageBox>& messageBoxes() const { return messageBoxes_; }
  const std::vector<std::int32_t>& modalsRun() const { return modalsRun_; }
  std::size_t pendingModalScripts() const { return modalScripts_.size(); }

  // The modeless top-level windows that exist, in the order they were created: how a driver finds
  // the windows of a plug-in it loaded.
  const std::vector<HeadlessWindow*>& topLevelWindows() const { return topLevel_; }
  // The first existing top-level window built from the template; null when there is none.
  HeadlessWindow* FindTopLevel(std::int32_t templateId) const;
  // The shown top-level window built from the template; null when none is shown.
  HeadlessWindow* FindShownTopLevel(std::int32_t templateId) const;
  // Destroys every top-level window as the system does with their parent (each handler's
  // OnDestroy, newest first); the number destroyed. A handler that deletes its window there
  // removes it from the list.
  int DestroyTopLevelWindows();

  // Delivers posted messages, including those posted while delivering; the number delivered.
  int Pump();
  std::size_t pendingMessages() const { return posted_.size(); }

  // Used by HeadlessWindow.
  void Enqueue(HeadlessWindow& window, std::uint32_t message, std::intptr_t wparam,
               std::intptr_t lparam);
  void Forget(HeadlessWindow& window);

 private:
  struct Posted {
    HeadlessWindow* window;
    std::uint32_t message;
    std::intptr_t wparam;
    std::intptr_t lparam;
  };

  const DialogTemplates& templates_;
  const StringTable& strings_;
  std::deque<std::pair<std::int32_t, ModalScript>> modalScripts_;
  std::deque<MessageAnswer> messageAnswers_;
  std::deque<std::optional<std::string>> saveAnswers_;
  std::vector<RecordedMessageBox> messageBoxes_;
  std::vector<std::int32_t> modalsRun_;
  std::deque<Posted> posted_;
  std::vector<HeadlessWindow*> topLevel_;
};

// Acts on headless windows as the user would. Acting on a disabled or hidden control throws
// std::logic_error, as such a control cannot be reached.
namespace driver {

HeadlessWindow& Headless(Window& window);

void Click(Window& window, std::int32_t controlId);
void Type(Window& window, std::int32_t controlId, std::string_view text);
void PickListItem(Window& window, std::int32_t controlId, std::int32_t index);
void SelectTab(Window& window, std::int32_t tabId, std::int32_t index);
void PressKey(Window& window, std::int32_t key);
void CloseBox(Window& window);  // the close box: cancel
// Chooses an item of the window's system menu; throws std::logic_error when it has none of that
// id.
void ChooseSystemMenuItem(Window& window, std::int32_t itemId);
void DestroyWindow(Window& window);  // the system destroys it (with its parent)

void ClickRow(Window& window, std::int32_t gridId, std::int32_t row, std::int32_t column = 0);
void DoubleClickRow(Window& window, std::int32_t gridId, std::int32_t row, std::int32_t column = 0);
void ClickHeader(Window& window, std::int32_t gridId, std::int32_t column);
// Edits a cell as a user does once the row has the focus: the grid's own edit request, then the
// text typed, then the key that ends the edit (kKeyEnter or kKeyEscape). False when the edit was
// refused.
bool EditCell(Window& window, std::int32_t gridId, std::int32_t row, std::int32_t column,
              std::string_view text, std::int32_t endKey = kKeyEnter);
void ResizeColumn(Window& window, std::int32_t gridId, std::int32_t column, std::int32_t width);

}  // namespace driver

}  // namespace zeta::toolkit
