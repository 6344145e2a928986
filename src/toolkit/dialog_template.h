#pragma once
// Dialog templates: the controls of every window as data (ids, kinds, texts, rectangles in dialog
// units), addressed by the same id in every language. The Russian templates are built in
// (resources/dialogs_ru.inc); a satellite language library can override them like the strings.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zeta::toolkit {

enum class ControlKind : std::int32_t {
  Button,
  CheckBox,
  Radio,  // radios between two group starts (or the ends of the list) form one group
  Label,
  Edit,
  ComboBox,  // drop-down list
  GroupBox,
  TabControl,
  Grid,  // a CGridCtrl
};

// Style flags of a control.
enum ControlStyle : std::uint32_t {
  kStyleNone = 0,
  kStyleDisabled = 1U << 0,
  kStyleHidden = 1U << 1,
  kStyleDefault = 1U << 2,     // the default push button
  kStyleReadOnly = 1U << 3,    // edit
  kStyleMultiLine = 1U << 4,   // edit
  kStyleNumber = 1U << 5,      // edit accepting a signed integer
  kStyleGroupStart = 1U << 6,  // first control of a radio group
};

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The id of a label or frame no code addresses; a template may hold any number of them.
inline constexpr std::int32_t kUnnamedControlId = -1;

struct ControlTemplate {
  std::int32_t id = 0;
  ControlKind kind = ControlKind::Label;
  std::string text;
  Rect rect;  // dialog units
  std::uint32_t style = kStyleNone;
};

struct DialogTemplate {
  std::int32_t id = 0;
  std::string caption;
  std::int32_t width = 0;  // dialog units
  std::int32_t height = 0;
  bool child = false;  // a page placed inside another window (a tab page)
  std::vector<ControlTemplate> controls;

  const ControlTemplate* Find(std::int32_t controlId) const;
};

// The built-in templates (defined in resources/).
std::span<const DialogTemplate> BuiltInDialogs();

class DialogTemplates {
 public:
  // Templates of a satellite library win over the built-in ones with the same id.
  void SetOverride(std::vector<DialogTemplate> templates) { override_ = std::move(templates); }
  // The template of an id; throws std::out_of_range naming the id when none exists.
  const DialogTemplate& Get(std::int32_t dialogId) const;

 private:
  std::vector<DialogTemplate> override_;
};

}  // namespace zeta::toolkit
