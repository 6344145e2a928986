#include "input/chromatogram_xml.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/c_locale.h"
#include "platform/format.h"

namespace zeta::chromatogram_xml {
namespace {

// Every value is the attribute `value` of an element named after the field. One table per record
// lists its fields in file order, so reading and writing cannot drift apart.
template <typename Record>
using FieldMember =
    std::variant<double Record::*, std::string Record::*, bool Record::*, std::int32_t Record::*,
                 std::uint32_t Record::*, std::int64_t Record::*>;

template <typename Record>
struct Field {
  const char* name;
  FieldMember<Record> member;
};

const Field<ChromatogramPassport> kPassportFields[] = {
    {"assayid", &ChromatogramPassport::assayId},
    {"series", &ChromatogramPassport::series},
    {"andate", &ChromatogramPassport::analysisDate},
    {"duration", &ChromatogramPassport::duration},
    {"sample", &ChromatogramPassport::sample},
    {"method", &ChromatogramPassport::method},
    {"graduation", &ChromatogramPassport::graduation},
    {"date", &ChromatogramPassport::date},
    {"defect", &ChromatogramPassport::defect},
    {"mixture", &ChromatogramPassport::mixture},
};

const Field<ColumnDescription> kColumnFields[] = {
    {"channel", &ColumnDescription::channel},     {"name", &ColumnDescription::name},
    {"brand", &ColumnDescription::brand},         {"type", &ColumnDescription::type},
    {"diameter", &ColumnDescription::diameter},   {"length", &ColumnDescription::length},
    {"carrier", &ColumnDescription::carrier},     {"phase", &ColumnDescription::phase},
    {"percent", &ColumnDescription::percent},     {"unit", &ColumnDescription::unit},
    {"fraction0", &ColumnDescription::fraction0}, {"fraction1", &ColumnDescription::fraction1},
    {"film", &ColumnDescription::film},           {"part", &ColumnDescription::part},
    {"serial", &ColumnDescription::serial},
};

const Field<ChannelPeak> kPeakFields[] = {
    {"front", &ChannelPeak::front},
    {"back", &ChannelPeak::back},
    {"time", &ChannelPeak::time},
    {"area", &ChannelPeak::area},
    {"height", &ChannelPeak::height},
    {"concent", &ChannelPeak::concent},
    {"name", &ChannelPeak::name},
    {"reference", &ChannelPeak::reference},
    {"left", &ChannelPeak::left},
    {"right", &ChannelPeak::right},
    {"flags", &ChannelPeak::flags},
    {"front_base_height", &ChannelPeak::front_base_height},
    {"back_base_height", &ChannelPeak::back_base_height},
    {"index", &ChannelPeak::index},
};

constexpr const char* kColumnElement = "column";

// --- reading -----------------------------------------------------------------------------------

// A missing attribute reads as empty text, which gives 0 or false below. Doubles go through the
// C-locale reader; pugixml's own integer and boolean readers do not depend on the locale. A boolean
// is true when its text starts with "1", "T", "Y", "t" or "y".
void ReadValue(const pugi::xml_attribute& attribute, double& value) {
  value = ParseDouble(attribute.as_string());
}
void ReadValue(const pugi::xml_attribute& attribute, std::string& value) {
  value = attribute.as_string();
}
void ReadValue(const pugi::xml_attribute& attribute, bool& value) { value = attribute.as_bool(); }
void ReadValue(const pugi::xml_attribute& attribute, std::int32_t& value) {
  value = attribute.as_int();
}
void ReadValue(const pugi::xml_attribute& attribute, std::uint32_t& value) {
  value = attribute.as_uint();
}
void ReadValue(const pugi::xml_attribute& attribute, std::int64_t& value) {
  value = attribute.as_llong();
}

template <typename Record>
void ReadField(const pugi::xml_node& element, const FieldMember<Record>& member, Record& record) {
  std::visit([&](auto pointer) { ReadValue(element.attribute("value"), record.*pointer); }, member);
}

// Reads each field from the first child element of its name; missing ones read as 0, empty text
// or false. Returns whether any field had a value attribute: when none had, `record` is exactly a
// default record.
template <typename Record, std::size_t N>
bool ReadRecord(const pugi::xml_node& parent, const Field<Record> (&fields)[N], Record& record) {
  bool anyValue = false;
  for (const Field<Record>& field : fields) {
    const pugi::xml_node element = parent.child(field.name);
    anyValue = anyValue || !element.attribute("value").empty();
    ReadField(element, field.member, record);
  }
  return anyValue;
}

// Appends the record `element` describes; one without any value (`<item/>`, `<column/>`) costs the
// list an index entry instead of a full record.
template <typename Record, std::size_t N>
void AppendRecord(const pugi::xml_node& element, const Field<Record> (&fields)[N],
                  RecordList<Record>& list) {
  Record record;
  if (ReadRecord(element, fields, record)) {
    list.push_back(std::move(record));
  } else {
    list.AppendDefault();
  }
}

template <typename Record, std::size_t N>
const Field<Record>* FindField(const char* name, const Field<Record> (&fields)[N]) {
  for (const Field<Record>& field : fields) {
    if (std::strcmp(field.name, name) == 0) return &field;
  }
  return nullptr;
}

// Children in document order: a known name sets its field (a later one wins), `column` appends a
// column description, any other name appends an extra entry.
ChromatogramPassport ReadPassport(const pugi::xml_node& passportElement) {
  ChromatogramPassport passport;
  for (const pugi::xml_node& child : passportElement.children()) {
    if (child.type() != pugi::node_element) continue;
    if (const Field<ChromatogramPassport>* field = FindField(child.name(), kPassportFields)) {
      ReadField(child, field->member, passport);
    } else if (std::strcmp(child.name(), kColumnElement) == 0) {
      AppendRecord(child, kColumnFields, passport.columns);
    } else {
      passport.extras.push_back({child.name(), child.attribute("title").as_string(),
                                 child.attribute("value").as_string()});
    }
  }
  return passport;
}

// The channel number of a `channel` element: the whole of its `number` element's value read as a
// decimal integer. A missing value, an empty one or text that is not a number ("abc", "1x", " 1")
// gives none, and the element is skipped like one without a number.
std::optional<int> ChannelNumber(const pugi::xml_node& channelElement) {
  const pugi::xml_attribute attribute = channelElement.child("number").attribute("value");
  const std::string_view text = attribute.as_string();
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The first channel of each number, found once, so that the peak tables are read in time
// proportional to the file however many blocks and `channel` elements it has.
std::unordered_map<int, ChromatogramChannel*> FirstChannelOfEachNumber(
    std::vector<ChromatogramChannel>& channels) {
  std::unordered_map<int, ChromatogramChannel*> firstOfNumber;
  for (ChromatogramChannel& channel : channels) firstOfNumber.try_emplace(channel.number, &channel);
  return firstOfNumber;
}

void ReadPeakTables(const pugi::xml_node& channelsElement,
                    std::vector<ChromatogramChannel>& channels) {
  const std::unordered_map<int, ChromatogramChannel*> firstOfNumber =
      FirstChannelOfEachNumber(channels);
  for (const pugi::xml_node& channelElement : channelsElement.children("channel")) {
    const std::optional<int> number = ChannelNumber(channelElement);
    if (!number || *number < 0) continue;
    const auto found = firstOfNumber.find(*number);
    if (found == firstOfNumber.end()) continue;
    ChromatogramChannel& channel = *found->second;
    channel.peaks.clear();
    const pugi::xml_node table = channelElement.child("table");
    const auto items = table.children("item");
    channel.peaks.reserve(static_cast<std::size_t>(std::distance(items.begin(), items.end())));
    for (const pugi::xml_node& item : items) AppendRecord(item, kPeakFields, channel.peaks);
  }
}

// --- writing -----------------------------------------------------------------------------------

// pugixml reports an allocation failure by an empty node or a false result instead of throwing;
// turning it into std::bad_alloc keeps a half-built document from being saved as if complete.
void Require(bool done) {
  if (!done) throw std::bad_alloc();
}

pugi::xml_node AppendElement(pugi::xml_node parent, const char* name) {
  pugi::xml_node element = parent.append_child(name);
  Require(!element.empty());
  return element;
}

pugi::xml_attribute AppendAttribute(pugi::xml_node element, const char* name) {
  pugi::xml_attribute attribute = element.append_attribute(name);
  Require(!attribute.empty());
  return attribute;
}

// Doubles with 17 significant digits, enough to read back the same double, in the C locale.
void WriteValue(pugi::xml_attribute attribute, double value) {
  Require(attribute.set_value(Format("%.17g", value).c_str()));
}
void WriteValue(pugi::xml_attribute attribute, const std::string& value) {
  Require(attribute.set_value(value.c_str(), value.size()));
}
void WriteValue(pugi::xml_attribute attribute, bool value) {
  Require(attribute.set_value(value ? "true" : "false"));
}
void WriteValue(pugi::xml_attribute attribute, std::int32_t value) {
  Require(attribute.set_value(value));
}
void WriteValue(pugi::xml_attribute attribute, std::uint32_t value) {
  Require(attribute.set_value(value));
}
void WriteValue(pugi::xml_attribute attribute, std::int64_t value) {
  Require(attribute.set_value(static_cast<long long>(value)));
}

template <typename Record, std::size_t N>
void WriteRecord(const Record& record, const Field<Record> (&fields)[N], pugi::xml_node parent) {
  for (const Field<Record>& field : fields) {
    pugi::xml_attribute value = AppendAttribute(AppendElement(parent, field.name), "value");
    std::visit([&](auto pointer) { WriteValue(value, record.*pointer); }, field.member);
  }
}

void WritePassport(const ChromatogramPassport& passport, pugi::xml_node passportElement) {
  WriteRecord(passport, kPassportFields, passportElement);
  for (const ColumnDescription& column : passport.columns) {
    WriteRecord(column, kColumnFields, AppendElement(passportElement, kColumnElement));
  }
  for (const PassportExtra& extra : passport.extras) {
    pugi::xml_node element = AppendElement(passportElement, extra.key.c_str());
    WriteValue(AppendAttribute(element, "title"), extra.title);
    WriteValue(AppendAttribute(element, "value"), extra.value);
  }
}

// Reading gives a peak table to the first channel of its number, so a later channel with the same
// number gets no element of its own: it would replace the first channel's peaks when read back.
bool NumberTakenEarlier(const std::vector<ChromatogramChannel>& channels, std::size_t index) {
  return std::any_of(
      channels.begin(), channels.begin() + static_cast<std::ptrdiff_t>(index),
      [&](const ChromatogramChannel& c) { return c.number == channels[index].number; });
}

void WriteChannels(const std::vector<ChromatogramChannel>& channels,
                   pugi::xml_node channelsElement) {
  for (std::size_t index = 0; index < channels.size(); ++index) {
    if (NumberTakenEarlier(channels, index)) continue;
    const ChromatogramChannel& channel = channels[index];
    pugi::xml_node channelElement = AppendElement(channelsElement, "channel");
    WriteValue(AppendAttribute(AppendElement(channelElement, "number"), "value"), channel.number);
    pugi::xml_node table = AppendElement(channelElement, "table");
    for (const ChannelPeak& peak : channel.peaks) {
      WriteRecord(peak, kPeakFields, AppendElement(table, "item"));
    }
  }
}

}  // namespace

const ChromatogramChannel* FirstRepeatedNumberWithPeaks(
    const std::vector<ChromatogramChannel>& channels) {
  for (std::size_t index = 0; index < channels.size(); ++index) {
    if (!channels[index].peaks.empty() && NumberTakenEarlier(channels, index))
      return &channels[index];
  }
  return nullptr;
}

namespace {

// The code units of an XML text in the encoding pugixml reads it in: one byte for UTF-8 (and
// Latin-1), else two or four bytes, little- or big-endian.
struct CodeUnits {
  const unsigned char* bytes;
  std::size_t count;
  std::size_t width;
  bool bigEndian;

