#pragma once
// A small JSON writer (RFC 8259) for the command-line tools: objects and arrays indented by two
// spaces, strings escaped, numbers printed in the C locale with as many digits as it takes to
// read back the same double. It gathers the text in memory, or hands it to a file in pieces so
// that a large document never has to fit in memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zeta {

// The text as a JSON string with its quotes: '"', '\\' and the control characters U+0000..U+001F
// are escaped; a malformed UTF-8 sequence becomes U+FFFD, so the output is always valid UTF-8.
std::string JsonString(std::string_view text);

// The shortest of 15, 16 or 17 significant digits that reads back as the same double. JSON has no
// literal for NaN or the infinities; they are written as the strings "NaN", "Infinity" and
// "-Infinity" so that the value still shows.
std::string JsonNumber(double value);

class JsonWriter {
 public:
  // Gathers the whole text in memory (text()).
  JsonWriter() = default;
  // Writes the text to `sink` whenever `bufferBytes` have gathered; Flush() writes the rest.
  explicit JsonWriter(std::FILE* sink, std::size_t bufferBytes = std::size_t{1} << 20)
      : sink_(sink), bufferBytes_(bufferBytes) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The name of the next member of the current object.
  void Key(std::string_view name);

  void String(std::string_view text);
  void Number(double value);
  void Integer(std::int64_t value);
  void Unsigned(std::uint64_t value);
  void Bool(bool value);

  template <typename Value>
  void Member(std::string_view name, const Value& value) {
    Key(name);
    Write(value);
  }

  // The text written so far, with a final line break once the outermost value is closed; with a
  // sink, what has not been handed to it yet.
  const std::string& text() const { return text_; }

  // Hands the gathered text to the sink (with no sink: nothing to do). False when writing to the
  // sink has failed, now or before.
  bool Flush();
  // Whether anything has been handed to the sink.
  bool flushedAny() const { return flushedAny_; }

 private:
  void Write(const std::string& value) { String(value); }
  void Write(double value) { Number(value); }
  void Write(bool value) { Bool(value); }
  void Write(std::int32_t value) { Integer(value); }
  void Write(std::int64_t value) { Integer(value); }
  void Write(std::uint32_t value) { Unsigned(value); }
  void Write(std::uint64_t value) { Unsigned(value); }

  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void NewLine();
  void FlushWhenFull();

  std::string text_;
  std::vector<bool> containerHasMembers_;  // one entry per open object or array
  bool afterKey_ = false;
  std::FILE* sink_ = nullptr;
  std::size_t bufferBytes_ = 0;
  bool sinkFailed_ = false;
  bool flushedAny_ = false;
};

}  // namespace zeta
