// The demo workspace generator (see demo_workspace.h). Compositions and coefficients:
// - the sensitivity coefficients are the reference database's seed values (GOST 33012-2014
//   table 9, GOST 10679-76 table 3, GOST 10679-2019 TCD by mass), copied here for the six
//   components the demo uses;
// - a method that computes x_i = k_i A_i / sum(k_j A_j) gets the chosen composition back from
//   areas A_i = x_i / k_i; calibration chromatograms of a mixture of certified concentrations C_i
//   get areas C_i / R_i with one detector response R_i per component, and analyses measured
//   against them areas x_i / R_i, so calibration coefficients C_i / A_i give x_i back;
// - the GOST 10679-2019 relative set is measured on a detector whose relative mass coefficients
//   k_i lie within 0.01 of the tabulated ones (TCD by mass, the demo's detector and units):
//   calibration areas C_i / k_i, analyses mass % / k_i, so the coefficients
//   K_i = C_i / A_i × A_nb / C_nb (n-butane) are k_i and give the mass composition back.
// Areas carry a small scatter (a few tenths of a percent) so that parallel runs differ as they do
// in a laboratory but stay well inside the repeatability limits.

#include "demo_workspace.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <utility>

#include "host_fixture.h"
#include "plugin/host_api.h"
#include "standalone_host.h"

namespace zeta::workspace {
namespace {

namespace fs = std::filesystem;

struct DemoComponent {
  const char* name;     // the peak name the host gives: the component's Russian alias
  double retention;     // minutes
  double molarMass;     // g/mol
  double k33012;        // GOST 33012-2014 method B (reference table senskoef, g33012b)
  double k10679tcd;     // GOST 10679-76, TCD (dtp_G10679)
  double k2019tcdMass;  // GOST 10679-2019, TCD, by mass (tcd_g10679_2019_mass)
  double response;      // detector response per mol % for the calibrated methods
  double k2019demo;     // the GOST 10679-2019 set's detector: relative mass coefficient
};

constexpr DemoComponent kComponents[] = {
    {"этан", 1.21, 30.069, 1.03, 0.87, 0.86, 0.78, 0.868},
    {"пропан", 1.93, 44.096, 1.01, 1.00, 0.97, 1.00, 0.962},
    {"изобутан", 3.12, 58.122, 1.00, 1.04, 1.02, 1.21, 1.027},
    {"н-бутан", 3.84, 58.122, 1.00, 1.00, 1.00, 1.24, 1.000},
    {"изопентан", 6.02, 72.149, 0.99, 1.04, 1.05, 1.43, 1.041},
    {"н-пентан", 6.91, 72.149, 0.99, 1.01, 1.01, 1.46, 1.018},
};
constexpr std::size_t kCount = std::size(kComponents);
constexpr std::size_t kButane = 3;  // the component the relative coefficients refer to

// The method refuses a relative coefficient more than 0.05 from the tabulated one; the demo's
// detector stays within 0.01 of it, as a detector in good order does.
constexpr bool DetectorNearTable() {
  for (const DemoComponent& c : kComponents) {
    const double difference = c.k2019demo - c.k2019tcdMass;
    if (difference > 0.01 || difference < -0.01) return false;
  }
  return kComponents[kButane].k2019demo == 1.0;
}
static_assert(DetectorNearTable());

// A typical commercial propane-butane mixture, mass %.
constexpr double kLpgMass[kCount] = {1.5, 52.0, 14.5, 29.0, 1.6, 1.4};
// Certified mole fractions of the calibration gas mixtures, mol %, and their deviations, % rel.
// (The GOST 10679-2019 relative set, calibrated by mass, takes the same numbers as mass %.)
constexpr double kMixtureMole[kCount] = {2.05, 55.10, 13.90, 25.95, 1.55, 1.45};
constexpr double kMixtureDeviation[kCount] = {1.5, 0.5, 0.8, 0.7, 2.0, 2.0};

// Relative deviations, %, of the areas of the three GOST 10679-2019 relative calibration runs
// (in place of drawn ones). The method judges the three coefficients K of a component by their
// range against 3.31 × sqrt(S / 3), S their sample variance: a limit that grows with the spread
// itself, so what decides is where the middle K lies. A range of three is at most 1.911 sample
// deviations when the middle one lies within 23 % of the range from an end, and 1.732 at best
// (middle on an end); these deviations put every middle K within 6 % of the range from an end,
// so each range is at most 94 % of its limit, while the coefficients differ by 0.2 to 0.4 %.
constexpr double kCalibrationDeviation2019[3][kCount] = {
    {-0.12, +0.18, +0.05, +0.10, +0.35, -0.04},
    {-0.06, -0.03, -0.43, -0.12, -0.24, +0.10},
    {-0.17, -0.11, 0.00, +0.04, -0.06, +0.24},
};

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStart = 1709456400;  // 2024-03-03 09:00 UTC: the first analysis
constexpr double kAreaScale = 25000.0;       // area units per percent

std::vector<double> MassToMole(const double (&mass)[kCount]) {
  std::vector<double> mole(kCount);
  double sum = 0;
  for (std::size_t i = 0; i < kCount; ++i) sum += mole[i] = mass[i] / kComponents[i].molarMass;
  for (double& value : mole) value = value / sum * 100.0;
  return mole;
}

// A chromatogram's channel signal: Gaussian peaks on a drifting baseline with noise, 10 samples
// a second over 10 minutes, stored as unsigned sample words.
ChromatogramChannel Signal(std::int32_t number, const std::vector<ChromatogramPeak>& peaks,
                           std::mt19937& random) {
  constexpr int kRate = 10;
  constexpr int kSamples = 10 * 60 * kRate;
  std::normal_distribution<double> noise(0.0, 2.5);
  std::vector<double> signal(kSamples);
  for (int s = 0; s < kSamples; ++s)
    signal[static_cast<std::size_t>(s)] = 2000.0 + 0.05 * s + noise(random);
  ChromatogramChannel channel;
  channel.number = number;
  channel.channelValueA = 1.0 / kRate;  // seconds a sample
  channel.channelValueB = 1.0;
  for (const ChromatogramPeak& peak : peaks) {
    if (peak.channel != number) continue;
    const double sigma = (1.2 + 0.6 * peak.time) * kRate;  // samples
    const double centre = peak.time * 60.0 * kRate;
    const double height = peak.area / (sigma * std::sqrt(2.0 * std::numbers::pi));
    const int from = std::max(0, static_cast<int>(centre - 6 * sigma));
    const int to = std::min(kSamples - 1, static_cast<int>(centre + 6 * sigma));
    for (int s = from; s <= to; ++s) {
      const double z = (s - centre) / sigma;
      signal[static_cast<std::size_t>(s)] += height * std::exp(-0.5 * z * z);
    }
    ChannelPeak item;
    item.name = peak.name;
    item.time = peak.time;
    item.front = peak.front;
    item.back = peak.back;
    item.area = peak.area;
    item.height = height;
    item.concent = peak.concentration;
    item.left = from;
    item.right = to;
    channel.peaks.push_back(item);
  }
  channel.samples.reserve(signal.size());
  for (const double value : signal) {
    channel.samples.push_back(static_cast<std::uint32_t>(std::lround(std::max(value, 0.0))));
  }
  return channel;
}

class Generator {
 public:
  explicit Generator(const fs::path& folder)
      : files_(folder / kChromatogramFolder), writer_((folder / kHostDatabaseName).string()) {
    writer_.AddStation(1, "ГХ-1");
  }

