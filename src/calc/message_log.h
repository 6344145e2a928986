#pragma once
// The message log of the last calculation run: errors and warnings that cite the clause of the
// standard concerned, rendered as one numbered text for the messages page; the report lists the
// errors.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/string_table.h"

namespace zeta {

class MessageLog {
 public:
  // Texts (numbered formats, captions) come from the given table, which must outlive the log.
  explicit MessageLog(const StringTable& strings);

  // Forgets the messages; the filters and the rendered text stay.
  void Clear();
  // Append a finished message (it may hold "\r\n" and "\t"); nothing is rendered yet.
  void AddError(std::string text);
  void AddWarning(std::string text);
  void AddInfo(std::string text);

  // Rebuilds the text: the shown kinds, errors first, then warnings, then information, numbered in
  // one sequence; the "no messages" text when nothing was added since the last Clear.
  const std::string& RenderText();

  void SetFilters(bool showErrors, bool showWarnings, bool showInfo);

  // Error number index (from 0) as the report lists it; empty past the last error.
  std::string FormatErrorForReport(std::size_t index) const;

  const std::string& text() const { return text_; }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  const std::vector<std::string>& infos() const { return infos_; }
  bool noMessages() const { return noMessages_ != 0; }
  bool showErrors() const { return showErrors_ != 0; }
  bool showWarnings() const { return showWarnings_ != 0; }
  bool showInfo() const { return showInfo_ != 0; }

 private:
  void AppendNumbered(std::int32_t formatId, const std::vector<std::string>& messages, int& number);

  const StringTable& strings_;
  std::string text_;
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
  std::vector<std::string> infos_;
  std::int32_t noMessages_ = 1;
  std::int32_t showErrors_ = 1;
  std::int32_t showWarnings_ = 1;
  std::int32_t showInfo_ = 1;
};

}  // namespace zeta
