// Writes the seed corpus of the fuzzers into the folder given as the only argument: a few small
// chromatogram files written with SaveFile, and two large images built byte by byte that the writer
// never produces: many blocks with many `channel` elements, and a long table of empty rows.
#include <cstdint>
#include <cstdio>
#include <fstream>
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

void AppendUint64(std::uint64_t value, std::string& bytes) {
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(value >> (8 * i));
}

// "STG", version 1, the XML offset, `blocks` empty blocks numbered 0, then the XML part.
std::string Image(int blocks, const std::string& xml) {
  std::string bytes = "STG\x01";
  bytes.append(4, '\0');
  AppendUint64(16 + 32 * static_cast<std::uint64_t>(blocks), bytes);
  for (int i = 0; i < blocks; ++i) bytes.append(32, '\0');
  return bytes + xml;
}

std::string XmlPart(const std::string& passport, const std::string& channels) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root version=\"1\"><passport>" + passport +
         "</passport><channels>" + channels + "</channels></root>\n";
}

// About 700 KB: 10,000 blocks and 10,000 `channel` elements, half of them naming no block.
std::string ManyChannels() {
  std::string channels;
  for (int i = 0; i < 10000; ++i) {
    channels += i % 2 == 0 ? "<channel><number value=\"0\"/><table><item/></table></channel>"
                           : "<channel><number value=\"7\"/><table><item/></table></channel>";
  }
  return Image(10000, XmlPart("", channels));
}

// About 900 KB: 100,000 empty rows in one channel's table and 10,000 empty columns.
std::string ManyEmptyRows() {
  std::string items;
  for (int i = 0; i < 100000; ++i) items += "<item/>";
  std::string columns;
  for (int i = 0; i < 10000; ++i) columns += "<column/>";
  return Image(
      1, XmlPart(columns, "<channel><number value=\"0\"/><table>" + items + "</table></channel>"));
}

bool WriteRaw(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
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
  const std::pair<const char*, std::string> images[] = {{"many-channels.chr", ManyChannels()},
                                                        {"many-empty-rows.chr", ManyEmptyRows()}};
  for (const auto& [name, bytes] : images) {
    if (!WriteRaw(folder + "/" + name, bytes)) {
      std::fprintf(stderr, "%s: cannot write it\n", name);
      return 1;
    }
  }
  return 0;
}