  void AddMixture(std::int32_t id, const std::string& name, const std::string& cylinder) {
    Mixture mixture;
    mixture.id = id;
    mixture.name = name;
    mixture.cylinder = cylinder;
    mixture.releaseDate = kStart - 120 * kDay;
    mixture.expiryDate = kStart + 245 * kDay;
    for (std::size_t i = 0; i < kCount; ++i) {
      mixture.components.push_back(MixtureComponent{std::to_string(i + 1), kComponents[i].name,
                                                    kMixtureMole[i], kMixtureDeviation[i]});
    }
    writer_.AddMixture(mixture);
  }

  // Faults for the next assay: a peak no catalogue knows; the assay hidden in the host.
  void ExtraPeakNext(const std::string& name, double time, double area) {
    ChromatogramPeak peak;
    peak.nameId = "0";
    peak.name = name;
    peak.time = time;
    peak.area = area;
    peak.front = time - 0.05;
    peak.back = time + 0.07;
    extra_.push_back(peak);
  }
  void HideNext() { hideNext_ = true; }
  // The next assay's areas deviate by these relative amounts, %, one per component, instead of
  // by drawn ones. The draws are still made, so the assays after it keep their areas.
  void DeviateNext(const double (&percent)[kCount]) {
    deviationNext_.assign(std::begin(percent), std::end(percent));
  }

