// The demo workspace read back through the host database reader: every visible assay is read,
// the faults show where they should, the clean sets give their composition back with the
// reference database's sensitivity coefficients, and reading leaves the host database unchanged.

#include "demo_workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/seed/seed_data.h"
#include "input/host_database.h"
#include "support/host_workspace.h"

namespace zeta {
namespace {

using workspace::DemoAssay;
using workspace::DemoWorkspace;

// The seed's coefficient of a component, found by its Russian alias (the demo's peak names).
double SeedCoefficient(const std::string& alias, double DataBase::seed::ComponentRow::*field) {
  for (const DataBase::seed::ComponentRow& row : DataBase::seed::Components()) {
    if (row.russianAlias == alias) return row.*field;
  }
  ADD_FAILURE() << "no component with the alias " << alias;
  return 1.0;
}

// Mass fractions, %, of channel 0 by the normalisation x_i = k_i A_i / sum(k_j A_j).
std::map<std::string, double> Normalised(const Chromatogram& chromatogram,
                                         double DataBase::seed::ComponentRow::*field) {
  std::map<std::string, double> fractions;
  double sum = 0;
  for (const ChromatogramPeak& peak : chromatogram.peaks) {
    if (peak.channel != 0) continue;
    sum += fractions[peak.name] = SeedCoefficient(peak.name, field) * peak.area;
  }
  for (auto& [name, value] : fractions) value = value / sum * 100.0;
  return fractions;
}

struct DemoTest : ::testing::Test {
  DemoTest() {
    demo = workspace::WriteDemoWorkspace(folder.path());
    DataBase::DataBaseConnectionBase::Instance().SetLocation("reference-stand-in.sqlite");
    before = test::ReadWholeFile(demo.databasePath.string());
    host::HostOptions options;
    options.workspace = folder.path();
    options.databaseUri = demo.databasePath.string();
    host.emplace(options);
    // Every assay the generator wrote, read one by one (one step's limits do not apply).
    HostApi api(host->services());
    HostDatabaseScope scope(api, strings);
    for (const DemoAssay& assay : demo.assays) {
      int calibrations = 0;
      int analyses = 0;
      indices[assay.id] = ReadChromatogram(scope.connection(), assay.id, calibrations, analyses,
                                           {chromatograms, mixtures, strings});
    }
  }
  ~DemoTest() override {
    EXPECT_TRUE(test::ReadWholeFile(demo.databasePath.string()) == before);
    DataBase::DataBaseConnectionBase::DeleteInstance();
  }

  const Chromatogram* Read(const std::string& stem) const {
    for (const DemoAssay& assay : demo.assays) {
      // The generator writes the host's paths with the system's separator.
      const std::string name = stem + ".chr";
      if (assay.fileName.find("/" + name) == std::string::npos &&
          assay.fileName.find("\\" + name) == std::string::npos) {
        continue;
      }
      const int index = indices.at(assay.id);
      return index < 0 ? nullptr : &chromatograms[static_cast<std::size_t>(index)];
    }
    ADD_FAILURE() << "no assay " << stem;
    return nullptr;
  }

