/*
 * Ties a handler to its window: each window registers itself with its handler, and the default OK
 * and cancel close it with 1 or 2.
 */
#include "toolkit/toolkit.h"

#include <stdexcept>

namespace zeta::toolkit {

void WindowHandler::OnOk() { window().Close(kIdOk); }

void WindowHandler::OnCancel() { window().Close(kIdCancel); }

Window& WindowHandler::window() const {
  if (window_ == nullptr) throw std::logic_error("the window handler has no window");
  return *window_;
}

Window::Window(const DialogTemplate& dialog, WindowHandler& handler)
    : template_(dialog), handler_(handler) {
  handler_.window_ = this;
}

Window::~Window() {
  // Clears the link only if no later window has taken this handler over.
  if (handler_.window_ == this) handler_.window_ = nullptr;
}

}  // namespace zeta::toolkit