  // One assay: a peak per component with an amount above 0, area amount / divisor (times the
  // scale and a relative scatter), on one channel or also on a second one (a second detector,
  // its areas 1.35 times the first's).
  DemoAssay Add(const std::string& set, const std::string& fileStem, const std::string& sample,
                const std::string& mixture, bool calibration, const std::vector<double>& amounts,
                const std::vector<double>& divisors, bool twoChannels = false) {
    DemoAssay demo;
    demo.id = nextId_++;
    demo.set = set;
    demo.calibration = calibration;
    demo.hidden = std::exchange(hideNext_, false);
    demo.fileName = (files_ / (fileStem + ".chr")).string();
    std::normal_distribution<double> scatter(0.0, 0.002);  // relative, areas
    std::normal_distribution<double> shift(0.0, 0.002);    // minutes, retention times
    const std::vector<double> deviation = std::exchange(deviationNext_, {});
    std::vector<ChromatogramPeak> peaks;
    for (std::size_t i = 0; i < kCount; ++i) {
      if (amounts[i] <= 0) continue;
      const double time = kComponents[i].retention + shift(random_);
      for (std::int32_t channel = 0; channel < (twoChannels ? 2 : 1); ++channel) {
        ChromatogramPeak peak;
        peak.nameId = std::to_string(i + 1);
        peak.name = kComponents[i].name;
        peak.channel = channel;
        peak.time = time;
        const double drawn = scatter(random_);
        const double relative = deviation.empty() ? drawn : deviation[i] / 100.0;
        peak.area =
            amounts[i] / divisors[i] * kAreaScale * (1.0 + relative) * (channel == 0 ? 1.0 : 1.35);
        peak.concentration = calibration ? kMixtureMole[i] : 0.0;
        peak.front = time - 0.08;
        peak.back = time + 0.12;
        peaks.push_back(peak);
      }
    }
    peaks.insert(peaks.end(), extra_.begin(), extra_.end());
    extra_.clear();
    Write(demo, sample, mixture, peaks);
    return demo;
  }

  // Cuts the file of an assay already written in half: its samples end early.
  void Damage(std::int32_t id) {
    for (DemoAssay& demo : written_) {
      if (demo.id != id) continue;
      fs::resize_file(demo.fileName, fs::file_size(demo.fileName) / 2);
      demo.damagedFile = true;
    }
  }

  const std::vector<DemoAssay>& written() const { return written_; }

 private:
  void Write(const DemoAssay& demo, const std::string& sample, const std::string& mixture,
             const std::vector<ChromatogramPeak>& peaks) {
    const std::int64_t date = kStart + (demo.id - 1) * 1800;
    ChromatogramFileContents contents;
    contents.sample = sample;
    contents.method = "СУГ " + demo.set;
    contents.mixture = mixture;
    contents.calibration = demo.calibration;
    contents.date = date;
    contents.operatorName = "Петрова А. С.";
    contents.station = "ГХ-1";
    bool second = false;
    for (const ChromatogramPeak& peak : peaks) second = second || peak.channel == 1;
    contents.channels.push_back(Signal(0, peaks, random_));
    if (second) contents.channels.push_back(Signal(1, peaks, random_));
    if (WriteChromatogramFile(demo.fileName, contents) != 0) {
      throw std::runtime_error("cannot write the chromatogram file " + demo.fileName);
    }
    HostAssay assay;
    assay.id = demo.id;
    assay.date = date;
    assay.fileName = demo.fileName;
    assay.sample = sample;
    assay.mixture = mixture;
    assay.method = contents.method;
    assay.isCalibration = demo.calibration;
    assay.stationId = 1;
    assay.hidden = demo.hidden;
    writer_.AddAssay(assay, peaks);
    written_.push_back(demo);
  }

