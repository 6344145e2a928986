/*
 * Parses text read off the plug-in's pages: numbers in grid cells, including one after a "±" sign,
 * and the message log split into numbered messages. ParseMessageText cuts the log into lines and
 * uses HeaderOf to recognise headers. It adds every other non-blank line to the latest message's
 * text.
 */
#include "results.h"

#include <cctype>
#include <cstdlib>

#include "platform/c_locale.h"

namespace zeta::cli {
namespace {

// Matching is bytewise, so the sign is found only where the text uses the same encoding as this
// literal.
constexpr std::string_view kPlusMinus = "±";

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimLeft(text);
  // Trailing carriage returns are also stripped, while only spaces and tabs are stripped at the
  // front.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<double> NumberAt(std::string_view text) {
  text = TrimLeft(text);
  // An uncertainty column shows "±0.136": its number is the one after the sign.
  if (text.substr(0, kPlusMinus.size()) == kPlusMinus)
    text = TrimLeft(text.substr(kPlusMinus.size()));
  if (text.empty()) return std::nullopt;
  const char first = text.front();
  // A number has to start with a digit, or with a sign or dot followed by a digit. "-.5" and a
  // lone "-" therefore return nullopt before any parsing.
  const bool startsNumber = std::isdigit(static_cast<unsigned char>(first)) != 0 ||
                            ((first == '-' || first == '+' || first == '.') && text.size() > 1 &&
                             std::isdigit(static_cast<unsigned char>(text[1])) != 0);
  if (!startsNumber) return std::nullopt;
  std::size_t consumed = 0;
  const double value = ParseDouble(text, &consumed);
  // Nothing parsed means the text holds no number.
  if (consumed == 0) return std::nullopt;
  return value;
}

// The header line of a message: "12.  Ошибка! " gives 12 and the level of the word.
std::optional<LogMessage> HeaderOf(std::string_view line,
                                   const std::vector<std::string>& levelWords) {
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])) != 0) {
    ++digits;
  }
  // The digits must be followed directly by '.'. For "12.  Ошибка! " this gives 2 digits, and the
  // trimmed rest "Ошибка!" matches word 0 plus "!", so the result is number 12 at level 0.
  if (digits == 0 || digits >= line.size() || line[digits] != '.') return std::nullopt;
  const std::string_view rest = Trim(line.substr(digits + 1));
  // At most three words are tried, matching the three MessageLevel values.
  for (std::size_t level = 0; level < levelWords.size() && level < 3; ++level) {
    if (rest == levelWords[level] + "!") {
      LogMessage message;
      message.number = std::atoi(std::string(line.substr(0, digits)).c_str());
      message.level = static_cast<MessageLevel>(level);
      message.levelText = levelWords[level];
      return message;
    }
  }
  return std::nullopt;
}

}  // namespace

const char* LevelName(MessageLevel level) {
  switch (level) {
    case MessageLevel::Error: return "error";
    case MessageLevel::Warning: return "warning";
    case MessageLevel::Information: return "information";
  }
  // A value outside the three cases falls back to "error".
  return "error";
}

std::optional<double> LeadingNumber(const std::string& text) { return NumberAt(text); }

std::optional<double> UncertaintyOf(const std::string& text) {
  const std::size_t at = text.find(kPlusMinus);
  if (at == std::string::npos) return std::nullopt;
  // This takes the number after the first "±", so "1.2 ±0.136" gives 0.136.
  return NumberAt(std::string_view(text).substr(at + kPlusMinus.size()));
}

std::vector<LogMessage> ParseMessageText(const std::string& text,
                                         const std::vector<std::string>& levelWords) {
  std::vector<LogMessage> messages;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // The '\r' of CRLF line ends is removed before a line is matched.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (std::optional<LogMessage> header = HeaderOf(line, levelWords)) {
      messages.push_back(std::move(*header));
      continue;
    }
    if (messages.empty()) continue;  // the text of an empty log
    const std::string_view body = Trim(line);
    if (body.empty()) continue;
    std::string& target = messages.back().text;
    // Continuation lines are joined to the message with newlines.
    if (!target.empty()) target += "\n";
    target += body;
  }
  return messages;
}

}  // namespace zeta::cli
