#include "input/chromatogram_xml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <string>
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
// or false.
template <typename Record, std::size_t N>
Record ReadRecord(const pugi::xml_node& parent, const Field<Record> (&fields)[N]) {
  Record record;
  for (const Field<Record>& field : fields) {
    ReadField(parent.child(field.name), field.member, record);
  }
  return record;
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
      passport.columns.push_back(ReadRecord(child, kColumnFields));
    } else {
      passport.extras.push_back({child.name(), child.attribute("title").as_string(),
                                 child.attribute("value").as_string()});
    }
  }
  return passport;
}

ChromatogramChannel* FindChannel(std::vector<ChromatogramChannel>& channels, int number) {
  auto found = std::find_if(channels.begin(), channels.end(),
                            [number](const ChromatogramChannel& c) { return c.number == number; });
  return found == channels.end() ? nullptr : &*found;
}

void ReadPeakTables(const pugi::xml_node& channelsElement,
                    std::vector<ChromatogramChannel>& channels) {
  for (const pugi::xml_node& channelElement : channelsElement.children("channel")) {
    const pugi::xml_attribute number = channelElement.child("number").attribute("value");
    if (!number || number.as_int() < 0) continue;
    ChromatogramChannel* channel = FindChannel(channels, number.as_int());
    if (channel == nullptr) continue;
    channel->peaks.clear();
    for (const pugi::xml_node& item : channelElement.child("table").children("item")) {
      channel->peaks.push_back(ReadRecord(item, kPeakFields));
    }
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
