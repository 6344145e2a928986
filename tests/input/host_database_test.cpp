// The host database reader: assays, peaks, mixtures and their cache, the limits of one "add"
// step, the host services it uses, and the database location it must set back. Every test reads a
// tiny host database written by the fixture and checks that it is byte for byte unchanged after.

#include "input/host_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/host_workspace.h"

namespace zeta {
namespace {

using test::HostWorkspace;
using workspace::HostAssay;

// Builds a host peak whose nameId is "id-" plus the name and whose front and back lie 0.1 either
// side of the time. For time 2.5 that gives front 2.4 and back 2.6, the values the first reader
// test expects back. The concentration stays 0 unless it is given.
ChromatogramPeak Peak(const std::string& name, std::int32_t channel, double time, double area,
                      double concentration = 0.0) {
  ChromatogramPeak peak;
  peak.nameId = "id-" + name;
  peak.name = name;
  peak.channel = channel;
  peak.time = time;
  peak.area = area;
  peak.concentration = concentration;
  peak.front = time - 0.1;
  peak.back = time + 0.1;
  return peak;
}

// Only the id and the file name are set, so every other field keeps its default. The callers use
// paths like "x.chr" that are never read as files.
HostAssay BareAssay(std::int32_t id, const std::string& fileName) {
  HostAssay assay;
  assay.id = id;
  assay.fileName = fileName;
  return assay;
}

// A reader fixture: the host workspace, the lists the reader appends to.
struct ReaderTest : ::testing::Test {
  HostWorkspace host;
  StringTable strings;
  std::vector<Chromatogram> chromatograms;
  MixtureCache mixtures;
  // The reader appends to these three containers through the references held here. Member
  // initialisation follows declaration order, so `lists` must stay declared after the members it
  // binds.
  InputLists lists{chromatograms, mixtures, strings};

  // An assay whose file exists and holds one channel.
  HostAssay Assay(std::int32_t id, bool calibration, const std::string& sample = "Проба") {
    // Writes a real chromatogram file into the host's folder, with one channel of three samples
    // and the passport's sample, operator and station. The station matters to the test that reads
    // the station from the passport.
    workspace::ChromatogramFileContents contents;
    contents.sample = sample;
    contents.operatorName = "Иванов";
    contents.station = "Хром-1";
    ChromatogramChannel channel;
    channel.number = 0;
    channel.samples = {1, 2, 3};
    contents.channels.push_back(channel);
    HostAssay assay;
    assay.id = id;
    // The date is offset by the id so that each assay gets its own date. For example, id 7 gives
    // 1709474707.
    assay.date = 1709474700 + id;
    assay.fileName = host.WriteFile("assay-" + std::to_string(id) + ".chr", contents);
    assay.sample = sample;
    assay.method = "СУГ";
    assay.isCalibration = calibration;
    return assay;
  }