  fs::path files_;
  HostDatabaseWriter writer_;
  std::mt19937 random_{20240303};
  std::int32_t nextId_ = 1;
  bool hideNext_ = false;
  std::vector<double> deviationNext_;  // %, one per component; empty: drawn
  std::vector<ChromatogramPeak> extra_;
  std::vector<DemoAssay> written_;
};

std::vector<double> Column(double DemoComponent::*field) {
  std::vector<double> values;
  for (const DemoComponent& c : kComponents) values.push_back(c.*field);
  return values;
}

std::vector<double> Values(const double (&values)[kCount]) {
  return std::vector<double>(std::begin(values), std::end(values));
}

void WriteProfile(const fs::path& folder) {
  host::HostOptions options;
  options.workspace = folder;
  host::StandaloneHost host(options);
  HostApi api(host.services());
  api.SetProfilePrefix("plugins\\plugZeta");
  api.ProfileSetInt("settings", "calc_type", 1);  // GOST R 54484-2011, calibration coefficients
  api.ProfileSetInt("settings", "detect_type", 0);
  api.ProfileSetInt("settings", "grad_units", 0);
}

}  // namespace

DemoWorkspace WriteDemoWorkspace(const fs::path& folder) {
  if (fs::exists(folder / kHostDatabaseName)) {
    throw std::runtime_error(folder.string() + " already holds a workspace");
  }
  fs::create_directories(folder / kChromatogramFolder);
  std::vector<DemoAssay> assays;
  {
    Generator g(folder);
    const std::string mixture1 = "ГС СУГ №0415";
    const std::string mixture2 = "ГС СУГ №0522";
    g.AddMixture(1, mixture1, "Б-4471");
    g.AddMixture(2, mixture2, "Б-5190");
    const std::vector<double> lpgMole = MassToMole(kLpgMass);
    const std::vector<double> lpgMass = Values(kLpgMass);
    const std::vector<double> certified = Values(kMixtureMole);
    const std::vector<double> response = Column(&DemoComponent::response);
    const std::vector<double> k33012 = Column(&DemoComponent::k33012);
    const std::vector<double> k76 = Column(&DemoComponent::k10679tcd);
    const auto n = [](int i) { return std::to_string(i); };

    // GOST R 54484-2011: five calibration runs of the mixture, two analyses of a sample.
    for (int i = 1; i <= 5; ++i) {
      g.Add("54484", "54484-grad-" + n(i), "ГС СУГ#ГС-0415", mixture1, true, certified, response);
    }
    for (int i = 1; i <= 2; ++i) {
      g.Add("54484", "54484-proba-" + n(i), "СУГ резервуар 3", "", false, lpgMole, response);
    }
    // GOST 33012-2014 method B: three analyses.
    for (int i = 1; i <= 3; ++i) {
      g.Add("33012", "33012-proba-" + n(i), "СУГ цистерна 51", "", false, lpgMass, k33012);
    }
    // GOST 10679-76, TCD: two analyses, each on two channels.
    for (int i = 1; i <= 2; ++i) {
      g.Add("10679-76", "10679-76-proba-" + n(i), "СУГ ПБТ партия 7", "", false, lpgMass, k76,
            true);
    }
    // GOST 10679-2019, relative calibration: three calibrations, two analyses, on the detector
    // of the 2019 coefficients. With the demo's units (mass) the method takes the mixture's
    // certified concentrations as mass % and gives mass fractions.
    const std::vector<double> k2019 = Column(&DemoComponent::k2019demo);
    for (int i = 1; i <= 3; ++i) {
      g.DeviateNext(kCalibrationDeviation2019[i - 1]);
      g.Add("10679-2019 rel", "2019-rel-grad-" + n(i), "ГС СУГ#ГС-0522", mixture2, true, certified,
            k2019);
    }
    for (int i = 1; i <= 2; ++i) {
      g.Add("10679-2019 rel", "2019-rel-proba-" + n(i), "СУГ ПТ партия 12", "", false, lpgMass,
            k2019);
    }
    // GOST 10679-2019, absolute calibration: three calibrations, two analyses.
    for (int i = 1; i <= 3; ++i) {
      g.Add("10679-2019 abs", "2019-abs-grad-" + n(i), "ГС СУГ#ГД-0522", mixture2, true, certified,
            response);
    }
    for (int i = 1; i <= 2; ++i) {
      g.Add("10679-2019 abs", "2019-abs-proba-" + n(i), "СУГ ПТ партия 13", "", false, lpgMole,
            response);
    }

    // Faults: a peak no catalogue knows, a component missing from one analysis, a damaged file,
    // a hidden assay.
    g.ExtraPeakNext("неизвестный", 4.6, 1500.0);
    g.Add("faults", "fault-unknown-peak", "СУГ проба с лишним пиком", "", false, lpgMass, k76);
    std::vector<double> withoutIsopentane = lpgMass;
    withoutIsopentane[4] = 0.0;
    g.Add("faults", "fault-missing-component", "СУГ проба без изопентана", "", false,
          withoutIsopentane, k76);
    const DemoAssay damaged =
        g.Add("faults", "fault-damaged-file", "СУГ проба, файл поврежден", "", false, lpgMass, k76);
    g.Damage(damaged.id);
    g.HideNext();
    g.Add("faults", "fault-hidden", "СУГ скрытая проба", "", false, lpgMass, k76);
    assays = g.written();
  }
  WriteProfile(folder);
  return DemoWorkspace{folder / kHostDatabaseName, folder / kProfileName, assays};
}

}  // namespace zeta::workspace
