#pragma once
// A headless toolkit with the built-in texts and templates, and a parent window with a tab
// control to put pages in.

#include <memory>

#include "platform/string_table.h"
#include "toolkit/headless.h"

namespace zeta::test {

// A top-level window from a template made for the test: one tab control, id 1005.
class TestParent : public toolkit::WindowHandler {};

struct HeadlessFixture {
  static constexpr std::int32_t kParentTemplate = 90001;
  static constexpr std::int32_t kTab = 1005;

  HeadlessFixture() {
    templates.SetOverride({toolkit::DialogTemplate{
        kParentTemplate,
        "parent",
        641,
        380,
        false,
        {toolkit::ControlTemplate{
            kTab, toolkit::ControlKind::TabControl, "", {7, 173, 627, 200}, 0}}}});
    parent = toolkit.CreateModeless(kParentTemplate, parentHandler, nullptr);
  }

  StringTable strings;
  toolkit::DialogTemplates templates;
  toolkit::HeadlessToolkit toolkit{templates, strings};
  TestParent parentHandler;
  std::unique_ptr<toolkit::Window> parent;
  toolkit::Toolkit::PageMargins margins{22, 1, 4, 2};
};

}  // namespace zeta::test
