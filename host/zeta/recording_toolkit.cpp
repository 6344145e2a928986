/*
 * Passes each toolkit call on to the inner toolkit while recording created windows and shown
 * message texts. It can also substitute armed answers for one modal dialog and one save-file
 * question. The lookups scan windows_ in creation order, so the first match wins. Entries hold
 * non-owning pointers and nothing removes them here, so a record outlives its window.
 */
#include "recording_toolkit.h"

#include <utility>

#include "toolkit/headless.h"

namespace zeta::cli {

std::unique_ptr<toolkit::Window> RecordingToolkit::CreateModeless(std::int32_t templateId,
                                                                  toolkit::WindowHandler& handler,
                                                                  void* parent) {
  std::unique_ptr<toolkit::Window> window = inner_->CreateModeless(templateId, handler, parent);
  // Modeless windows are recorded with a null parent and control 0, whatever parent was passed.
  // That null parent is how TopLevel tells them apart from pages.
  windows_.push_back({templateId, 0, window.get(), nullptr});
  return window;
}

std::unique_ptr<toolkit::Window> RecordingToolkit::CreatePage(std::int32_t templateId,
                                                              toolkit::WindowHandler& handler,
                                                              toolkit::Window& parent,
                                                              std::int32_t hostControlId,
                                                              PageMargins margins) {
  std::unique_ptr<toolkit::Window> window =
      inner_->CreatePage(templateId, handler, parent, hostControlId, margins);
  // The parent and host control are both recorded, because PagesOf matches on both.
  windows_.push_back({templateId, hostControlId, window.get(), &parent});
  return window;
}

std::int32_t RecordingToolkit::RunModal(std::int32_t templateId, toolkit::WindowHandler& handler,
                                        toolkit::Window* parent) {
  // An armed script applies when its template matches or when it was armed with kAnyTemplate. It
  // is used once: it is moved out and reset, so a second modal dialog gets no script.
  if (armedModal_ && (armedModal_->first == templateId || armedModal_->first == kAnyTemplate)) {
    // With an inner toolkit that is not headless, the armed script is left in place unused.
    if (auto* headless = dynamic_cast<toolkit::HeadlessToolkit*>(inner_.get())) {
      ModalScript script = std::move(armedModal_->second);
      armedModal_.reset();
      ++armedUsed_;
      // The script and template id are copied into the callback because ExpectModal runs it later,
      // when the dialog opens.
      headless->ExpectModal(templateId, [script, templateId](toolkit::HeadlessWindow& dialog) {
        script(dialog, templateId);
      });
    }
  }
  return inner_->RunModal(templateId, handler, parent);
}

toolkit::MessageAnswer RecordingToolkit::ShowMessage(toolkit::Window* owner, std::string_view text,
                                                     std::string_view caption,
                                                     toolkit::MessageIcon icon,
                                                     toolkit::MessageButtons buttons) {
  // Only the text and icon are kept, and the caption is passed on but not recorded.
  messages_.push_back({std::string(text), icon});
  return inner_->ShowMessage(owner, text, caption, icon, buttons);
}

std::optional<std::string> RecordingToolkit::AskSaveFileName(toolkit::Window* owner,
                                                             std::string_view suggestedName,
                                                             std::string_view filter) {
  // An armed path answers one question without asking the inner toolkit, then is cleared.
  if (armedSave_) {
    std::optional<std::string> answer = std::move(armedSave_);
    armedSave_.reset();
    ++armedUsed_;
    return answer;
  }
  return inner_->AskSaveFileName(owner, suggestedName, filter);
}

void RecordingToolkit::ArmModal(std::int32_t templateId, ModalScript script) {
  armedModal_.emplace(templateId, std::move(script));
}

void RecordingToolkit::ArmSaveAnswer(std::string path) { armedSave_ = std::move(path); }

void RecordingToolkit::Disarm() {
  armedModal_.reset();
  armedSave_.reset();
  // Disarm also restarts the count of used answers.
  armedUsed_ = 0;
}

toolkit::Window* RecordingToolkit::TopLevel(std::int32_t templateId) const {
  for (const CreatedWindow& created : windows_) {
    if (created.parent == nullptr && created.templateId == templateId) return created.window;
  }
  return nullptr;
}

std::vector<CreatedWindow> RecordingToolkit::PagesOf(const toolkit::Window& parent,
                                                     std::int32_t hostControlId) const {
  std::vector<CreatedWindow> pages;
  for (const CreatedWindow& created : windows_) {
    if (created.parent == &parent && created.hostControlId == hostControlId) {
      pages.push_back(created);
    }
  }
  return pages;
}

toolkit::Window* RecordingToolkit::Page(std::int32_t templateId) const {
  for (const CreatedWindow& created : windows_) {
    // This returns the first page of the template under any parent.
    if (created.parent != nullptr && created.templateId == templateId) return created.window;
  }
  return nullptr;
}

// The list is returned and left empty, so each message is taken only once.
std::vector<ShownMessage> RecordingToolkit::TakeMessages() { return std::exchange(messages_, {}); }

}  // namespace zeta::cli