  std::uint32_t operator[](std::size_t index) const {
    const unsigned char* unit = bytes + index * width;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      value |= std::uint32_t{unit[bigEndian ? width - 1 - i : i]} << (8 * i);
    }
    return value;
  }
};

// pugixml takes an XML text for UTF-16 or UTF-32 by its first four bytes (a byte order mark, or
// "<" and "<?" spelt in that encoding), and for UTF-8 otherwise.
CodeUnits InPugixmlEncoding(const unsigned char* bytes, std::size_t size) {
  const auto units = [&](std::size_t width, bool bigEndian) {
    return CodeUnits{bytes, size / width, width, bigEndian};
  };
  if (size >= 4) {
    const unsigned char d0 = bytes[0], d1 = bytes[1], d2 = bytes[2], d3 = bytes[3];
    if ((d0 == 0 && d1 == 0 && d2 == 0xFE && d3 == 0xFF) ||
        (d0 == 0 && d1 == 0 && d2 == 0 && d3 == '<'))
      return units(4, true);
    if ((d0 == 0xFF && d1 == 0xFE && d2 == 0 && d3 == 0) ||
        (d0 == '<' && d1 == 0 && d2 == 0 && d3 == 0))
      return units(4, false);
  }
  if (size >= 2) {
    if ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0 && bytes[1] == '<'))
      return units(2, true);
    if ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == '<' && bytes[1] == 0))
      return units(2, false);
  }
  return units(1, false);
}

}  // namespace

