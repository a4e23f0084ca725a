#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qlx {

/// The log table: row 0 the fixed header, rows 1 to n the records, five text cells a row.
class LogTable {
 public:
  static constexpr int kColumns = 5;
  using Row = std::array<std::string, kColumns>;

  enum class Alignment { Centre, RightTop };
  /// One column's header, width and alignment.
  struct Column {
    std::string_view header;
    int widthTwips;
    Alignment alignment;
  };
  /// The five columns: record number, charger voltage, current, battery 1 and 2 voltages.
  static const std::array<Column, kColumns>& columns();
  /// The table's width.
  static constexpr int kWidthTwips = 3780;

  /// Keeps only the header row.
  void resetToHeader();
  /// Appends a row from a text whose cells are separated by tab characters.
  void addRow(std::string_view tabSeparated);
  /// Row 0 is the header.
  int rowCount() const { return static_cast<int>(rows_.size()); }
  const Row& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }

 private:
  std::vector<Row> rows_;
};

}  // namespace qlx
