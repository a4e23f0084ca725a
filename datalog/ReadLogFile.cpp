#include "datalog/ReadLogFile.h"

#include <algorithm>
#include <vector>

#include "datalog/CsvLog.h"
#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

constexpr std::string_view kFileTypeTail = "QLX-Log";
constexpr std::size_t kFieldsPerRecord = 5;
// What a reader of the platform says of a file that ends inside a record.
constexpr const char* kPastEnd = "Input past end of file";
constexpr const char* kNotALog =
    "File Type Error! Line 1 is neither \"FileType: QLX-Log\" nor a dated log's header.";
constexpr const char* kFileTypeError = "File Type Error!";
constexpr std::string_view kTimeLead = "Time:";
constexpr std::string_view kDescLead = "Desc:";

/// The text up to the end of its first line, and the rest after the line end.
std::pair<std::string_view, std::string_view> splitLine(std::string_view text) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) return {text, {}};
  std::size_t next = end + 1;
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  return {text.substr(0, end), text.substr(next)};
}

/// The description line as one field: quoted as a whole, or the line as it stands.
std::string wholeLine(std::string_view line) {
  const std::vector<std::string> fields = csvFields(line);
  const auto first = line.find_first_not_of(" \t");
  if (fields.size() == 1 && first != std::string_view::npos && line[first] == '"') {
    return fields[0];
  }
  const auto last = line.find_last_not_of(" \t");
  return first == std::string_view::npos ? std::string{}
                                         : std::string(line.substr(first, last - first + 1));
}

/// The 1-based number of the text's last line that holds more than blanks, 0 for none.
std::size_t lastFilledLine(std::string_view text) {
  std::size_t line = 1;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
    } else if (text[i] != '\r' && text[i] != ' ' && text[i] != '\t') {
      filled = line;
    }
  }
  return filled;
}

/// What "Open" says of a file whose last record stops short of its fields.
std::string shortRecord(std::string_view text, std::size_t have, std::size_t fields) {
  return std::string(kPastEnd) + ": the last record, ending on line " +
         std::to_string(lastFilledLine(text)) + ", has " + std::to_string(have) + " of its " +
         std::to_string(fields) + " fields.";
}

/// The 1-based line of the text where an opening quote has no closing one, or 0.
std::size_t unterminatedQuoteLine(std::string_view text) {
  bool inside = false;
  std::size_t line = 1;
  std::size_t openedAt = 0;
  bool fieldStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inside) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          ++i;
        } else {
          inside = false;
        }
      } else if (c == '\n') {
        ++line;
      }
      continue;
    }
    if (c == '"' && fieldStart) {
      inside = true;
      openedAt = line;
    }
    if (c == '\n') ++line;
    if (c == ',' || c == '\n' || c == '\r') {
      fieldStart = true;
    } else if (c != ' ' && c != '\t') {
      fieldStart = false;
    }
  }
  return inside ? openedAt : 0;
}

std::string withoutTabs(std::string field) {
  std::replace(field.begin(), field.end(), '\t', ' ');
  return field;
}

bool isDatedHeader(const std::vector<std::string>& fields) {
  return std::equal(fields.begin(), fields.end(), kDatedColumns.begin(), kDatedColumns.end());
}

/// A log saved with each record's date and time: the records after the header line, and the
/// time label of the last one ("Time: 2026-05-04 14:30"), which carries no description.
LoadedLog parseDatedLog(std::string_view text, std::string_view records) {
  constexpr std::size_t kDatedFields = kDatedColumns.size();
  // "2026-05-04T14:30:00": the date, and the time of day from character 11 on.
  constexpr std::size_t kDateLength = 10;
  constexpr std::size_t kClockLength = 5;
  LoadedLog log;
  log.reached = LoadedLog::Reached::HeaderLines;
  log.table.resetToHeader();
  const std::vector<std::string> body = csvFields(records);
  std::string lastTime;
  for (std::size_t f = 0; f < body.size(); f += kDatedFields) {
    if (body.size() - f < kDatedFields) {
      log.error = shortRecord(text, body.size() - f, kDatedFields);
      return log;
    }
    const float number = Val(body[f + 1]);
    if (!(number > 0.0f)) continue;
    std::string row = numberText(shortestDouble(number));
    for (std::size_t k = 2; k < 2 + 4; ++k) row += "\t" + withoutTabs(body[f + k]);
    log.table.addRow(row);
    lastTime = body[f];
  }
  if (lastTime.size() >= kDateLength + 1 + kClockLength) {
    log.timeLabel = "Time: " + lastTime.substr(0, kDateLength) + " " +
                    lastTime.substr(kDateLength + 1, kClockLength);
  } else {
    log.timeLabel = "Time: ";
  }
  return log;
}

}  // namespace

