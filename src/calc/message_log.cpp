/*
 * Keeps errors, warnings and infos in separate lists and renders them into one numbered text,
 * errors first. Each kind is shown only while its filter is on. noMessages_ is set by Clear and
 * reset by any Add.
 */
#include "calc/message_log.h"

#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta {

MessageLog::MessageLog(const StringTable& strings) : strings_(strings) {}

void MessageLog::Clear() {
  noMessages_ = 1;
  errors_.clear();
  warnings_.clear();
  infos_.clear();
}

void MessageLog::AddError(std::string text) {
  errors_.push_back(std::move(text));
  noMessages_ = 0;
}

void MessageLog::AddWarning(std::string text) {
  warnings_.push_back(std::move(text));
  noMessages_ = 0;
}

void MessageLog::AddInfo(std::string text) {
  infos_.push_back(std::move(text));
  noMessages_ = 0;
}

const std::string& MessageLog::RenderText() {
  text_.clear();
  // The flag ignores the filters: with only warnings logged and warnings hidden, the text comes
  // out empty rather than showing the no-messages line.
  if (noMessages_ != 0) {
    text_ = strings_.Load(ids::kNoMessages);
    return text_;
  }
  // Numbering runs on across kinds: two errors and one warning are numbered 1, 2, 3.
  int number = 0;
  if (showErrors_ != 0) AppendNumbered(ids::kErrorLine, errors_, number);
  if (showWarnings_ != 0) AppendNumbered(ids::kWarningLine, warnings_, number);
  if (showInfo_ != 0) AppendNumbered(ids::kInfoLine, infos_, number);
  return text_;
}

void MessageLog::AppendNumbered(std::int32_t formatId, const std::vector<std::string>& messages,
                                int& number) {
  const std::string format = strings_.Load(formatId);
  for (const std::string& message : messages) text_ += Format(format, ++number, message);
}

void MessageLog::SetFilters(bool showErrors, bool showWarnings, bool showInfo) {
  showErrors_ = showErrors ? 1 : 0;
  showWarnings_ = showWarnings ? 1 : 0;
  showInfo_ = showInfo ? 1 : 0;
}

std::string MessageLog::FormatErrorForReport(std::size_t index) const {
  // An index past the last error gives an empty string.
  if (index >= errors_.size()) return {};
  return Format("%s \r\n\t%s\r\n", strings_.Load(ids::kErrorCaption), errors_[index]);
}

}  // namespace zeta
