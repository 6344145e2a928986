#pragma once
// Test helpers for chromatogram files: a builder of file images byte by byte (so that tests can
// produce damaged files the writer never would), small XML documents, a filled-in sample file, and
// a temporary folder.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "input/chromatogram_file.h"
#include "support/temp_dir.h"

namespace zeta {

// Readable failure messages for the file's records.
inline void PrintTo(const ChannelPeak& peak, std::ostream* out) {
  *out << "{front " << peak.front << ", back " << peak.back << ", time " << peak.time << ", area "
       << peak.area << ", height " << peak.height << ", concent " << peak.concent << ", name \""
       << peak.name << "\", reference " << peak.reference << ", left " << peak.left << ", right "
       << peak.right << ", flags " << peak.flags << ", front_base_height " << peak.front_base_height
       << ", back_base_height " << peak.back_base_height << ", index " << peak.index << "}";
}

inline void PrintTo(const ChromatogramChannel& channel, std::ostream* out) {
  *out << "{number " << channel.number << ", " << channel.samples.size() << " samples, A "
       << channel.channelValueA << ", B " << channel.channelValueB << ", reserved "
       << channel.reserved << ", peaks " << ::testing::PrintToString(channel.peaks) << "}";
}

inline void PrintTo(const ColumnDescription& c, std::ostream* out) {
  *out << "{channel " << c.channel << ", name \"" << c.name << "\", brand \"" << c.brand
       << "\", type " << c.type << ", diameter " << c.diameter << ", length " << c.length
       << ", carrier \"" << c.carrier << "\", phase \"" << c.phase << "\", percent " << c.percent
       << ", unit " << c.unit << ", fraction0 " << c.fraction0 << ", fraction1 " << c.fraction1
       << ", film " << c.film << ", part \"" << c.part << "\", serial \"" << c.serial << "\"}";
}

inline void PrintTo(const PassportExtra& extra, std::ostream* out) {
  *out << "{\"" << extra.key << "\", \"" << extra.title << "\", \"" << extra.value << "\"}";
}

inline void PrintTo(const ChromatogramPassport& p, std::ostream* out) {
  *out << "{filePath \"" << p.filePath << "\", assayid \"" << p.assayId << "\", series \""
       << p.series << "\", andate " << p.analysisDate << ", duration " << p.duration
       << ", sample \"" << p.sample << "\", method \"" << p.method << "\", graduation "
       << p.graduation << ", date " << p.date << ", defect " << p.defect << ", mixture \""
       << p.mixture << "\", columns " << ::testing::PrintToString(p.columns) << ", extras "
       << ::testing::PrintToString(p.extras) << "}";
}

}  // namespace zeta

namespace zeta::test {

// Little-endian bytes appended one field at a time.
class ByteBuilder {
 public:
  ByteBuilder& U8(std::uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  ByteBuilder& U32(std::uint32_t value) { return Uint(value, 4); }
  ByteBuilder& U64(std::uint64_t value) { return Uint(value, 8); }
  ByteBuilder& F64(double value) { return U64(std::bit_cast<std::uint64_t>(value)); }
  ByteBuilder& Zeros(std::size_t count) {
    bytes_.append(count, '\0');
    return *this;
  }
  ByteBuilder& Raw(std::string_view text) {
    bytes_.append(text);
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  ByteBuilder& Uint(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) U8(static_cast<std::uint8_t>(value >> (8 * i)));
    return *this;
  }
  std::string bytes_;
};

// A whole file image: header, channel blocks, XML part. Unless set, the header's XML offset is
// where the XML part starts and each block announces as many samples as it holds.
class ChromatogramImage {
 public:
  ChromatogramImage& Magic(std::string_view threeBytes) {
    magic_ = threeBytes;
    return *this;
  }
  ChromatogramImage& Version(std::uint8_t version) {
    version_ = version;
    return *this;
  }
  ChromatogramImage& XmlOffset(std::uint64_t offset) {
    xmlOffset_ = offset;
    return *this;
  }
  ChromatogramImage& Block(std::uint8_t number, const std::vector<std::uint32_t>& samples,
                           double valueA = 0.0, double valueB = 0.0,
                           std::optional<std::uint64_t> announcedCount = std::nullopt) {
    blocks_.U8(number).Zeros(7).F64(valueA).F64(valueB).U64(
        announcedCount.value_or(samples.size()));
    for (std::uint32_t sample : samples) blocks_.U32(sample);
    return *this;
  }
  // Raw bytes in the block area, e.g. a block header cut short.
  ChromatogramImage& BlockBytes(std::string_view bytes) {
    blocks_.Raw(bytes);
    return *this;
  }
  ChromatogramImage& Xml(std::string_view xml) {
    xml_ = xml;
    return *this;
  }

