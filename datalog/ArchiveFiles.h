#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datalog/LogDate.h"
#include "platform/LogArchive.h"

namespace qlx {

/// A saved log file as the archive takes it in: its records oldest first, each with its
/// time, numbered from 0 in the file.
struct ImportedLog {
  std::vector<ArchivedRecord> records;
};

/// Reads a saved log file of the CSV layout strictly, for the archive: the file type, a time
/// stamp with a date (in the given order) and a time, the description, the header, then
/// records of five fields, values with at most two decimals. Nothing and "line N: why" in
/// error at the first line that is not so, so that a damaged file archives nothing.
std::optional<ImportedLog> readImportedLog(std::string_view text, DateOrder order,
                                           std::string& error);

/// Where a file's records join the charger's archived ones.
struct ImportPlace {
  std::optional<long long> seriesId;  ///< the series it overlaps; nothing: a series of its own
  long long offset = 0;               ///< the series number of the file's first record
};

/// The series the imported records overlap record for record (same values, times within
/// half an hour), given the charger's archived records around their span; the longest
/// overlap wins. Without one the file begins a series of its own, numbered from 0.
ImportPlace placeImport(const ImportedLog& log, const std::vector<ArchivedRecord>& around);

/// How far around an imported file's span the archived records are looked at, in minutes.
inline constexpr long long kImportSlackMinutes = 30;

/// The formats of an export from the archive.
enum class ArchiveExportFormat { Csv, Json, Log };

/// The lines of an export of archived records (each written with a line end). CSV: a header
/// line, then time (ISO 8601, local), charger V, current, battery 1 and 2 V; JSON: one object
/// with the charger and one record a line; Log: the saved log layout that "Open" reads, its
/// time stamp that of the last record in this short date.
std::vector<std::string> archiveExportLines(const std::string& charger,
                                            const std::vector<ArchivedRecord>& records,
                                            ArchiveExportFormat format,
                                            const std::string& lastShortDate);

}  // namespace qlx
