#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qlx {

/// One log record of the archive.
struct ArchivedRecord {
  /// Its place in its series: consecutive records are consecutive numbers, and in a series
  /// of downloads the number modulo 4320 is the record's place in the charger's ring.
  long long seq = 0;
  /// Its time in minutes of the local calendar since 1970-01-01 00:00, no time zone.
  long long minute = 0;
  /// Charger voltage, current, battery 1 and battery 2 voltage, hundredths, as the charger
  /// sent them (65535 for "FFFF").
  std::array<int, 4> values{};
  /// The record's own number (its first two bytes); -1 when not known, as for imported logs.
  int number = -1;
  /// The series it belongs to, where a query spans several.
  long long seriesId = 0;
  bool operator==(const ArchivedRecord&) const = default;
};

/// A charger the archive knows.
struct ArchiveCharger {
  long long id = 0;
  std::string name;
  std::string model;      ///< model code, empty when not known
  std::string port;       ///< port list entry ("Com3"), empty for imported logs
  std::string firstSeen;  ///< ISO 8601 local time
  std::string lastSeen;
  long long records = 0;
  long long firstMinute = 0;  ///< of its oldest and newest record, when it has records
  long long lastMinute = 0;
};

/// The newest record of the series a charger's downloads continue, and how its last download
/// found the log.
struct ArchiveTip {
  long long chargerId = 0;
  long long seriesId = 0;
  ArchivedRecord newest;
  /// The records before it in its series, up to the newest, oldest first (at most ten).
  std::vector<ArchivedRecord> lastRecords;
  bool wrapped = false;  ///< the status wrap flag of the series' last download
};

/// One download or imported file, merged as a whole or not at all.
struct ArchiveMerge {
  /// The charger: by port and model for a download (made, with `name`, when new), by name
  /// alone when port is empty.
  std::string port;
  std::string model;
  std::string name;
  std::string time;  ///< ISO 8601 local time of its end
  int statusCount = 0;
  bool wrapped = false;
  enum class Kind { Full, Incremental, Import };
  Kind kind = Kind::Full;
  std::string ended;   ///< how it ended: "complete", "stopped: 20 of 35 records", …
  std::string reason;  ///< why a full download ran where an incremental one was asked for
  /// The series it continues; nothing starts a new one.
  std::optional<long long> seriesId;
  /// Its records; one the series holds already is kept as it was.
  std::vector<ArchivedRecord> records;
};

/// What a merge did.
struct MergeOutcome {
  long long chargerId = 0;
  std::string chargerName;
  long long seriesId = 0;
  long long downloadId = 0;
  long long added = 0;  ///< records new to the archive
};

/// The user's archive of downloaded and imported logs. Each call is one transaction; none
/// throws, every failure comes back with its reason in `error`.
class LogArchive {
 public:
  virtual ~LogArchive() = default;

  /// The tip of the charger on this port with this model; nothing when the archive does not
  /// know it (error empty) or cannot say (error set).
  virtual std::optional<ArchiveTip> tip(const std::string& port, const std::string& model,
                                        std::string& error) = 0;
  /// The records of a series from fromSeq to toSeq, in order.
  virtual std::optional<std::vector<ArchivedRecord>> seriesRecords(long long seriesId,
                                                                   long long fromSeq,
                                                                   long long toSeq,
                                                                   std::string& error) = 0;
  /// Merges a download or an imported file in one transaction.
  virtual std::optional<MergeOutcome> merge(const ArchiveMerge& merge, std::string& error) = 0;

  /// Every charger with its span and record count, by name.
  virtual std::optional<std::vector<ArchiveCharger>> chargers(std::string& error) = 0;
  /// A charger's records from fromMinute to toMinute, by time (every series).
  virtual std::optional<std::vector<ArchivedRecord>> period(long long chargerId,
                                                            long long fromMinute,
                                                            long long toMinute,
                                                            std::string& error) = 0;
  /// Gives a charger another name; false when it is unknown or the name is taken.
  virtual bool rename(const std::string& name, const std::string& newName, std::string& error) = 0;
  /// Removes a charger with its downloads and records.
  virtual bool forget(const std::string& name, std::string& error) = 0;
  /// What opening the archive had to tell once, such as a damaged file set aside; empty when
  /// nothing, and empty again once taken.
  virtual std::string takeNotice() { return {}; }
};

}  // namespace qlx
