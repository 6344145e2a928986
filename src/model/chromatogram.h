#pragma once
// Input records: a chosen chromatogram (host assay) with its peak table, calibration mixture, file
// contents and load problems.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/chromatogram_channel.h"
#include "model/enums.h"

namespace zeta {

struct ChromatogramPeak {
  std::string nameId;
  std::string name;  // component name the host assigned; matched against the catalogue aliases
  std::int32_t channel = 0;  // 0-based
  double area = 0.0;
  double concentration = 0.0;  // for a calibration chromatogram: the mixture's concentration
  double time = 0.0;           // retention time, minutes
  double front = 0.0;
  double back = 0.0;
};

enum class LoadMessageKind : std::int32_t {
  FileUnreadable = 0,
  MixtureTypeUndetermined = 1,
};

struct LoadMessage {
  LoadMessageKind kind = LoadMessageKind::FileUnreadable;
  std::string text;
};

struct MixtureComponent {
  std::string nameId;
  std::string name;
  double concentration = 0.0;
  double deviation = 0.0;
};

struct Mixture {
  std::int32_t id = 0;
  std::string name;
  std::string cylinder;
  std::int64_t releaseDate = -1;  // seconds since 1970-01-01 UTC; negative = none
  std::int64_t expiryDate = -1;
  MixtureType type = MixtureType::Undetermined;
  std::vector<MixtureComponent> components;
};

struct Chromatogram {
  std::int32_t id = 0;    // assay id in the host database
  std::int64_t date = 0;  // analysis time, seconds since 1970-01-01 UTC
  std::string filePath;
  std::string sample;
  std::string method;
  std::string mixtureName;
  bool isCalibration = false;
  std::string station;
  std::string operatorName;
  ChromatogramRole role = ChromatogramRole::None;
  std::shared_ptr<const Mixture> mixture;  // shared with the mixture cache; null = none
  std::vector<LoadMessage> loadMessages;
  std::vector<ChromatogramChannel> channels;
  std::vector<ChromatogramPeak> peaks;  // sorted by channel, then time
};

}  // namespace zeta
