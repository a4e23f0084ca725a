#include "datalog/CsvLog.h"

#include <cmath>

#include "datalog/TimeOfDay.h"
#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// What the reader would not take back whole: a separator, a quote, a line end, or a blank
// that it drops from either end of a field.
bool needsQuotes(std::string_view text) {
  return text.find_first_of(",\"\r\n") != std::string_view::npos ||
         (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string csvField(std::string_view field) {
  return needsQuotes(field) ? Quoted(field) : std::string(field);
}

std::string csvDescLine(std::string_view description) {
  // The blank after "Desc:" belongs to the layout, not to the user's text: only the
  // description decides, so an empty one keeps the line "Desc: " of the original files.
  std::string line = std::string(kDescPrefix) + std::string(description);
  return needsQuotes(description) ? Quoted(line) : line;
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += csvField(fields[i]);
  }
  return line;
}

std::vector<std::string> csvFields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto atLineEnd = [&] { return i >= n || text[i] == '\r' || text[i] == '\n'; };
  while (i < n) {
    // Line ends between fields, and so empty lines, hold no field.
    if (text[i] == '\r' || text[i] == '\n') {
      ++i;
      continue;
    }
    while (i < n && isBlank(text[i])) ++i;
    std::string field;
    if (i < n && text[i] == '"') {
      ++i;
      for (; i < n; ++i) {
        if (text[i] != '"') {
          field += text[i];
        } else if (i + 1 < n && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      // Anything after the closing quote up to the separator is not part of the field.
      while (!atLineEnd() && text[i] != ',') ++i;
    } else {
      while (!atLineEnd() && text[i] != ',') field += text[i++];
      while (!field.empty() && isBlank(field.back())) field.pop_back();
    }
    fields.push_back(std::move(field));
    if (i < n && text[i] == ',') {
      ++i;
      // A "," at the end of a line ends one more, empty field.
      if (atLineEnd()) fields.emplace_back();
    }
  }
  return fields;
}

std::string proposedLogName(const CalendarTime& t) {
  return "QLX-Log-" + twoDigits(t.year % 100) + twoDigits(t.month) + twoDigits(t.day) + "-" +
         twoDigits(t.hour) + twoDigits(t.minute) + twoDigits(t.second) + ".csv";
}

std::string csvPath(std::string_view chosen) {
  // Only the file name's own "." counts: a dot in a folder name ("/home/a.b/report") must not
  // send the log into another folder.
  const std::size_t slash = chosen.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = chosen.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart) return std::string(chosen) + ".csv";
  return std::string(chosen.substr(0, dot)) + ".csv";
}

std::string fileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string savedTimeLabel(std::string_view timeLabel, double lastRecord, double rangeEnd) {
  const std::size_t cut = timeLabel.size() >= 5 ? timeLabel.size() - 5 : 0;
  const std::string_view clock = timeLabel.substr(cut);
  const double hours = Val(clock.substr(0, 2));
  const double minutes = Val(clock.size() >= 2 ? clock.substr(clock.size() - 2) : clock);
  const long t = std::lrint(hours * 60 + minutes - (lastRecord - rangeEnd) * 10);
  return std::string(timeLabel.substr(0, cut)) + clockText(wrapIntoDay(t));
}

}  // namespace qlx