  // Gives the ids in the list's order, so the tests check both which assays were added and their
  // order.
  std::vector<std::int32_t> ListedIds() const {
    std::vector<std::int32_t> ids;
    for (const Chromatogram& chromatogram : chromatograms) ids.push_back(chromatogram.id);
    return ids;
  }
};

TEST_F(ReaderTest, ReadsTheAssayItsFileItsPeaksAndItsMixture) {
  host.writer().AddStation(3, "Кристалл");
  HostAssay assay = Assay(7, true, "Смесь#ГС-12");
  assay.stationId = 3;
  assay.mixture = "ГСО 1";
  host.writer().AddAssay(assay, {Peak("propane", 0, 2.5, 100.0, 40.0)});
  Mixture mixture;
  mixture.id = 11;
  mixture.name = "ГСО 1";
  mixture.cylinder = "Б-17";
  mixture.releaseDate = 1700000000;
  mixture.expiryDate = -1;
  mixture.components = {{"n1", "propane", 40.0, 1.5}, {"n2", "n_butane", 60.0, 2.0}};
  host.writer().AddMixture(mixture);
  // Every test finishes writing the host database through writer() and calls Freeze before it
  // reads.
  host.Freeze();

  // Each inner list is what the assay dialog returns for one call, and the calls consume them in
  // turn.
  host.choices = {{7}};
  EXPECT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
  ASSERT_EQ(chromatograms.size(), 1U);
  const Chromatogram& read = chromatograms[0];
  EXPECT_EQ(read.id, 7);
  EXPECT_EQ(read.date, assay.date);
  EXPECT_EQ(read.filePath, assay.fileName);
  EXPECT_EQ(read.sample, "Смесь#ГС-12");
  EXPECT_EQ(read.method, "СУГ");
  EXPECT_EQ(read.mixtureName, "ГСО 1");
  EXPECT_TRUE(read.isCalibration);
  EXPECT_EQ(read.role, ChromatogramRole::Calibration);
  EXPECT_EQ(read.station, "Кристалл");  // the host's station wins over the passport's
  EXPECT_EQ(read.operatorName, "Иванов");
  ASSERT_EQ(read.channels.size(), 1U);
  EXPECT_EQ(read.channels[0].samples.size(), 3U);
  EXPECT_TRUE(read.loadMessages.empty());
  ASSERT_EQ(read.peaks.size(), 1U);
  EXPECT_EQ(read.peaks[0].nameId, "id-propane");
  EXPECT_DOUBLE_EQ(read.peaks[0].area, 100.0);
  EXPECT_DOUBLE_EQ(read.peaks[0].concentration, 40.0);
  EXPECT_DOUBLE_EQ(read.peaks[0].front, 2.4);
  EXPECT_DOUBLE_EQ(read.peaks[0].back, 2.6);

  ASSERT_NE(read.mixture, nullptr);
  EXPECT_EQ(read.mixture->id, 11);
  EXPECT_EQ(read.mixture->cylinder, "Б-17");
  EXPECT_EQ(read.mixture->releaseDate, 1700000000);
  EXPECT_EQ(read.mixture->expiryDate, -1);
  // The type comes from "ГС", the two characters after the first '#' in the sample name
  // "Смесь#ГС-12".
  EXPECT_EQ(read.mixture->type, MixtureType::Gs);
  ASSERT_EQ(read.mixture->components.size(), 2U);
  EXPECT_EQ(read.mixture->components[1].name, "n_butane");
  EXPECT_DOUBLE_EQ(read.mixture->components[1].deviation, 2.0);
  // One chromatogram links the mixture, so its reference count is 1.
  EXPECT_EQ(mixtures.CountOf(11), 1);
  // The reader has to restore the reference database location once it is done with the host's
  // database.
  EXPECT_EQ(HostWorkspace::CurrentLocation(), HostWorkspace::kReferenceLocation);
}

TEST_F(ReaderTest, WithoutAStationTheFilesPassportNamesIt) {
  host.writer().AddAssay(Assay(1, false));
  host.Freeze();
  host.choices = {{1}};
  ASSERT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
  EXPECT_EQ(chromatograms.at(0).station, "Хром-1");
  EXPECT_EQ(chromatograms.at(0).role, ChromatogramRole::Analysis);
}

TEST_F(ReaderTest, OneChoiceAddsAtMostFiveCalibrationsAndFourAnalyses) {
  // Ids 1..7 are calibrations, 11..16 analyses.
  for (std::int32_t id = 1; id <= 7; ++id) host.writer().AddAssay(Assay(id, true));
  for (std::int32_t id = 11; id <= 16; ++id) host.writer().AddAssay(Assay(id, false));
  host.Freeze();

  struct Case {
    const char* name;
    std::vector<std::int32_t> chosen;
    std::vector<std::int32_t> added;
  };
  // As soon as either limit is reached, the step stops and no later id is added, whatever its
  // kind. In the third case, the four analyses 11 to 14 come first, so calibration 1 and analysis
  // 15 after them are both dropped.
  const Case cases[] = {
      {"seven calibrations: the first five", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5}},
      {"five calibrations stop the analyses after them", {1, 2, 3, 4, 5, 11, 12}, {1, 2, 3, 4, 5}},
      {"four analyses first stop everything after them", {11, 12, 13, 14, 1, 15}, {11, 12, 13, 14}},
      {"below both limits everything", {1, 11, 2, 12, 3}, {1, 11, 2, 12, 3}},
      {"the ids in the order the host gave them", {13, 4, 11}, {13, 4, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ids that are already listed add nothing, so each case starts from empty lists. Otherwise it
    // would inherit the previous case's ids.
    chromatograms.clear();
    mixtures.ClearMixtures();
    host.choices = {c.chosen};
    EXPECT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
    EXPECT_EQ(ListedIds(), c.added);
  }
}

TEST_F(ReaderTest, AssaysAlreadyListedAddNothingMoveNoCounterAndStillCountAsAChange) {
  for (std::int32_t id = 1; id <= 5; ++id) host.writer().AddAssay(Assay(id, true));
  host.writer().AddAssay(Assay(11, false));
  host.Freeze();

  // There are three dialog results for three calls. The first adds 1 to 5, the second offers the
  // same five again, and the third appends analysis 11.
  host.choices = {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 11}};
  ASSERT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
  EXPECT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));  // nothing new, a change
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
  // The five listed ones moved no counter, so the analysis after them is read.
  EXPECT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 11}));
}

