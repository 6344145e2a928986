#pragma once
// The toolkit the standalone host hands to the plug-in: it passes every call on to the real one
// (headless or Qt) and remembers the windows the plug-in creates, by template, parent control and
// order, so that the host can find the plug-in's pages afterwards the way a user finds them on the
// screen. Message boxes are passed on and their texts kept, so that the command line can print
// what a user would have seen.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/toolkit.h"

namespace zeta::cli {

struct CreatedWindow {
  std::int32_t templateId = 0;
  std::int32_t hostControlId = 0;  // 0 for a top-level window
  toolkit::Window* window = nullptr;
  toolkit::Window* parent = nullptr;
};

struct ShownMessage {
  std::string text;
  toolkit::MessageIcon icon = toolkit::MessageIcon::None;
};

class RecordingToolkit final : public toolkit::Toolkit {
 public:
  explicit RecordingToolkit(std::unique_ptr<toolkit::Toolkit> inner) : inner_(std::move(inner)) {}

  std::unique_ptr<toolkit::Window> CreateModeless(std::int32_t templateId,
                                                  toolkit::WindowHandler& handler,
                                                  void* parent) override;
  std::unique_ptr<toolkit::Window> CreatePage(std::int32_t templateId,
                                              toolkit::WindowHandler& handler,
                                              toolkit::Window& parent, std::int32_t hostControlId,
                                              PageMargins margins) override;
  std::int32_t RunModal(std::int32_t templateId, toolkit::WindowHandler& handler,
                        toolkit::Window* parent) override;
  toolkit::MessageAnswer ShowMessage(toolkit::Window* owner, std::string_view text,
                                     std::string_view caption, toolkit::MessageIcon icon,
                                     toolkit::MessageButtons buttons) override;
  std::optional<std::string> AskSaveFileName(toolkit::Window* owner, std::string_view suggestedName,
                                             std::string_view filter) override;

  const StringTable& strings() const override { return inner_->strings(); }

  toolkit::Toolkit& inner() { return *inner_; }

  // The first top-level window of the template, or null.
  toolkit::Window* TopLevel(std::int32_t templateId) const;
  // The pages placed in control hostControlId of parent, in the order they were created.
  std::vector<CreatedWindow> PagesOf(const toolkit::Window& parent,
                                     std::int32_t hostControlId) const;
  // The first page of the template anywhere, or null.
  toolkit::Window* Page(std::int32_t templateId) const;

  // Message boxes shown since the last call; the list is emptied.
  std::vector<ShownMessage> TakeMessages();

  // The host's answers to a dialog it expects the plug-in may open: when the plug-in runs a modal
  // dialog of the template (kAnyTemplate: whichever comes first), the script is handed to the
  // headless toolkit just before (and runs there, given the template id); when it asks where to
  // save a file, the path is the answer. Whatever the plug-in did not ask for is dropped by
  // Disarm, so that no stale answer is left for a later dialog.
  static constexpr std::int32_t kAnyTemplate = 0;
  using ModalScript = std::function<void(toolkit::Window& dialog, std::int32_t templateId)>;
  void ArmModal(std::int32_t templateId, ModalScript script);
  void ArmSaveAnswer(std::string path);
  void Disarm();
  // How many armed answers the plug-in used since they were armed.
  int armedUsed() const { return armedUsed_; }

 private:
  std::unique_ptr<toolkit::Toolkit> inner_;
  std::vector<CreatedWindow> windows_;
  std::vector<ShownMessage> messages_;
  std::optional<std::pair<std::int32_t, ModalScript>> armedModal_;
  std::optional<std::string> armedSave_;
  int armedUsed_ = 0;
};

}  // namespace zeta::cli