std::optional<std::size_t> FindNulCharacterReference(const char* text, std::size_t size) {
  const CodeUnits units = InPugixmlEncoding(reinterpret_cast<const unsigned char*>(text), size);
  for (std::size_t at = 0; at < units.count; ++at) {
    if (units.width == 1) {  // the common case: find the next '&' fast
      const void* amp = std::memchr(text + at, '&', units.count - at);
      if (amp == nullptr) break;
      at = static_cast<std::size_t>(static_cast<const char*>(amp) - text);
    } else if (units[at] != '&') {
      continue;
    }
    if (units.count - at < 4 || units[at + 1] != '#') continue;
    // The digits as pugixml reads them: hexadecimal after "&#x", else decimal, up to ';', the value
    // kept in 32 bits; no digit, or any other character, leaves the text as it is.
    const bool hex = units[at + 2] == 'x';
    std::size_t digit = at + (hex ? 3 : 2);
    std::uint32_t value = 0;
    bool anyDigit = false;
    for (; digit < units.count; ++digit) {
      const std::uint32_t c = units[digit];
      std::uint32_t digitValue = 0;
      if (c >= '0' && c <= '9') {
        digitValue = c - '0';
      } else if (hex && (c | 0x20u) >= 'a' && (c | 0x20u) <= 'f') {
        digitValue = (c | 0x20u) - 'a' + 10;
      } else {
        break;
      }
      value = value * (hex ? 16u : 10u) + digitValue;
      anyDigit = true;
    }
    if (anyDigit && digit < units.count && units[digit] == ';' && value == 0)
      return at * units.width;
  }
  return std::nullopt;
}

void ReadDocument(const pugi::xml_document& document, ChromatogramPassport& passport,
                  std::vector<ChromatogramChannel>& channels) {
  const pugi::xml_node root = document.child("root");
  passport = ReadPassport(root.child("passport"));
  ReadPeakTables(root.child("channels"), channels);
}

void BuildDocument(const ChromatogramPassport& passport,
                   const std::vector<ChromatogramChannel>& channels, pugi::xml_document& document) {
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  Require(!declaration.empty());
  WriteValue(AppendAttribute(declaration, "version"), std::string("1.0"));
  WriteValue(AppendAttribute(declaration, "encoding"), std::string("utf-8"));
  pugi::xml_node root = AppendElement(document, "root");
  WriteValue(AppendAttribute(root, "version"), std::int32_t{1});
  WritePassport(passport, AppendElement(root, "passport"));
  WriteChannels(channels, AppendElement(root, "channels"));
}

}  // namespace zeta::chromatogram_xml
