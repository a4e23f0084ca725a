#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "datalog/LogBlocks.h"
#include "platform/Calendar.h"
#include "platform/LogArchive.h"

namespace qlx {

// How downloads meet the archive. A series numbers its records consecutively; in a series of
// downloads a record's number modulo 4320 is its place in the ring, so the ring's places map
// onto the series without the charger telling more than its status.

/// Minutes of the local calendar since 1970-01-01 00:00 (no time zone), and back.
long long civilMinutes(const CalendarTime& time);
CalendarTime civilTime(long long minutes);

/// A record of a block reply (24 digits) as the archive keeps it.
ArchivedRecord archivedRecord(std::string_view record, long long seq, long long minute);
/// The table row of an archived record, as a download writes it: the running number as
/// "0000", then the four values with two decimals after tab characters.
std::string archivedRow(int number, const ArchivedRecord& record);
/// A table row ("0001\t13.50\t…", or a saved file's fields) as record values: the four
/// values in hundredths; nothing when a value is no number with at most two decimals.
std::optional<std::array<int, 4>> rowValues(const std::vector<std::string_view>& cells);
/// True when a received record holds what the archive holds for it: the same values as
/// shown ("FFFF" and 0 alike) and, where both are known, the same record number.
bool sameRecord(const ArchivedRecord& a, const ArchivedRecord& b);

/// The ring's newest place by the status; -1 for an empty log.
int newestPlace(const LogStatus& status);
/// How many records a whole download of this status reads.
int ringRecords(const LogStatus& status);
/// The number the newest record of a ring gets in a new series.
long long newSeriesNewest(const LogStatus& status);

/// The plan of a download that reads only what the archive lacks.
struct IncrementalPlan {
  LogBlock check;               ///< the places read to check that the archive is right
  std::vector<LogBlock> fresh;  ///< the places after the newest archived one, oldest first
  long long newestSeq = 0;      ///< the series number of the charger's newest record
  int ringRecords = 0;          ///< records a whole download reads now
  long long checkSeq = 0;       ///< the series number of the check block's first place
  /// Records of the ring the archive gives: the first ringRecords - fresh ones.
  int archivedRecords() const;
};

/// The incremental plan for the archive's tip and the charger's status now, or why the whole
/// ring has to be read.
std::variant<IncrementalPlan, std::string> planIncremental(const ArchiveTip& tip,
                                                           const LogStatus& status,
                                                           long long nowMinute);
/// Nothing when the check block's records are the archived ones, else why not.
std::optional<std::string> checkArchived(const IncrementalPlan& plan, const ArchiveTip& tip,
                                         const std::vector<std::string>& checkRecords);
/// Whether a whole download (records numbered already) continues the tip's series: the tip's
/// records it holds are equal, and it holds at least one of them.
bool continuesSeries(const ArchiveTip& tip, const std::vector<ArchivedRecord>& records);

/// "6801 on Com3": the name a charger gets when the archive first sees it.
std::string defaultChargerName(const std::string& model, const std::string& port);

}  // namespace qlx