TEST_F(ReaderTest, HiddenDeletedAndUnknownAssaysAreSkipped) {
  HostAssay hidden = Assay(2, false);
  hidden.hidden = true;
  HostAssay deleted = Assay(3, false);
  deleted.deleted = true;
  host.writer().AddAssay(Assay(1, false));
  host.writer().AddAssay(hidden);
  host.writer().AddAssay(deleted);
  host.Freeze();

  struct Case {
    const char* name;
    std::vector<std::int32_t> chosen;
    bool changed;
  };
  // The call reports a change only when something was read. One readable assay among skipped ones
  // is enough to return true and list just id 1.
  const Case cases[] = {
      {"hidden", {2}, false},
      {"deleted", {3}, false},
      {"unknown", {99}, false},
      {"skipped ones between readable ones", {2, 1, 99, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chromatograms.clear();
    host.choices = {c.chosen};
    EXPECT_EQ(AddChromatogramsFromHost(host.api(), nullptr, lists), c.changed);
    EXPECT_EQ(ListedIds(), c.changed ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
  }
}

TEST(AddFromHostTest, NothingIsReadWhenTheHostOffersNoDialogOrNothingIsChosen) {
  struct Case {
    const char* name;
    const char* missing;  // a service the host lacks, or none
    std::vector<std::int32_t> chosen;
  };
  // Each case ends the step with nothing read and false returned: the host lacks the dialog or
  // data-path service, the choice is empty, or 257 ids are chosen.
  const Case cases[] = {
      {"no assay dialog", ZETA_SERVICE_CHOOSE_ASSAYS, {1}},
      {"no data path", ZETA_SERVICE_DATA_PATH, {1}},
      {"nothing chosen", nullptr, {}},
      {"more than the buffer holds", nullptr, std::vector<std::int32_t>(257, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::HostOptions options;
    // The named service is absent from the host that the workspace builds.
    if (c.missing != nullptr) options.missingServices.insert(c.missing);
    HostWorkspace host(options);
    host.writer().AddAssay(BareAssay(1, host.folder().File("x.chr")));
    host.Freeze();
    host.choices = {c.chosen};
    StringTable strings;
    std::vector<Chromatogram> chromatograms;
    MixtureCache mixtures;
    EXPECT_FALSE(AddChromatogramsFromHost(host.api(), nullptr, {chromatograms, mixtures, strings}));
    EXPECT_TRUE(chromatograms.empty());
  }
}

TEST_F(ReaderTest, TheHostsDialogIsOwnedByTheWindowGiven) {
  host.Freeze();
  int window = 0;
  // An empty choice still opens the dialog once, so the owner is recorded even though nothing is
  // read.
  host.choices = {{}};
  AddChromatogramsFromHost(host.api(), &window, lists);
  EXPECT_EQ(host.chooserOwners, (std::vector<HostWindow>{&window}));
}

TEST_F(ReaderTest, PeaksOfOneNameMergeAndSortByChannelThenTime) {
  HostAssay assay = Assay(1, false);
  // Unnamed peaks are dropped. The two "A" parts merge, and the rest sort by channel and then by
  // time. Channel 0 gives C at 7.0 and a at 8.0, and channel 1 gives A at 2.0 and B at 5.0. This
  // puts the merged "A" at index 2.
  host.writer().AddAssay(assay, {
                                    Peak("B", 1, 5.0, 7.0), Peak("A", 1, 2.0, 10.0, 30.0),
                                    Peak("", 0, 1.0, 99.0),  // no name: dropped
                                    Peak("A", 1, 3.0, 5.0, 31.0), Peak("C", 0, 7.0, 3.0),
                                    Peak("a", 0, 8.0, 4.0),  // names are case-sensitive
                                });
  host.Freeze();
  host.choices = {{1}};
  ASSERT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
  const std::vector<ChromatogramPeak>& peaks = chromatograms.at(0).peaks;

  std::vector<std::string> names;
  for (const ChromatogramPeak& peak : peaks) names.push_back(peak.name);
  EXPECT_EQ(names, (std::vector<std::string>{"C", "a", "A", "B"}));
  const ChromatogramPeak& merged = peaks[2];
  // 10.0 + 5.0 from the two "A" parts.
  EXPECT_DOUBLE_EQ(merged.area, 15.0);  // the parts' areas add up
  // Where the peak is and what the host said of the component: the first part's.
  EXPECT_DOUBLE_EQ(merged.time, 2.0);
  EXPECT_DOUBLE_EQ(merged.front, 1.9);
  EXPECT_DOUBLE_EQ(merged.back, 2.1);
  EXPECT_DOUBLE_EQ(merged.concentration, 30.0);
  EXPECT_EQ(merged.channel, 1);
}

TEST_F(ReaderTest, ChannelsComeBeforeTimes) {
  // Y, on channel 0 at time 7.0, has to come before X, on channel 1 at 5.0, even though X is
  // earlier.
  host.writer().AddAssay(Assay(1, false), {Peak("X", 1, 5.0, 1.0), Peak("Y", 0, 7.0, 1.0)});
  host.Freeze();
  host.choices = {{1}};
  ASSERT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
  const std::vector<ChromatogramPeak>& peaks = chromatograms.at(0).peaks;
  ASSERT_EQ(peaks.size(), 2U);
  EXPECT_EQ(peaks[0].channel, 0);
  EXPECT_DOUBLE_EQ(peaks[0].time, 7.0);
  EXPECT_EQ(peaks[1].channel, 1);
}

TEST(MixtureTypeTest, TheTwoCharactersAfterTheFirstHashName) {
  const StringTable strings;
  struct Case {
    const char* sample;
    MixtureType expected;
    bool stored;  // the mixture's type takes the result
  };
  // Two characters after the first '#' are always stored as the type, even unknown ones, which
  // become Undetermined. With fewer than two characters, or no '#', the mixture keeps its type.
  // Characters count, not bytes: "Г" alone is two UTF-8 bytes, yet nothing is stored.
  const Case cases[] = {
      {"Смесь#ГС-12", MixtureType::Gs, true},
      {"Смесь#ГД", MixtureType::Gd, true},
      {"#ДК", MixtureType::Dk, true},
      {"Смесь#XY", MixtureType::Undetermined, true},
      {"Смесь#ГСх#ДК", MixtureType::Gs, true},  // the first "#" counts
      {"Смесь#", MixtureType::Undetermined, false},
      {"Смесь#Г", MixtureType::Undetermined, false},
      {"Смесь ГС", MixtureType::Undetermined, false},
      {"", MixtureType::Undetermined, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sample);
    Mixture mixture;
    // Dk is preset so that a case which stores nothing can be told apart from one that stores a
    // result.
    mixture.type = MixtureType::Dk;
    EXPECT_EQ(DetermineMixtureType(c.sample, mixture, strings), c.expected);
    EXPECT_EQ(mixture.type, c.stored ? c.expected : MixtureType::Dk);
  }
}

TEST_F(ReaderTest, LoadProblemsStayWithTheChromatogram) {
  Mixture mixture;
  mixture.id = 1;
  mixture.name = "ГСО";
  host.writer().AddMixture(mixture);
  HostAssay noType = Assay(1, true, "Смесь#");
  noType.mixture = "ГСО";
  HostAssay missingFile = Assay(2, false);
  missingFile.fileName = host.folder().File("missing.chr");
  HostAssay bareName = Assay(3, true, "Смесь");
  bareName.fileName = "bare.chr";  // no folder: the whole path is the name
  bareName.mixture = "ГСО";
  HostAssay unknownMixture = Assay(4, false);
  unknownMixture.mixture = "нет такой";
  // Assays 1 and 3 are calibrations whose sample names carry no usable type. Assay 2's file does
  // not exist. Assay 3's path has no folder. Assay 4 names a mixture the host lacks.
  for (const HostAssay& assay : {noType, missingFile, bareName, unknownMixture}) {
    host.writer().AddAssay(assay);
  }
  host.Freeze();
  host.choices = {{1, 2, 3, 4}};
  ASSERT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));
  ASSERT_EQ(chromatograms.size(), 4U);

  const auto messages = [&](std::size_t index) {
    std::vector<std::pair<LoadMessageKind, std::string>> out;
    for (const LoadMessage& m : chromatograms[index].loadMessages) out.emplace_back(m.kind, m.text);
    return out;
  };
  using Messages = std::vector<std::pair<LoadMessageKind, std::string>>;
  // The type message names the file without its folder, while the unreadable-file message gives
  // the whole path.
  EXPECT_EQ(messages(0), (Messages{{LoadMessageKind::MixtureTypeUndetermined,
                                    "Не удалось определить тип смеси в файле 'assay-1.chr'"}}));
  EXPECT_NE(chromatograms[0].mixture, nullptr);  // linked all the same
  EXPECT_EQ(messages(1), (Messages{{LoadMessageKind::FileUnreadable,
                                    "Ошибка загрузки файла: '" + missingFile.fileName + "'"}}));
  EXPECT_TRUE(chromatograms[1].channels.empty());
  // One chromatogram can carry several messages: the unreadable file comes first, then the
  // undetermined type.
  EXPECT_EQ(messages(2),
            (Messages{{LoadMessageKind::FileUnreadable, "Ошибка загрузки файла: 'bare.chr'"},
                      {LoadMessageKind::MixtureTypeUndetermined,
                       "Не удалось определить тип смеси в файле 'bare.chr'"}}));
  EXPECT_TRUE(messages(3).empty());  // an unknown mixture name is no load problem
  EXPECT_EQ(chromatograms[3].mixture, nullptr);
  // Assays 1 and 3 both link "ГСО", so its count is 2.
  EXPECT_EQ(mixtures.CountOf(1), 2);
}

TEST_F(ReaderTest, TwoMixturesOfOneNameAreBothCachedAndTheLastOneIsLinked) {
  // Ids 5 and 9 share a name, and each gets its own id as the propane concentration, so the test
  // can tell which one was read.
  for (std::int32_t id : {5, 9}) {
    Mixture mixture;
    mixture.id = id;
    mixture.name = "ГСО";
    mixture.components = {{"n", "propane", static_cast<double>(id), 0.0}};
    host.writer().AddMixture(mixture);
  }
  HostAssay first = Assay(1, true, "#ГС");
  first.mixture = "ГСО";
  HostAssay second = Assay(2, true, "#ГД");
  second.mixture = "ГСО";
  host.writer().AddAssay(first);
  host.writer().AddAssay(second);
  host.Freeze();
  host.choices = {{1, 2}};
  ASSERT_TRUE(AddChromatogramsFromHost(host.api(), nullptr, lists));

  EXPECT_EQ(mixtures.mixtures().size(), 2U);
  ASSERT_NE(mixtures.Get(5), nullptr);
  EXPECT_DOUBLE_EQ(mixtures.Get(5)->components.at(0).concentration, 5.0);
  // Read from the database and found again in the cache: the same one both times.
  EXPECT_EQ(chromatograms.at(0).mixture->id, 9);
  EXPECT_EQ(chromatograms.at(1).mixture->id, 9);
  // Both chromatograms reference mixture 9, and mixture 5 stays cached with no reference.
  EXPECT_EQ(mixtures.CountOf(9), 2);
  EXPECT_EQ(mixtures.CountOf(5), 0);
  // The type is the last chromatogram's that named one.
  EXPECT_EQ(mixtures.Get(9)->type, MixtureType::Gd);
}

TEST(MixtureCacheTest, TheLastReleaseTakesTheMixtureOut) {
  MixtureCache cache;
  Mixture shared;
  shared.id = 4;
  // Add alone sets no count. The two AddReference calls bring it to 2, so the first release leaves
  // 1 and the second removes the mixture.
  cache.Add(shared);
  cache.AddReference(4);
  cache.AddReference(4);
  const std::shared_ptr<Mixture> held = cache.Get(4);

  cache.ReleaseMixture(4);
  EXPECT_EQ(cache.CountOf(4), 1);
  EXPECT_NE(cache.Get(4), nullptr);
  cache.ReleaseMixture(77);  // no count: nothing happens
  EXPECT_EQ(cache.counts().size(), 1U);
  cache.ReleaseMixture(4);
  EXPECT_EQ(cache.Get(4), nullptr);
  EXPECT_TRUE(cache.counts().empty());
  // Removal only drops the cache's own pointer, so `held` still owns the object.
  EXPECT_EQ(held->id, 4);  // a chromatogram that still holds it keeps it

  // ClearMixtures empties both the mixtures and their counts, whatever the counts are.
  cache.Add(shared);
  cache.AddReference(4);
  cache.ClearMixtures();
  EXPECT_TRUE(cache.mixtures().empty());
  EXPECT_TRUE(cache.counts().empty());
}

TEST_F(ReaderTest, TheHostDatabaseIsOpenedReadOnly) {
  host.writer().AddAssay(Assay(1, false));
  host.Freeze();
  HostDatabaseScope scope(host.api(), strings);
  // While the scope lives, the database location points at the host's file.
  EXPECT_EQ(HostWorkspace::CurrentLocation(), host.databasePath());
  try {
    DataBase::Prepare(scope.connection(), "DELETE FROM [assay];").Execute();
    ADD_FAILURE() << "a write went through";
  } catch (const DataBase::SqlException& error) {
    // SQLite's extended result codes keep the primary code in the low byte, and 8 is
    // SQLITE_READONLY.
    EXPECT_EQ(error.code() & 0xFF, 8) << error.what();  // SQLITE_READONLY
  }
}

TEST(HostDatabaseScopeTest, TheLocationIsSetBackOnEveryPath) {
  struct Case {
    const char* name;
    bool database;       // the host database exists
    bool emptyUri;       // the host gives no URI
    bool tablesMissing;  // the file is there but is not the host's database
  };
  // Only the first case has a usable host database. The three others must each end the read with
  // an exception carrying a non-empty message.
  const Case cases[] = {
      {"success", true, false, false},
      {"no URI", false, true, false},
      {"no such file", false, false, false},
      {"not the host's tables", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir folder;
    const std::string other = folder.File("other.sqlite");
    if (c.tablesMissing) {
      DataBase::Connection db = DataBase::OpenDatabase(other);
      DataBase::Prepare(db, "CREATE TABLE t (x);").Execute();
    }
    host::HostOptions options;
    options.databaseUri = c.tablesMissing ? other : folder.File("host.sqlite");
    // With a database the fixture's own is named; otherwise the URI above (or an empty one).
    if (c.emptyUri) options.databaseUri.clear();
    // The second argument decides whether the workspace writes its own host database. Only the
    // success case gets one.
    HostWorkspace host(options, c.database && !c.tablesMissing);
    host.writer().AddAssay(BareAssay(1, "x.chr"));
    host.Freeze();
    // The foreign database's bytes are kept so the test can show the failed read left them
    // unchanged.
    const std::string before = c.tablesMissing ? test::ReadWholeFile(other) : "";
    StringTable strings;
    std::vector<Chromatogram> chromatograms;
    MixtureCache mixtures;
    host.choices = {{1}};
    bool failed = false;
    try {
      AddChromatogramsFromHost(host.api(), nullptr, {chromatograms, mixtures, strings});
    } catch (const std::exception& error) {
      failed = true;
      EXPECT_FALSE(std::string(error.what()).empty());
    }
    EXPECT_EQ(failed, std::string(c.name) != "success");
    EXPECT_EQ(HostWorkspace::CurrentLocation(), HostWorkspace::kReferenceLocation);
    if (c.tablesMissing) {
      EXPECT_TRUE(test::ReadWholeFile(other) == before);
    }
    // With no file at the URI, opening read-only must fail rather than create a database there.
    if (!c.database && !c.emptyUri && !c.tablesMissing) {
      EXPECT_FALSE(std::filesystem::exists(folder.File("host.sqlite")))
          << "a read-only open must not create the file";
    }
  }
}

TEST_F(ReaderTest, OpeningInTheHostAsksForEachKnownFileInOrder) {
  host.writer().AddAssay(Assay(1, false));
  host.writer().AddAssay(Assay(2, false));
  host.Freeze();
  // Files are opened in the order of the given ids. Id 99 is unknown and skipped, so only assay
  // 2's file and then assay 1's are asked for.
  OpenChromatogramsInHost(host.api(), {2, 99, 1}, strings);
  EXPECT_EQ(host.host().openedAssayFiles(),
            (std::vector<std::string>{host.folder().File("assay-2.chr"),
                                      host.folder().File("assay-1.chr")}));
  // An empty list asks for nothing, and the host's record of opened files keeps its two entries
  // from the earlier call.
  OpenChromatogramsInHost(host.api(), {}, strings);
  EXPECT_EQ(host.host().openedAssayFiles().size(), 2U);
  EXPECT_EQ(HostWorkspace::CurrentLocation(), HostWorkspace::kReferenceLocation);
}

}  // namespace
}  // namespace zeta
