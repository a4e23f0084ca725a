/*
 * Turns tab-separated texts into table rows. resetToHeader has to run before the first addRow,
 * because a new table has no rows and the record would become row 0.
 */
#include "form/LogTable.h"

namespace qlx {

const std::array<LogTable::Column, LogTable::kColumns>& LogTable::columns() {
  static const std::array<Column, kColumns> kColumnTable{{
      {"record", 600, Alignment::Centre},
      {"chr volt", 660, Alignment::RightTop},
      {"curr", 600, Alignment::RightTop},
      {"bat1 volt", 750, Alignment::RightTop},
      {"bat2 volt", 750, Alignment::RightTop},
  }};
  return kColumnTable;
}

void LogTable::resetToHeader() {
  Row header;
  for (int c = 0; c < kColumns; ++c) header[c] = std::string(columns()[c].header);
  rows_.assign(1, header);
}

// Missing cells stay empty and text past the fifth cell is dropped, so "7" fills one cell.
void LogTable::addRow(std::string_view tabSeparated) {
  Row row;
  for (int c = 0; c < kColumns; ++c) {
    const auto tab = tabSeparated.find('\t');
    row[c] = std::string(tabSeparated.substr(0, tab));
    if (tab == std::string_view::npos) break;
    tabSeparated.remove_prefix(tab + 1);
  }
  rows_.push_back(std::move(row));
}

}  // namespace qlx
