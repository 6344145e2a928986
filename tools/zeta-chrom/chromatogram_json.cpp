/*
 * Turns a loaded chromatogram file into one JSON object: the version, the passport with its
 * columns and extras, then each channel with its peaks. Each writer below opens and closes exactly
 * one object on the shared JsonWriter and nests the smaller writers inside it, so brackets pair up
 * as long as every call runs to the end. Keys come out in a fixed order, and the passport, column
 * and peak keys are the XML names rather than the field names. ChromatogramJson returns the whole
 * text from a writer given no sink, while WriteChromatogramJson lets a caller's writer stream the
 * same output.
 */
#include "chromatogram_json.h"

#include "json_writer.h"

namespace zeta {
namespace {

void WriteColumn(const ColumnDescription& column, JsonWriter& json) {
  json.BeginObject();
  json.Member("channel", column.channel);
  json.Member("name", column.name);
  json.Member("brand", column.brand);
  json.Member("type", column.type);
  json.Member("diameter", column.diameter);
  json.Member("length", column.length);
  json.Member("carrier", column.carrier);
  json.Member("phase", column.phase);
  json.Member("percent", column.percent);
  json.Member("unit", column.unit);
  json.Member("fraction0", column.fraction0);
  json.Member("fraction1", column.fraction1);
  json.Member("film", column.film);
  json.Member("part", column.part);
  json.Member("serial", column.serial);
  json.EndObject();
}

// The JSON keys differ from the field names here: analysisDate goes out as "andate" and assayId as
// "assayid".
void WritePassport(const ChromatogramPassport& passport, JsonWriter& json) {
  json.BeginObject();
  json.Member("assayid", passport.assayId);
  json.Member("series", passport.series);
  json.Member("andate", passport.analysisDate);
  json.Member("duration", passport.duration);
  json.Member("sample", passport.sample);
  json.Member("method", passport.method);
  json.Member("graduation", passport.graduation);
  json.Member("date", passport.date);
  json.Member("defect", passport.defect);
  json.Member("mixture", passport.mixture);
  // "columns" and "extras" are always present; an empty list is written as [] because Close adds
  // no newline to a container without members.
  json.Key("columns");
  json.BeginArray();
  for (const ColumnDescription& column : passport.columns) WriteColumn(column, json);
  json.EndArray();
  json.Key("extras");
  json.BeginArray();
  for (const PassportExtra& extra : passport.extras) {
    json.BeginObject();
    json.Member("key", extra.key);
    json.Member("title", extra.title);
    json.Member("value", extra.value);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WritePeak(const ChannelPeak& peak, JsonWriter& json) {
  json.BeginObject();
  json.Member("front", peak.front);
  json.Member("back", peak.back);
  json.Member("time", peak.time);
  json.Member("area", peak.area);
  json.Member("height", peak.height);
  json.Member("concent", peak.concent);
  json.Member("name", peak.name);
  json.Member("reference", peak.reference);
  json.Member("left", peak.left);
  json.Member("right", peak.right);
  json.Member("flags", peak.flags);
  json.Member("front_base_height", peak.front_base_height);
  json.Member("back_base_height", peak.back_base_height);
  json.Member("index", peak.index);
  json.EndObject();
}

void WriteChannel(const ChromatogramChannel& channel, JsonWriter& json) {
  json.BeginObject();
  json.Member("number", channel.number);
  // Only the number of samples is written, never the samples themselves; the cast gives the count
  // a fixed width whatever width size_t has.
  json.Member("sampleCount", static_cast<std::uint64_t>(channel.samples.size()));
  json.Member("valueA", channel.channelValueA);
  json.Member("valueB", channel.channelValueB);
  json.Key("peaks");
  json.BeginArray();
  for (const ChannelPeak& peak : channel.peaks) WritePeak(peak, json);
  json.EndArray();
  json.EndObject();
}

}  // namespace

void WriteChromatogramJson(const COryxFile4& file, JsonWriter& json) {
  json.BeginObject();
  // The version goes out as an unsigned 32-bit number, whatever its declared type.
  json.Member("version", static_cast<std::uint32_t>(file.version));
  json.Key("passport");
  WritePassport(file.passport, json);
  json.Key("channels");
  json.BeginArray();
  for (const ChromatogramChannel& channel : file.channels) WriteChannel(channel, json);
  json.EndArray();
  json.EndObject();
}

std::string ChromatogramJson(const COryxFile4& file) {
  JsonWriter json;
  WriteChromatogramJson(file, json);
  return json.text();
}

// Writes {"error": code} on a writer of its own, independent of any chromatogram output; the code
// is narrowed to 32 bits.
std::string LoadErrorJson(int code) {
  JsonWriter json;
  json.BeginObject();
  json.Member("error", static_cast<std::int32_t>(code));
  json.EndObject();
  return json.text();
}

}  // namespace zeta