  test::TempDir folder;
  DemoWorkspace demo;
  std::string before;
  std::optional<host::StandaloneHost> host;
  StringTable strings;
  std::vector<Chromatogram> chromatograms;
  MixtureCache mixtures;
  std::map<std::int32_t, int> indices;
};

TEST_F(DemoTest, EveryVisibleAssayIsReadWithItsFileAndMixture) {
  ASSERT_EQ(demo.assays.size(), 26U);
  for (const DemoAssay& assay : demo.assays) {
    SCOPED_TRACE(assay.fileName);
    if (assay.hidden) {
      EXPECT_EQ(indices.at(assay.id), -1);
      continue;
    }
    ASSERT_GE(indices.at(assay.id), 0);
    const Chromatogram& read = chromatograms[static_cast<std::size_t>(indices.at(assay.id))];
    EXPECT_EQ(read.isCalibration, assay.calibration);
    EXPECT_EQ(read.station, "ГХ-1");
    EXPECT_FALSE(read.peaks.empty());
    if (assay.damagedFile) {
      EXPECT_TRUE(read.channels.empty());
      ASSERT_EQ(read.loadMessages.size(), 1U);
      EXPECT_EQ(read.loadMessages[0].kind, LoadMessageKind::FileUnreadable);
      continue;
    }
    EXPECT_TRUE(read.loadMessages.empty());
    EXPECT_EQ(read.operatorName, "Петрова А. С.");
    ASSERT_FALSE(read.channels.empty());
    EXPECT_EQ(read.channels[0].samples.size(), 6000U);
    EXPECT_EQ(read.mixture != nullptr, assay.calibration);
  }
  EXPECT_EQ(mixtures.mixtures().size(), 2U);
}

TEST_F(DemoTest, CleanSetsGiveTheirCompositionBackWithTheReferenceCoefficients) {
  using Row = DataBase::seed::ComponentRow;
  const std::map<std::string, double> lpg = {{"этан", 1.5},      {"пропан", 52.0},
                                             {"изобутан", 14.5}, {"н-бутан", 29.0},
                                             {"изопентан", 1.6}, {"н-пентан", 1.4}};
  struct Case {
    const char* stem;
    double Row::*coefficient;
  };
  const Case cases[] = {
      {"33012-proba-1", &Row::k_G33012_Tbl9},
      {"33012-proba-3", &Row::k_G33012_Tbl9},
      {"10679-76-proba-1", &Row::k_G10679_Tbl3},
      {"10679-76-proba-2", &Row::k_G10679_Tbl3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    const Chromatogram* read = Read(c.stem);
    ASSERT_NE(read, nullptr);
    const std::map<std::string, double> fractions = Normalised(*read, c.coefficient);
    ASSERT_EQ(fractions.size(), lpg.size());
    for (const auto& [name, expected] : lpg) {
      EXPECT_NEAR(fractions.at(name), expected, expected * 0.01) << name;
    }
  }
}

// GOST 10679-2019 with relative calibration against n-butane: per calibration chromatogram
// K_i = C_i / A_i × A_nb / C_nb. The demo's three calibrations must agree with the seed's TCD
// mass coefficients (the demo's detector and units) far inside the method's 0.05, their spread
// must stay clearly below the method's limit 3.31 × sqrt(S / 3) (S the sum of the squared
// deviations of the three K from their mean), and the analyses normalised with the mean K must give
// the composition back.
TEST_F(DemoTest, TheRelativeCalibrationOf10679_2019AgreesWithTheTableAndWithItself) {
  std::map<std::string, std::vector<double>> coefficients;
  for (const char* stem : {"2019-rel-grad-1", "2019-rel-grad-2", "2019-rel-grad-3"}) {
    SCOPED_TRACE(stem);
    const Chromatogram* read = Read(stem);
    ASSERT_NE(read, nullptr);
    const auto butane = std::find_if(read->peaks.begin(), read->peaks.end(),
                                     [](const ChromatogramPeak& p) { return p.name == "н-бутан"; });
    ASSERT_NE(butane, read->peaks.end());
    const double factor = butane->area / butane->concentration;
    for (const ChromatogramPeak& peak : read->peaks) {
      ASSERT_GT(peak.concentration, 0.0) << peak.name;
      coefficients[peak.name].push_back(peak.concentration / peak.area * factor);
    }
  }
  ASSERT_EQ(coefficients.size(), 6U);
  std::map<std::string, double> mean;
  for (const auto& [name, k] : coefficients) {
    SCOPED_TRACE(name);
    ASSERT_EQ(k.size(), 3U);
    const double average = (k[0] + k[1] + k[2]) / 3.0;
    mean[name] = average;
    EXPECT_NEAR(average, SeedCoefficient(name, &DataBase::seed::ComponentRow::k_G10679_19_TCD_mass),
                0.02);
    double squares = 0.0;
    for (const double value : k) squares += (value - average) * (value - average);
    const double range =
        *std::max_element(k.begin(), k.end()) - *std::min_element(k.begin(), k.end());
    if (name == "н-бутан") {
      EXPECT_NEAR(range, 0.0, 1e-12);  // its own reference: K = 1 in every chromatogram
      continue;
    }
    EXPECT_GT(range, 0.001);  // the runs differ, as they do in a laboratory
    EXPECT_LT(range / average, 0.005);
    EXPECT_LE(range, 0.95 * 3.31 * std::sqrt(squares / 3.0));
  }
  const std::map<std::string, double> lpg = {{"этан", 1.5},      {"пропан", 52.0},
                                             {"изобутан", 14.5}, {"н-бутан", 29.0},
                                             {"изопентан", 1.6}, {"н-пентан", 1.4}};
  for (const char* stem : {"2019-rel-proba-1", "2019-rel-proba-2"}) {
    SCOPED_TRACE(stem);
    const Chromatogram* read = Read(stem);
    ASSERT_NE(read, nullptr);
    std::map<std::string, double> fractions;
    double sum = 0.0;
    for (const ChromatogramPeak& peak : read->peaks) {
      sum += fractions[peak.name] = mean.at(peak.name) * peak.area;
    }
    ASSERT_EQ(fractions.size(), lpg.size());
    for (const auto& [name, expected] : lpg) {
      EXPECT_NEAR(fractions.at(name) / sum * 100.0, expected, expected * 0.01) << name;
    }
  }
}

TEST_F(DemoTest, TheFaultsAreWhereTheyShouldBe) {
  const Chromatogram* unknown = Read("fault-unknown-peak");
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(std::any_of(unknown->peaks.begin(), unknown->peaks.end(),
                          [](const ChromatogramPeak& peak) { return peak.name == "неизвестный"; }));
  const Chromatogram* missing = Read("fault-missing-component");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->peaks.size(), 5U);
  EXPECT_EQ(Read("fault-hidden"), nullptr);
  // Calibrations of the second mixture name types "ГС" and then "ГД": the last one read decides.
  EXPECT_EQ(mixtures.Get(1)->type, MixtureType::Gs);
  EXPECT_EQ(mixtures.Get(2)->type, MixtureType::Gd);
}

TEST(DemoWorkspace, AFolderThatHoldsAWorkspaceIsLeftAlone) {
  test::TempDir folder;
  const DemoWorkspace demo = workspace::WriteDemoWorkspace(folder.path());
  const std::string bytes = test::ReadWholeFile(demo.databasePath.string());
  EXPECT_THROW(workspace::WriteDemoWorkspace(folder.path()), std::runtime_error);
  EXPECT_TRUE(test::ReadWholeFile(demo.databasePath.string()) == bytes);
  EXPECT_TRUE(std::filesystem::exists(demo.profilePath));
}

}  // namespace
}  // namespace zeta
