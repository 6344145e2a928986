/*
 * Runs one plug-in inside a standalone host and drives its windows through a recording toolkit.
 * The constructor prepares the profile folder, which is a temporary copy when privateProfile is
 * set, and calls Start. Start builds the host, wraps the toolkit, writes the calculation choices
 * into the profile, loads the library and checks that the first menu item runs a registered
 * command. OpenMainWindow has to run before Calculate, WriteReport and Collect, which find the
 * main window and its pages in the toolkit's record of created windows. Stop undoes Start, and
 * ChangeSettings pairs Stop(false) with Start so it can restart with new settings while the
 * library stays loaded.
 */
#include "plugin_session.h"

#include <stdlib.h>

#include <stdexcept>

#include "page_reader.h"
#include "plugin_loader.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "standalone_host.h"
#include "toolkit/headless.h"

namespace zeta::cli {
namespace {

namespace driver = toolkit::driver;

// Every plug-in setting read or written here is this prefix followed by the name, for example the
// prefix plus "calc_type".
constexpr const char* kSettingsPrefix = "plugins\\plugZeta\\settings/";

// The report parts' settings, as the report settings store them.
constexpr const char* kReportFlags[] = {"flag_files",  "flag_preconc",      "flag_conc",
                                        "flag_grad",   "flag_densityTable", "flag_pressDensity",
                                        "flag_octNum", "flag_MM",           "flag_msgs"};

// A new private folder below the user's temporary folder.
std::filesystem::path MakePrivateFolder() {
  // mkdtemp replaces the trailing six X's in place and creates the folder, so it needs the
  // writable buffer that data() gives.
  std::string pattern = (std::filesystem::temp_directory_path() / "zeta-profile-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a private profile folder below " +
                             std::filesystem::temp_directory_path().string());
  }
  // The pattern now holds the created folder's name, with its X's replaced.
  return pattern;
}

// Takes the text after the first '.', skips leading spaces and stops before the next '!'. For "%i.
// Ошибка! ..." the start moves past '.' and two spaces, and the end is at '!', giving "Ошибка".
// With no '.' the start is 0, and with no '!' the rest of the string is taken.
std::string FindWord(const std::string& format) {
  // "%i.  Ошибка! \r\n\t%s\r\n": the word between the number and "!".
  std::size_t start = format.find('.');
  start = start == std::string::npos ? 0 : start + 1;
  while (start < format.size() && format[start] == ' ') ++start;
  const std::size_t end = format.find('!', start);
  return format.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// HeaderOf casts each word's position to MessageLevel, so this order decides which level a parsed
// header gets.
std::vector<std::string> MessageLevelWords(const StringTable& strings) {
  return {FindWord(strings.Load(ids::kErrorLine)), FindWord(strings.Load(ids::kWarningLine)),
          FindWord(strings.Load(ids::kInfoLine))};
}

PluginSession::PluginSession(SessionSettings settings) : settings_(std::move(settings)) {
  // The plug-in and ApplyToProfile then write only into the copy. When the workspace has no
  // profile.txt, the folder starts empty.
  if (settings_.privateProfile) {
    profileFolder_ = MakePrivateFolder();
    std::error_code error;
    if (std::filesystem::exists(settings_.workspace.profile())) {
      std::filesystem::copy_file(settings_.workspace.profile(), profileFolder_ / "profile.txt",
                                 error);
      // A throwing constructor gets no destructor call, so the new folder is removed here before
      // the throw.
      if (error) {
        std::filesystem::remove_all(profileFolder_, error);
        throw std::runtime_error("cannot copy the profile " +
                                 settings_.workspace.profile().string());
      }
    }
  } else {
    profileFolder_ = settings_.workspace.folder;
  }
  // Start can fail partway, for example when no menu item was added. Stop releases whatever was
  // already made, and the private folder is removed because the destructor will not run.
  try {
    Start();
  } catch (...) {
    Stop();
    if (settings_.privateProfile) {
      std::error_code ignored;
      std::filesystem::remove_all(profileFolder_, ignored);
    }
    throw;
  }
}

// Destructors must not let exceptions out, so an error from Stop is only printed.
PluginSession::~PluginSession() {
  try {
    Stop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta: %s\n", error.what());
  }
  // This runs after Stop, so the profile batch has ended before its folder goes.
  if (settings_.privateProfile) {
    std::error_code ignored;
    std::filesystem::remove_all(profileFolder_, ignored);
  }
}

void PluginSession::Start() {
  host::HostOptions options;
  // The host reads and writes the profile in profileFolder_, so with privateProfile it sees only
  // the copy.
  options.workspace = profileFolder_;
  options.language = settings_.language;
  options.dataPath = settings_.workspace.dataPath().string();
  options.databaseUri = std::filesystem::absolute(settings_.workspace.database()).string();
  host_ = std::make_unique<host::StandaloneHost>(options);
  if (settings_.privateProfile) {
    profileBatch_ = std::make_unique<host::ProfileStore::Batch>(host_->profile());
  }
  // The chooser returns pendingAssays_ as it stands when asked. Calculate fills it only around the
  // "Add" click.
  host_->SetAssayChooser([this](HostWindow) { return pendingAssays_; });
  // This runs when the plug-in's toolkit is made. It keeps the plug-in's strings and templates for
  // LevelWords and WriteReport. toolkit_ stays a non-owning pointer, and the wrapper itself goes
  // to the host.
  host_->SetToolkitFactory(
      [this](const toolkit::DialogTemplates& templates, const StringTable& strings) {
        pluginStrings_ = &strings;
        pluginTemplates_ = &templates;
        std::unique_ptr<toolkit::Toolkit> inner =
            settings_.makeToolkit ? settings_.makeToolkit(templates, strings)
                                  : std::make_unique<toolkit::HeadlessToolkit>(templates, strings);
        auto recording = std::make_unique<RecordingToolkit>(std::move(inner));
        toolkit_ = recording.get();
        return std::unique_ptr<toolkit::Toolkit>(std::move(recording));
      });
  // This happens before Load and before the first menu command, because the plug-in reads these
  // keys when it opens its workspace.
  ApplyToProfile(settings_.calc);
  // After Stop(false) the existing library is reused, and Load starts the plug-in afresh.
  if (!library_) library_ = std::make_unique<host::PluginLibrary>(settings_.pluginPath);
  {
    // Values the plug-in saves while loading are written together when the batch ends.
    host::ProfileStore::Batch batch(host_->profile());
    library_->Load(host_->services());
    batch.End();
  }
  host_->FireEvent(ZETA_EVENT_MODULES_LOADED);
  // Only the first menu item is used, and a plug-in that adds none is an error.
  if (host_->menuItems().empty()) {
    throw std::runtime_error("the plug-in " + settings_.pluginPath + " added no menu item");
  }
  menuPath_ = host_->menuItems().front().menuPath;
  menuCommand_ = host_->menuItems().front().commandName;
  if (!host_->HasCommand(menuCommand_)) {
    throw std::runtime_error("the plug-in's menu item runs the command '" + menuCommand_ +
                             "', which it did not register");
  }
}

void PluginSession::Stop(bool releaseLibrary) {
  // When Start failed before making the host or the library, there is nothing to unload.
  if (library_ && host_) {
    host::ProfileStore::Batch batch(host_->profile());
    if (toolkit_ != nullptr) {
      // Only a headless inner toolkit gets its top-level windows destroyed here, before Unload.
      if (auto* headless = dynamic_cast<toolkit::HeadlessToolkit*>(&toolkit_->inner())) {
        headless->DestroyTopLevelWindows();
      }
    }
    library_->Unload();
    batch.End();
  }
  if (profileBatch_) {
    try {
      // An error here only concerns the private copy, so it is ignored.
      profileBatch_->End();
    } catch (const std::exception&) {
      // The private copy is thrown away with its folder; nothing of the user's is lost.
    }
    profileBatch_.reset();
  }
  // The toolkit goes with the host, after the plug-in has let go of its windows, and before the
  // library: the toolkit holds the plug-in's templates and strings.
  toolkit_ = nullptr;
  pluginStrings_ = nullptr;
  pluginTemplates_ = nullptr;
  // This is cleared so that a later ChangeSettings reopens the main window only if it was opened
  // after this Start.
  mainWindowOpened_ = false;
  host_.reset();
  // ChangeSettings passes false, so library_ survives for the next Start.
  if (releaseLibrary) library_.reset();
}

void PluginSession::ApplyToProfile(const CalcChoice& calc) {
  host::ProfileStore& profile = host_->profile();
  // Only the choices that are set are written. An unset one leaves whatever the profile already
  // holds.
  if (calc.method) profile.Set(std::string(kSettingsPrefix) + "calc_type", *calc.method);
  if (calc.detector) profile.Set(std::string(kSettingsPrefix) + "detect_type", *calc.detector);
  if (calc.units) profile.Set(std::string(kSettingsPrefix) + "grad_units", *calc.units);
}

EffectiveSettings PluginSession::settings() const {
  // A key the profile lacks reads as the plug-in's default, 0 for all three.
  const host::ProfileStore& profile = host_->profile();
  EffectiveSettings effective;
  // Keys are read from the live profile, so the result reflects anything the plug-in saved itself.
  effective.method = profile.GetInt(std::string(kSettingsPrefix) + "calc_type").value_or(0);
  effective.detector = profile.GetInt(std::string(kSettingsPrefix) + "detect_type").value_or(0);
  effective.units = profile.GetInt(std::string(kSettingsPrefix) + "grad_units").value_or(0);
  return effective;
}

void PluginSession::ChangeSettings(const CalcChoice& calc) {
  const EffectiveSettings now = settings();
  // An unset choice counts as unchanged. For example, with only method = 2 given and calc_type
  // already 2, nothing is restarted.
  const bool same = (!calc.method || *calc.method == now.method) &&
                    (!calc.detector || *calc.detector == now.detector) &&
                    (!calc.units || *calc.units == now.units);
  if (same) return;
  // The flag is read before Stop, which clears it.
  const bool reopen = mainWindowOpened_;
  // The library stays loaded: after Unload, Load starts the plug-in afresh.
  Stop(false);
  // The whole choice is replaced. Start writes it through ApplyToProfile, and unset members keep
  // the profile's values.
  settings_.calc = calc;
  Start();
  // The window is reopened under the parent given to the last OpenMainWindow.
  if (reopen) OpenMainWindow(parent_);
}

void PluginSession::OpenMainWindow(HostWindow parent) {
  parent_ = parent;
  host_->RunCommand(menuCommand_, parent);
  mainWindowOpened_ = true;
  // The main window is the first top-level window of kDlgMain. The message boxes shown during the
  // command are appended to explain why none exists.
  if (MainWindow() == nullptr) {
    std::string reason = "the plug-in opened no main window";
    for (const ShownMessage& message : TakeMessageBoxes()) reason += ": " + message.text;
    throw std::runtime_error(reason);
  }
}

toolkit::Window* PluginSession::MainWindow() const {
  // This is null before the toolkit factory has run and after Stop.
  return toolkit_ == nullptr ? nullptr : toolkit_->TopLevel(ids::kDlgMain);
}

toolkit::HeadlessToolkit& PluginSession::Headless() const {
  auto* headless =
      toolkit_ == nullptr ? nullptr : dynamic_cast<toolkit::HeadlessToolkit*>(&toolkit_->inner());
  // This also throws when makeToolkit supplied a toolkit that is not headless.
  if (headless == nullptr) throw std::logic_error("the plug-in's windows are not headless");
  return *headless;
}

void PluginSession::Calculate(const std::vector<std::int32_t>& assays) {
  toolkit::Window* main = MainWindow();
  if (main == nullptr) throw std::logic_error("the plug-in's main window is not open");
  toolkit::HeadlessToolkit& headless = Headless();
  // The chromatogram list is the first page of the upper tab control.
  if (main->Tab(ids::kMainInputTabs).Selection() != 0)
    driver::SelectTab(*main, ids::kMainInputTabs, 0);
  // Pages come in creation order, and the first one must be the chromatogram list.
  const std::vector<CreatedWindow> upper = toolkit_->PagesOf(*main, ids::kMainInputTabs);
  if (upper.empty() || upper.front().templateId != ids::kDlgAssayList) {
    throw std::runtime_error("the plug-in's main window has no chromatogram list");
  }
  toolkit::Window& list = *upper.front().window;
  // "Remove all" is clicked only when there are rows to remove.
  if (list.Grid(ids::kAssayListGrid).RowCount() > 0) driver::Click(list, ids::kAssayListRemoveAll);
  // The chooser sees these ids only during the click and gets an empty list afterwards.
  pendingAssays_ = assays;
  driver::Click(list, ids::kAssayListAdd);
  pendingAssays_.clear();
  // Pump runs the work the click posted, such as the recalculation.
  headless.Pump();
}

void PluginSession::WriteReport(const std::string& path) {
  toolkit::Window* main = MainWindow();
  if (main == nullptr) throw std::logic_error("the plug-in's main window is not open");
  toolkit::HeadlessToolkit& headless = Headless();
  // What the report settings show when they open: every part, saved to a file. The dialog is then
  // confirmed with every part it offers ticked.
  {
    host::ProfileStore& profile = host_->profile();
    for (const char* key : kReportFlags) profile.Set(std::string(kSettingsPrefix) + key, 1);
    profile.Set(std::string(kSettingsPrefix) + "type_save", 0);
  }
  // The dialog "Отчет" opens: every part it offers ticked (the choice "save to a file" is set
  // in the profile above), then OK.
  const toolkit::DialogTemplates* templates = pluginTemplates_;
  // With kAnyTemplate the first modal dialog the plug-in runs gets the script, whatever its
  // template. The script clicks each visible, enabled, unchecked checkbox of that template, then
  // OK.
  toolkit_->ArmModal(RecordingToolkit::kAnyTemplate, [templates](toolkit::Window& dialog,
                                                                 std::int32_t templateId) {
    for (const toolkit::ControlTemplate& control : templates->Get(templateId).controls) {
      const std::int32_t id = control.id;
      if (control.kind == toolkit::ControlKind::CheckBox && dialog.IsControlVisible(id) &&
          dialog.IsEnabled(id) && !dialog.IsChecked(id)) {
        driver::Click(dialog, id);
      }
    }
    driver::Click(dialog, toolkit::kIdOk);
  });
  toolkit_->ArmSaveAnswer(path);
  std::error_code ignored;
  // Removing any earlier file means the is_regular_file check below proves this run wrote it.
  std::filesystem::remove(path, ignored);
  // Disarm runs on both the failing and the normal path, so no unused answer is left for a later
  // dialog.
  try {
    driver::Click(*main, ids::kMainReport);
    headless.Pump();
  } catch (...) {
    toolkit_->Disarm();
    throw;
  }
  toolkit_->Disarm();
  if (!std::filesystem::is_regular_file(path)) {
    std::string reason = "the plug-in wrote no report";
    for (const ShownMessage& message : TakeMessageBoxes()) reason += ": " + message.text;
    throw std::runtime_error(reason);
  }
}

std::vector<ShownMessage> PluginSession::TakeMessageBoxes() {
  return toolkit_ == nullptr ? std::vector<ShownMessage>() : toolkit_->TakeMessages();
}

std::vector<std::string> PluginSession::LevelWords() const {
  // Before the toolkit factory has run, a default-constructed table is used instead of the
  // plug-in's.
  return pluginStrings_ != nullptr ? MessageLevelWords(*pluginStrings_)
                                   : MessageLevelWords(StringTable());
}

RunResults PluginSession::Collect() const {
  RunResults results;
  toolkit::Window* main = MainWindow();
  // Without a main window the results stay empty, and valid keeps its default.
  if (main == nullptr) return results;
  toolkit::TabControl& upperTab = main->Tab(ids::kMainInputTabs);
  toolkit::TabControl& lowerTab = main->Tab(ids::kMainResultTabs);
  const std::vector<CreatedWindow> upper = toolkit_->PagesOf(*main, ids::kMainInputTabs);
  if (!upper.empty() && upper.front().templateId == ids::kDlgAssayList) {
    results.tables.push_back(ReadGrid(upper.front().window->Grid(ids::kAssayListGrid),
                                      "chromatograms", upperTab.Caption(0)));
  }
  // The result pages in the order the main window makes them: the two information pages, the
  // concentration and calibration pages, the physical properties, the messages, then the GOST
  // 10679-2019 result metrics and calibration information pages that stand in the places of the
  // concentration and calibration pages.
  std::vector<toolkit::Window*> tablePages;
  toolkit::Window* physprops = nullptr;
  toolkit::Window* messages = nullptr;
  // Table pages are kept in order. For the physical properties and messages templates, a later
  // page replaces an earlier one.
  for (const CreatedWindow& page : toolkit_->PagesOf(*main, ids::kMainResultTabs)) {
    if (page.templateId == ids::kDlgTablePage) tablePages.push_back(page.window);
    if (page.templateId == ids::kDlgPhysProps) physprops = page.window;
    if (page.templateId == ids::kDlgMessages) messages = page.window;
  }
  struct Place {
    std::size_t page;
    const char* key;
    std::int32_t tab;
  };
  // Each entry gives an index into tablePages, the result key and the lower tab whose caption
  // names it. Pages 4 and 5 take the captions of tabs 2 and 3.
  constexpr Place kPlaces[] = {{2, "concentrations", 2},
                               {3, "calibration", 3},
                               {4, "metrics", 2},
                               {5, "calibration_info", 3}};
  for (const Place& place : kPlaces) {
    if (place.page >= tablePages.size()) continue;
    ResultTable table = ReadGrid(tablePages[place.page]->Grid(ids::kTablePageGrid), place.key,
                                 lowerTab.Caption(place.tab));
    const bool alternative = place.page >= 4;
    // The alternative pages count only when they have rows, so the results can hold both the
    // concentrations and the metrics.
    if (alternative && table.rows.empty()) continue;
    results.tables.push_back(std::move(table));
  }
  if (physprops != nullptr) {
    results.tables.push_back(
        ReadGrid(physprops->Grid(ids::kPhysPropsList), "property_components", lowerTab.Caption(4)));
    results.properties = ReadPhysicalProperties(*physprops);
  }
  if (messages != nullptr) {
    results.messageText = messages->Text(ids::kMsgText);
    results.messagesTitle = lowerTab.Caption(5);
    results.messages = ParseMessageText(results.messageText, LevelWords());
  }
  if (const ResultTable* calibration = results.Table("calibration")) {
    results.verdicts = VerdictsOf(*calibration);
  }
  const ResultTable* conc = results.Table("concentrations");
  const ResultTable* metrics = results.Table("metrics");
  // The run is valid when either the concentrations or the metrics table holds numbers.
  results.valid =
      (conc != nullptr && HoldsNumbers(*conc)) || (metrics != nullptr && HoldsNumbers(*metrics));
  return results;
}

}  // namespace zeta::cli
