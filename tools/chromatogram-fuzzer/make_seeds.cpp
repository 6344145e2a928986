// Writes a few small chromatogram files with SaveFile into the folder given as the only argument:
// the seed corpus of the fuzzer.
#include <cstdio>
#include <string>

#include "input/chromatogram_file.h"

namespace {

zeta::COryxFile4 EmptyFile() { return zeta::COryxFile4(); }

zeta::COryxFile4 FullFile() {
  zeta::COryxFile4 file;
  zeta::ChromatogramPassport& passport = file.passport;
  passport.assayId = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
  passport.series = "S<1>&\"2\"";
  passport.analysisDate = 1700000000;
  passport.duration = 12.5;
  passport.sample = "Проба#ГС-1";
  passport.method = "method";
  passport.graduation = true;
  passport.date = 1700000100;
  passport.mixture = "ГС-1";
  zeta::ColumnDescription column;
  column.channel = 1;
  column.name = "Al2O3";
  column.diameter = 0.32;
  column.length = 50;
  passport.columns = {column};
  passport.extras = {{"operator", "Оператор", "Иванов"}, {"station", "Станция", "ХГ-1"}};
  for (std::int32_t number : {0, 1}) {
    zeta::ChromatogramChannel channel;
    channel.number = number;
    channel.samples = {1, 2, 3, 0xFFFFFFFF};
    channel.channelValueA = 0.1;
    channel.channelValueB = 2.0;
    zeta::ChannelPeak peak;
    peak.name = "пропан";
    peak.time = 1.25;
    peak.area = 1000.5;
    peak.reference = true;
    peak.flags = 3;
    channel.peaks = {peak, zeta::ChannelPeak{}};
    file.channels.push_back(channel);
  }
  return file;
}

zeta::COryxFile4 BlocksOnly() {
  zeta::COryxFile4 file;
  file.version = 0;
  file.channels.resize(3);
  for (std::size_t i = 0; i < file.channels.size(); ++i) {
    file.channels[i].number = static_cast<std::int32_t>(i + 5);
    file.channels[i].samples.assign(i * 3, 7u);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::pair<const char*, zeta::COryxFile4> seeds[] = {
      {"empty.chr", EmptyFile()}, {"full.chr", FullFile()}, {"blocks.chr", BlocksOnly()}};
  for (const auto& [name, seed] : seeds) {
    zeta::COryxFile4 file = seed;
    if (const int code = file.SaveFile(folder + "/" + name); code != 0) {
      std::fprintf(stderr, "%s: SaveFile gave %d: %s\n", name, code, file.errorDetail().c_str());
      return 1;
    }
  }
  return 0;
}