LoadedLog parseLogFile(std::string_view text) {
  LoadedLog log;
  if (const std::size_t line = unterminatedQuoteLine(text)) {
    log.error = "A quote opened on line " + std::to_string(line) + " is never closed.";
    return log;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    log.error = std::string(kPastEnd) + ": the file is empty.";
    return log;
  }
  const auto [line1, afterFirst] = splitLine(text);
  std::vector<std::string> fields = csvFields(line1);
  if (isDatedHeader(fields)) return parseDatedLog(text, afterFirst);
  if (fields.empty()) {
    log.error = kNotALog;
    return log;
  }
  if (!fields[0].ends_with(kFileTypeTail)) {
    log.error = kNotALog;
    return log;
  }
  log.reached = LoadedLog::Reached::FileType;
  // Line 1 may hold more fields than its file type; they count as the lines after it do.
  std::vector<std::string> head(fields.begin() + 1, fields.end());
  // The line each of the time and the description stands on, for what a refusal says.
  std::vector<std::size_t> headLine(head.size(), 1);
  std::size_t lineNumber = 1;
  std::string_view rest = afterFirst;
  while (head.size() < 2 && !rest.empty()) {
    const auto [line, after] = splitLine(rest);
    rest = after;
    ++lineNumber;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (head.empty()) {
      for (auto& f : csvFields(line)) head.push_back(std::move(f));
    } else {
      head.push_back(wholeLine(line));
    }
    headLine.resize(head.size(), lineNumber);
  }
  if (head.size() < 2) {
    log.error = std::string(kPastEnd) + (head.empty() ? ": line 2, the time, is missing."
                                                      : ": line 3, the description, is missing.");
    return log;
  }
  // A saved log's time and description lines begin with their names; a file without them is
  // of another kind, and nothing of it is taken.
  const auto notA = [&](std::size_t at, const char* what, std::string_view lead) {
    log.reached = LoadedLog::Reached::Nothing;
    log.error = std::string(kFileTypeError) + " Line " + std::to_string(headLine[at]) + " is not " +
                what + " line: it does not begin with \"" + std::string(lead) + "\".";
    return log;
  };
  if (!head[0].starts_with(kTimeLead)) return notA(0, "a time", kTimeLead);
  if (!head[1].starts_with(kDescLead)) return notA(1, "a description", kDescLead);
  log.reached = LoadedLog::Reached::HeaderLines;
  log.timeLabel = head[0];
  if (head[1].size() > kDescPrefix.size()) log.description = head[1].substr(kDescPrefix.size());
  // Fields beyond the time and the description on their lines run on into the records.
  std::vector<std::string> body(head.begin() + 2, head.end());
  for (auto& f : csvFields(rest)) body.push_back(std::move(f));

  log.table.resetToHeader();
  for (std::size_t f = 0; f < body.size(); f += kFieldsPerRecord) {
    if (body.size() - f < kFieldsPerRecord) {
      log.error = shortRecord(text, body.size() - f, kFieldsPerRecord);
      return log;
    }
    const float number = Val(body[f]);
    if (!(number > 0.0f)) continue;
    std::string row = numberText(shortestDouble(number));
    for (std::size_t k = 1; k < kFieldsPerRecord; ++k) row += "\t" + withoutTabs(body[f + k]);
    log.table.addRow(row);
  }
  return log;
}

std::optional<LoadedLog> readLogFile(std::string_view text, std::string* error) {
  LoadedLog log = parseLogFile(text);
  if (!log.error.empty()) {
    if (error != nullptr) *error = log.error;
    return std::nullopt;
  }
  return log;
}

}  // namespace qlx
