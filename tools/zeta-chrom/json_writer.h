#pragma once
// A small JSON writer (RFC 8259) for the command-line tools: objects and arrays indented by two
// spaces, strings escaped, numbers printed in the C locale with as many digits as it takes to
// read back the same double.

#include <cstdint>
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

  // The text written so far, with a final line break once the outermost value is closed.
  const std::string& text() const { return text_; }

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

  std::string text_;
  std::vector<bool> containerHasMembers_;  // one entry per open object or array
  bool afterKey_ = false;
};

}  // namespace zeta
