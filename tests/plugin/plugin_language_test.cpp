// The language of the plug-in's windows and texts: Russian built in, a satellite library named
// after the module and the language's abbreviation for any other language; and the English
// satellite's tables against the Russian ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "english_tables.h"
#include "loaded_plugin.h"
#include "platform/format.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "toolkit/tab_control.h"

namespace zeta::test {
namespace {

using toolkit::ControlKind;
using toolkit::DialogTemplate;

// The English satellite's tables are read on the first call and kept in a function-local static
// for the rest of the process, so every later call returns the same object without reading again.
const EnglishTables& English() {
  static const EnglishTables tables = ReadEnglishTables();
  return tables;
}

// Linear search of the built-in Russian templates by id; it returns nullptr when no template has
// that id, and the template comparison test asserts on that null.
const DialogTemplate* RussianDialog(std::int32_t id) {
  for (const DialogTemplate& dialog : toolkit::BuiltInDialogs()) {
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}

// The texts a user sees of the plug-in after the menu command: the menu path, the main window's
// caption, its buttons and the captions of its tabs.
struct SeenTexts {
  std::string menuPath;
  std::string caption;
  std::vector<std::string> buttons;
  std::vector<std::string> tabs;
  bool operator==(const SeenTexts&) const = default;
};

// Builds the texts the user should see straight from the tables, without the plug-in. English
// texts come from the satellite's map through at(), which throws on an id it lacks, and Russian
// ones from the built-in string table. The caption is formatted with a fixed argument, so equality
// with Seen holds only if the plug-in formats its caption with the same one.
SeenTexts Expected(bool english) {
  auto text = [english](std::int32_t id) {
    return english ? English().strings.at(id) : StringTable().Load(id);
  };
  SeenTexts seen;
  seen.menuPath = text(ids::kMenuItemPath);
  seen.caption = Format(text(ids::kMainCaption), "1.1.0.15");
  const DialogTemplate* dialog =
      english ? English().Dialog(ids::kDlgMain) : RussianDialog(ids::kDlgMain);
  // Buttons are collected in template order, the same order Seen walks the shown window's
  // template, so the two vectors compare element by element.
  for (const auto& control : dialog->controls) {
    if (control.kind == ControlKind::Button) seen.buttons.push_back(control.text);
  }
  // The eight tab ids are listed in the order the input and result tab controls show them. Seen
  // appends both controls' captions in that order, so reordering these ids breaks the equality
  // even when every caption is correct.
  for (std::int32_t id :
       {ids::kTabChromatograms, ids::kTabMixtures, ids::kTabChromatogramInfo, ids::kTabMixtureInfo,
        ids::kTabConcentrations, ids::kTabCalibrations, ids::kTabPhysProps, ids::kTabMessages}) {
    seen.tabs.push_back(text(id));
  }
  return seen;
}

// Reads what the plug-in actually shows after the menu command: the path of the first registered
// menu item (at(0) throws if none was registered), the shown main window's caption, each button's
// live text looked up by control id, and the captions of both tab controls.
SeenTexts Seen(LoadedPlugin& plugin) {
  SeenTexts seen;
  seen.menuPath = plugin.host().menuItems().at(0).menuPath;
  toolkit::HeadlessWindow* main = plugin.toolkit().FindShownTopLevel(ids::kDlgMain);
  // Throwing turns a main window that was never shown into a test error instead of a null
  // dereference.
  if (main == nullptr) throw std::logic_error("the main window is not shown");
  seen.caption = main->Caption();
  for (const auto& control : main->dialogTemplate().controls) {
    if (control.kind == ControlKind::Button) seen.buttons.push_back(main->Text(control.id));
  }
  for (std::int32_t tab : {ids::kMainInputTabs, ids::kMainResultTabs}) {
    const toolkit::TabControl& control = main->Tab(tab);
    for (std::int32_t i = 0; i < control.Count(); ++i) seen.tabs.push_back(control.Caption(i));
  }
  return seen;
}

// Whether the satellite placed beside the plug-in is loaded in the process now.
bool SatelliteLoaded(const LoadedPlugin& plugin) {
  // The satellite is recognised by the file name of ZETA_SATELLITE_PATH joined to the plug-in's
  // folder, because the test places the satellite beside the plug-in under that name.
  return LoadedLibrary::IsLoaded(
      PathToUtf8(plugin.pluginFolder() / std::filesystem::path(ZETA_SATELLITE_PATH).filename()));
}

TEST(PluginLanguage, TheLanguageChoosesTheResourceSource) {
  English();  // read (and released) before any plug-in loads it
  struct Case {
    const char* name;
    std::optional<std::uint16_t> language;
    bool withSatellite;
    bool english;
  };
  // Only 1033 with the satellite present expects English. Russian and a host without a language
  // use the built-in texts, English falls back to them when the file is absent, and 1031 looks for
  // a satellite of its own abbreviation, which is not there.
  const Case cases[] = {
      {"Russian, satellite present", 1049, true, false},
      {"English with the satellite", 1033, true, true},
      {"English without the satellite", 1033, false, false},
      {"German: no satellite of its name", 1031, true, false},
      {"host without a language", std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh plug-in is built for each case so one case's loaded satellite cannot carry into the
    // next; the check after Close confirms it was unloaded.
    LoadedPlugin plugin({c.language, c.withSatellite});
    ASSERT_EQ(plugin.Load(), 0);
    // The satellite decision is checked right after Load, before the modules-loaded event, so the
    // library has to be chosen at load time.
    EXPECT_EQ(SatelliteLoaded(plugin), c.english);
    // The menu command is registered on this event (the state test sees it set only after the
    // event), so MenuCommand depends on it having fired first.
    plugin.host().FireEvent(ZETA_EVENT_MODULES_LOADED);
    ASSERT_TRUE(plugin.MenuCommand());
    EXPECT_EQ(Seen(plugin), Expected(c.english));
    plugin.Close();
    EXPECT_FALSE(SatelliteLoaded(plugin));
  }
}

// Each English template must match the Russian template of its id in size, child flag, control
// count, ids, kinds, rectangles and styles; only the texts may differ. Duplicate English ids are
// reported, and the final loop requires an English template for every Russian one.
TEST(EnglishSatellite, EveryTemplateMatchesItsRussianOneInAllButTheTexts) {
  std::set<std::int32_t> englishIds;
  for (const DialogTemplate& english : English().dialogs) {
    SCOPED_TRACE(english.id);
    EXPECT_TRUE(englishIds.insert(english.id).second) << "template given twice";
    const DialogTemplate* russian = RussianDialog(english.id);
    ASSERT_NE(russian, nullptr) << "no Russian template of this id";
    EXPECT_EQ(english.width, russian->width);
    EXPECT_EQ(english.height, russian->height);
    EXPECT_EQ(english.child, russian->child);
    EXPECT_EQ(english.caption.empty(), russian->caption.empty());
    // A caption present in Russian has to be translated, so an English caption equal to it fails.
    if (!russian->caption.empty()) {
      EXPECT_NE(english.caption, russian->caption);
    }
    // ASSERT ends this template's iteration before the loop would index past the shorter control
    // list.
    ASSERT_EQ(english.controls.size(), russian->controls.size());
    for (std::size_t i = 0; i < english.controls.size(); ++i) {
      const auto& e = english.controls[i];
      const auto& r = russian->controls[i];
      SCOPED_TRACE(r.id);
      EXPECT_EQ(e.id, r.id);
      EXPECT_EQ(e.kind, r.kind);
      EXPECT_EQ(e.rect.x, r.rect.x);
      EXPECT_EQ(e.rect.y, r.rect.y);
      EXPECT_EQ(e.rect.width, r.rect.width);
      EXPECT_EQ(e.rect.height, r.rect.height);
      EXPECT_EQ(e.style, r.style);
      EXPECT_EQ(e.text.empty(), r.text.empty());
      // A text is translated unless it reads the same in both languages ("OK", "°C", "GOST ...").
      if (e.text == r.text) {
        // The cast to unsigned char makes every UTF-8 byte of Cyrillic text compare as 0x80 or
        // above, so an untranslated Russian text fails unless it is exactly "°C".
        const bool ascii = std::all_of(r.text.begin(), r.text.end(), [](char ch) {
          return static_cast<unsigned char>(ch) < 0x80;
        });
        EXPECT_TRUE(ascii || r.text == "°C") << r.text;
      }
    }
  }
  for (const DialogTemplate& russian : toolkit::BuiltInDialogs()) {
    EXPECT_TRUE(englishIds.count(russian.id) > 0) << "no English template " << russian.id;
  }
}

// The printf conversions of a format text, in order ("%%" is no conversion).
std::vector<std::string> Conversions(const std::string& text) {
  static const std::regex conversion(
      R"(%[-+ #0]*(\*|[0-9]+)?(\.(\*|[0-9]+))?[hlL]*[diouxXeEfFgGaAcspn%])");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion);
       it != std::sregex_iterator(); ++it) {
    if (it->str() != "%%") found.push_back(it->str());
  }
  return found;
}

TEST(EnglishSatellite, EveryRussianTextHasAnEnglishOneWithTheSameConversions) {
  const auto& english = English();
  // stringIds must be sorted and free of duplicates: the set built from it has to be as large as
  // the list itself.
  EXPECT_TRUE(std::is_sorted(english.stringIds.begin(), english.stringIds.end()));
  EXPECT_EQ(std::set<std::int32_t>(english.stringIds.begin(), english.stringIds.end()).size(),
            english.stringIds.size())
      << "an id given twice";
  std::set<std::int32_t> russianIds;
  for (const StringEntry& entry : BuiltInStrings()) {
    russianIds.insert(entry.id);
    SCOPED_TRACE(entry.id);
    // Every built-in Russian id needs an English entry, and ASSERT stops this iteration before
    // found is dereferenced at end().
    const auto found = english.strings.find(entry.id);
    ASSERT_NE(found, english.strings.end()) << "no English text";
    EXPECT_EQ(found->second.empty(), std::string(entry.text).empty());
    // Both texts must have the same conversions in the same order, so one argument list fits
    // either language; an empty text has to stay empty in both.
    EXPECT_EQ(Conversions(found->second), Conversions(entry.text)) << found->second;
  }
  // Reverse direction: an English id with no Russian text is reported.
  for (std::int32_t id : english.stringIds) {
    EXPECT_TRUE(russianIds.count(id) > 0) << "English text " << id << " has no Russian one";
  }
}

}  // namespace
}  // namespace zeta::test
