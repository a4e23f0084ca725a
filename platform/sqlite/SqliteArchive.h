#pragma once

#include <string>
#include <utility>

#include "platform/LogArchive.h"

struct sqlite3;

namespace qlx {

/// The archive in one SQLite file: write-ahead logging, one transaction a call, a busy
/// timeout so that two programs archiving at once both succeed, and a schema version that
/// opening migrates.
class SqliteArchive : public LogArchive {
 public:
  /// How long a call waits for another program's transaction before it gives up.
  static constexpr int kBusyTimeoutMs = 10000;
  /// The schema version this program writes.
  static constexpr int kSchemaVersion = 1;

  /// The archive at path, opened at its first use: made with its folder when missing, an
  /// older schema migrated. A file that is not a readable archive is never overwritten: it
  /// is renamed aside, a new archive begun, and the notice says so. A call fails with the
  /// reason when no archive can be opened (among them one of a newer schema).
  explicit SqliteArchive(std::string path) : path_(std::move(path)) {}
  ~SqliteArchive() override;

  SqliteArchive(const SqliteArchive&) = delete;
  SqliteArchive& operator=(const SqliteArchive&) = delete;

  const std::string& path() const { return path_; }
  std::string takeNotice() override { return std::exchange(notice_, {}); }

  std::optional<ArchiveTip> tip(const std::string& port, const std::string& model,
                                std::string& error) override;
  std::optional<std::vector<ArchivedRecord>> seriesRecords(long long seriesId, long long fromSeq,
                                                           long long toSeq,
                                                           std::string& error) override;
  std::optional<MergeOutcome> merge(const ArchiveMerge& merge, std::string& error) override;
  std::optional<std::vector<ArchiveCharger>> chargers(std::string& error) override;
  std::optional<std::vector<ArchivedRecord>> period(long long chargerId, long long fromMinute,
                                                    long long toMinute,
                                                    std::string& error) override;
  bool rename(const std::string& name, const std::string& newName, std::string& error) override;
  bool forget(const std::string& name, std::string& error) override;

 private:
  /// Opens the file at the first call; false and the reason when it cannot.
  bool ready(std::string& error);
  bool migrate(std::string& error);
  /// "archive PATH: reason", with the reasons a user can act on said plainly.
  std::string failure(int code) const;

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string notice_;
};

}  // namespace qlx