  std::string Bytes() const {
    ByteBuilder header;
    header.Raw(magic_).U8(version_).Zeros(4).U64(xmlOffset_.value_or(16 + blocks_.bytes().size()));
    return header.bytes() + blocks_.bytes() + xml_;
  }

 private:
  std::string magic_ = "STG";
  std::uint8_t version_ = 1;
  std::optional<std::uint64_t> xmlOffset_;
  ByteBuilder blocks_;
  std::string xml_;
};

// An XML part with the given passport children and channels children.
inline std::string XmlPart(std::string_view passportChildren,
                           std::string_view channelsChildren = "") {
  return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root version=\"1\"><passport>") +
         std::string(passportChildren) + "</passport><channels>" + std::string(channelsChildren) +
         "</channels></root>\n";
}

// A `channel` element with the given number (omitted when empty) and peaks named by `names`.
inline std::string ChannelXml(std::string_view number, const std::vector<std::string>& names) {
  std::string xml = "<channel>";
  if (!number.empty()) xml += "<number value=\"" + std::string(number) + "\"/>";
  xml += "<table>";
  for (const std::string& name : names) xml += "<item><name value=\"" + name + "\"/></item>";
  return xml + "</table></channel>";
}

inline std::vector<std::string> PeakNames(const ChromatogramChannel& channel) {
  std::vector<std::string> names;
  for (const ChannelPeak& peak : channel.peaks) names.push_back(peak.name);
  return names;
}

// A file with every passport field, two columns, extras and two channels with peaks, filled with
// values that are easy to get wrong: texts with XML markup and Cyrillic letters, doubles that need
// all 17 digits, extreme integers.
inline COryxFile4 SampleFile() {
  COryxFile4 file;
  ChromatogramPassport& passport = file.passport;
  passport.assayId = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
  passport.series = "Серия <1> & \"2\" 'три'";
  passport.analysisDate = -1234567890123LL;
  passport.duration = 1.0 / 3.0;
  passport.sample = "Проба#ГС-12";
  passport.method = "ГОСТ 10679\tметод\nстрока";
  passport.graduation = true;
  passport.date = 9223372036854775807LL;
  passport.defect = false;
  passport.mixture = "ГСО 10539-2014";
  ColumnDescription column;
  column.channel = 1;
  column.name = "HP-PLOT Al2O3";
  column.brand = "brand";
  column.type = 2;
  column.diameter = 0.32;
  column.length = 50.000000000000007;
  column.carrier = "He";
  column.phase = "Al₂O₃/KCl";
  column.percent = 1e-300;
  column.unit = -3;
  column.fraction0 = 0.1;
  column.fraction1 = 1.7976931348623157e308;
  column.film = 5e-324;
  column.part = "19091P-S12";
  column.serial = "US1234";
  passport.columns = {column, ColumnDescription{}};
  passport.extras = {{"operator", "Оператор", "Иванов И. И."},
                     {"station", "Станция", "Хромос-1000 №5"},
                     {"note", "", ""}};

  ChromatogramChannel first;
  first.number = 0;
  first.samples = {0u, 1u, 0xFFFFFFFFu, 0x80000000u, 12345u};
  first.channelValueA = 0.05;
  first.channelValueB = -1e-9;
  ChannelPeak peak;
  peak.front = 1.5;
  peak.back = 2.25;
  peak.time = 1.8666666666666667;
  peak.area = 123456.789;
  peak.height = 9876.54321;
  peak.concent = 97.123456789012345;
  peak.name = "пропан";
  peak.reference = true;
  peak.left = -2147483647 - 1;
  peak.right = 2147483647;
  peak.flags = 0xFFFFFFFFu;
  peak.front_base_height = -0.5;
  peak.back_base_height = 0.0;
  peak.index = 300.25;
  first.peaks = {peak, ChannelPeak{}};

  ChromatogramChannel second;
  second.number = 255;
  second.samples.resize(1000);
  std::mt19937 random(7);
  for (std::uint32_t& sample : second.samples) sample = static_cast<std::uint32_t>(random());
  second.channelValueA = 100.0;
  second.channelValueB = 2.5;
  ChannelPeak other;
  other.name = "n-бутан";
  other.time = 4.2;
  second.peaks = {other};

  file.channels = {first, second};
  return file;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zeta::test
