/*
 * Stores chargers' records in a SQLite file and reads them back by series or by time. The queries
 * and changes begin with ready(), which opens the file at first use, sets an unreadable one aside
 * and builds the schema; a failure there leaves db_ null, so the next call tries again. Changes
 * run in a transaction that rolls back on an early return. A failed call gives its reason through
 * error, worded by failure() from the connection's latest message. merge() is the way records come
 * in, and tip() gives the end of a series that a later merge can continue.
 */
#include "platform/sqlite/SqliteArchive.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace qlx {

namespace {

// Version 1: chargers, their series of consecutive records, the downloads and imports that
// brought them, and each record once, tagged with the download that first brought it.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE chargers(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  model TEXT NOT NULL,
  port TEXT NOT NULL,
  first_seen TEXT NOT NULL,
  last_seen TEXT NOT NULL);
CREATE UNIQUE INDEX chargers_by_line ON chargers(port, model) WHERE port <> '';
CREATE TABLE series(
  id INTEGER PRIMARY KEY,
  charger_id INTEGER NOT NULL REFERENCES chargers(id),
  started TEXT NOT NULL);
CREATE INDEX series_by_charger ON series(charger_id);
CREATE TABLE downloads(
  id INTEGER PRIMARY KEY,
  charger_id INTEGER NOT NULL REFERENCES chargers(id),
  series_id INTEGER NOT NULL REFERENCES series(id),
  time TEXT NOT NULL,
  status_count INTEGER NOT NULL,
  wrapped INTEGER NOT NULL,
  kind TEXT NOT NULL CHECK (kind IN ('full', 'incremental', 'import')),
  records INTEGER NOT NULL,
  added INTEGER NOT NULL,
  ended TEXT NOT NULL,
  reason TEXT NOT NULL);
CREATE INDEX downloads_by_charger ON downloads(charger_id);
CREATE TABLE records(
  series_id INTEGER NOT NULL REFERENCES series(id),
  seq INTEGER NOT NULL,
  minute INTEGER NOT NULL,
  charger_v INTEGER NOT NULL,
  current INTEGER NOT NULL,
  bat1_v INTEGER NOT NULL,
  bat2_v INTEGER NOT NULL,
  number INTEGER,
  download_id INTEGER NOT NULL REFERENCES downloads(id),
  PRIMARY KEY (series_id, seq)) WITHOUT ROWID;
CREATE INDEX records_by_time ON records(series_id, minute);
)sql";

/// One prepared statement, finalised when it goes.
class Statement {
 public:
  // A failed prepare is kept, not reported: the binds then do nothing and step() returns the code,
  // so a caller can chain binds and check once.
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// SQLITE_OK once prepared, else the code that stopped it.
  int status() const { return rc_; }
  // Parameters count from 1, while the columns read back count from 0. The first failure stays in
  // rc_ and stops the later binds.
  Statement& bind(int index, long long value) {
    if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  Statement& bind(int index, const std::string& value) {
    if (rc_ == SQLITE_OK) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string may be bound and gone
      // before step().
      rc_ = sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
    }
    return *this;
  }
  Statement& bindNull(int index) {
    if (rc_ == SQLITE_OK) rc_ = sqlite3_bind_null(stmt_, index);
    return *this;
  }
  /// SQLITE_ROW or SQLITE_DONE, or the error.
  int step() {
    if (rc_ != SQLITE_OK) return rc_;
    const int rc = sqlite3_step(stmt_);
    // Running out of rows is no error, so status() is still SQLITE_OK after SQLITE_DONE. A caller
    // for whom no row is a normal answer must look at the code returned here.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
    return rc;
  }
  /// Makes the statement ready for the next values.
  void reset() {
    // A statement that has been stepped takes no new values until it is reset. The reset alone
    // keeps the old values, so they are cleared apart. An error in rc_ stays.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  // NULL reads as 0 here; where the two differ in meaning, ask isNull() first.
  long long integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  bool isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::string text(int column) const {
    const auto* chars = sqlite3_column_text(stmt_, column);
    // SQLite owns the characters only until the next step or the finalising, so they are copied.
    // NULL becomes an empty string.
    return chars ? std::string(reinterpret_cast<const char*>(chars)) : std::string{};
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

/// A write transaction, rolled back unless committed. IMMEDIATE takes the write lock at once,
/// so two programs wait for each other in the busy timeout instead of failing mid-way.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) {
    rc_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~Transaction() {
    // Nothing is rolled back when BEGIN itself failed, as no transaction is open then.
    if (rc_ == SQLITE_OK && !done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  int status() const { return rc_; }
  int commit() {
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // A COMMIT that fails, for example because the file is busy, can leave the transaction open,
    // so done_ stays false and the destructor rolls it back.
    if (rc == SQLITE_OK) done_ = true;
    return rc;
  }

 private:
  sqlite3* db_;
  int rc_;
  bool done_ = false;
};

// Reads seven columns in a row starting at first: seq, minute, charger_v, current, bat1_v, bat2_v,
// number. A query that feeds it must select them in this order. The series is not among them, so
// the caller fills in seriesId.
ArchivedRecord recordAt(const Statement& s, int first) {
  ArchivedRecord r;
  r.seq = s.integer(first);
  r.minute = s.integer(first + 1);
  for (int k = 0; k < 4; ++k)
    r.values[static_cast<std::size_t>(k)] = static_cast<int>(s.integer(first + 2 + k));
  // A record without a number is NULL in the table and -1 in memory; merge() turns negative
  // numbers back into NULL.
  r.number = s.isNull(first + 6) ? -1 : static_cast<int>(s.integer(first + 6));
  return r;
}

// These words must be those in the CHECK on downloads.kind, or the insert fails and the whole
// merge with it. tip() also looks for 'import' by this spelling.
const char* kindName(ArchiveMerge::Kind kind) {
  switch (kind) {
    case ArchiveMerge::Kind::Incremental:
      return "incremental";
    case ArchiveMerge::Kind::Import:
      return "import";
    default:
      return "full";
  }
}

std::string stampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The stamp is 15 characters of digits and one dash, so it fits the buffer and can be part of a
  // file name.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool isDamage(int code) {
  // Extended codes carry the general code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xFF is 11, SQLITE_CORRUPT.
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Opens the file with the connection settings every call relies on.
sqlite3* openFile(const std::string& path, int& code) {
  sqlite3* db = nullptr;
  code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    // SQLite usually hands out a connection even when the open fails, and it has to be closed;
    // closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // From here on results can be extended codes, which is why isDamage() and failure() compare only
  // the low byte.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, SqliteArchive::kBusyTimeoutMs);
  return db;
}

/// The schema version, or -1 for a file that holds tables but is no archive; the error code
/// in `code` when the file cannot be read.
int schemaVersion(sqlite3* db, int& code) {
  // SQLite opens a file without reading it, so one that is damaged or no database shows itself at
  // this first query.
  Statement version(db, "PRAGMA user_version");
  code = version.step() == SQLITE_ROW ? SQLITE_OK : version.status();
  // The 0 returned with an error looks like a new file, so the caller must look at code before
  // trusting the version.
  if (code != SQLITE_OK) return 0;
  const int v = static_cast<int>(version.integer(0));
  Statement tables(db, "SELECT count(*) FROM sqlite_master");
  code = tables.step() == SQLITE_ROW ? SQLITE_OK : tables.status();
  if (code != SQLITE_OK) return 0;
  // Version 0 with an empty schema is a file just created, which migrate() fills. Version 0 with
  // something in it belongs to somebody else and gives -1.
  return v == 0 && tables.integer(0) > 0 ? -1 : v;
}

}  // namespace

// Opens the archive once and leaves it open for the later calls. The order matters: the file is
// read first, set aside if it is unusable, refused if its schema is too new, and only then changed
// by the WAL setting and migrate().
bool SqliteArchive::ready(std::string& error) {
  if (db_) return true;
  namespace fs = std::filesystem;
  std::error_code made;
  const fs::path file(path_);
  // A failure to make the folder is not looked at here, because opening the file then fails and
  // gives the reason.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), made);
  int code = SQLITE_OK;
  db_ = openFile(path_, code);
  if (!db_) {
    error = "archive " + path_ + ": " + sqlite3_errstr(code);
    return false;
  }
  int version = schemaVersion(db_, code);
  if (isDamage(code) || version < 0) {
    // Never written over: the file is kept under another name for whoever wants to look.
    sqlite3_close(db_);
    // Cleared at once, so that a failed rename below does not leave a closed connection that the
    // next call would take for an open one.
    db_ = nullptr;
    const std::string aside = path_ + ".damaged-" + stampNow();
    std::error_code moved;
    fs::rename(file, aside, moved);
    if (moved) {
      error = "archive " + path_ + " cannot be read and cannot be set aside: " + moved.message();
      return false;
    }
    // These belong to the old database. Left behind, they would lie beside the new file under the
    // names SQLite looks for. Failing to move them does not stop the new archive.
    for (const char* companion : {"-wal", "-shm"}) {
      std::error_code ignored;
      if (fs::exists(path_ + companion, ignored)) {
        fs::rename(path_ + companion, aside + companion, ignored);
      }
    }
    // A notice, not an error: the call goes on with the new archive and can still succeed.
    notice_ = "the archive " + path_ + " could not be read (" +
              (version < 0 ? std::string("it holds no log archive") : sqlite3_errstr(code)) +
              "); it was set aside as " + aside + " and a new archive begun";
    db_ = openFile(path_, code);
    if (!db_) {
      error = "archive " + path_ + ": " + sqlite3_errstr(code);
      return false;
    }
    version = schemaVersion(db_, code);
  }
  // The message passed in is made before the body runs, so failure() can still ask the open
  // connection for its text.
  const auto refuse = [this](std::string why) {
    sqlite3_close(db_);
    db_ = nullptr;
    return why;
  };
  if (code != SQLITE_OK) {
    error = refuse(failure(code));
    return false;
  }
  // Checked before the journal mode is set, since that setting is written into the file.
  if (version > kSchemaVersion) {
    error = refuse("archive " + path_ + " was written by a newer version of the program (schema " +
                   std::to_string(version) + "); it is left as it is");
    return false;
  }
  // Readers then never block the one writer, and a killed writer leaves the last commit.
  code = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK || !migrate(error)) {
    error = refuse(error.empty() ? failure(code) : error);
    return false;
  }
  return true;
}

SqliteArchive::~SqliteArchive() {
  if (db_) sqlite3_close(db_);
}

// Brings the schema up to kSchemaVersion in one transaction. It runs at each opening, and on a
// current archive it changes nothing.
bool SqliteArchive::migrate(std::string& error) {
  Transaction t(db_);
  if (t.status() != SQLITE_OK) {
    error = failure(t.status());
    return false;
  }
  // Read again inside the transaction: another program may have migrated meanwhile.
  int code = SQLITE_OK;
  int version = schemaVersion(db_, code);
  if (code != SQLITE_OK) {
    error = failure(code);
    return false;
  }
  // Returning without a commit rolls back a transaction that has only read.
  if (version == kSchemaVersion) return true;
  // Each step takes the schema one version further; a new version adds its step here.
  if (version == 0) {
    // Runs the script statement by statement and stops at the first error; the tables made so far
    // then go with the rollback.
    code = sqlite3_exec(db_, kSchemaV1, nullptr, nullptr, nullptr);
    version = 1;
  }
  if (code == SQLITE_OK) {
    const std::string set = "PRAGMA user_version=" + std::to_string(version);
    code = sqlite3_exec(db_, set.c_str(), nullptr, nullptr, nullptr);
  }
  if (code == SQLITE_OK) code = t.commit();
  if (code != SQLITE_OK) {
    error = failure(code);
    return false;
  }
  return true;
}

// Words an error code for the user. It reads the message of the connection's latest call, so it
// must be called while db_ is open and before another statement or the rollback replaces that
// message. The promise that the archive is as it was rests on the callers' transactions.
std::string SqliteArchive::failure(int code) const {
  std::string reason;
  switch (code & 0xFF) {
    case SQLITE_FULL:
      reason = "the disk is full; the archive is as it was";
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      reason = "another program kept the archive busy for " +
               std::to_string(kBusyTimeoutMs / 1000) + " s; it is as it was";
      break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      reason = "the archive is damaged (" + std::string(sqlite3_errmsg(db_)) + ")";
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      reason = "the archive cannot be written (" + std::string(sqlite3_errmsg(db_)) + ")";
      break;
    default:
      reason = sqlite3_errmsg(db_);
  }
  return "archive " + path_ + ": " + reason;
}

// Gives the newest records of the series that the latest download from this port and model went
// into. An empty result has two meanings: with error set the archive could not be read, and with
// error untouched there is nothing to continue.
std::optional<ArchiveTip> SqliteArchive::tip(const std::string& port, const std::string& model,
                                             std::string& error) {
  if (!ready(error)) return std::nullopt;
  // Downloads continue the series of the charger's latest download; imports start none.
  Statement last(db_,
                 "SELECT c.id, d.series_id, d.wrapped FROM chargers c JOIN downloads d ON "
                 "d.charger_id = c.id WHERE c.port = ?1 AND c.model = ?2 AND d.kind <> 'import' "
                 "ORDER BY d.id DESC LIMIT 1");
  last.bind(1, port).bind(2, model);
  const int rc = last.step();
  // No charger on this port and model, or one that has only imports.
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    error = failure(rc);
    return std::nullopt;
  }
  ArchiveTip tip;
  tip.chargerId = last.integer(0);
  tip.seriesId = last.integer(1);
  tip.wrapped = last.integer(2) != 0;
  Statement records(db_,
                    "SELECT seq, minute, charger_v, current, bat1_v, bat2_v, number FROM records "
                    "WHERE series_id = ?1 ORDER BY seq DESC LIMIT 10");
  records.bind(1, tip.seriesId);
  int step = SQLITE_ROW;
  while ((step = records.step()) == SQLITE_ROW) {
    // The query gives the newest first and each row goes in at the front, so the list ends up
    // ascending: rows 57, 56, 55 become 55, 56, 57.
    tip.lastRecords.insert(tip.lastRecords.begin(), recordAt(records, 0));
  }
  if (step != SQLITE_DONE) {
    error = failure(step);
    return std::nullopt;
  }
  // A download that brought no records can leave its series empty, and then there is no newest
  // record to continue from.
  if (tip.lastRecords.empty()) return std::nullopt;
  tip.newest = tip.lastRecords.back();
  // newest is a copy taken before the series was filled in, so it is given the series separately.
  for (auto& r : tip.lastRecords) r.seriesId = tip.seriesId;
  tip.newest.seriesId = tip.seriesId;
  return tip;
}

// Both ends of the range are included. A range without records, or with fromSeq above toSeq, gives
// an empty list; nullopt is kept for errors.
std::optional<std::vector<ArchivedRecord>> SqliteArchive::seriesRecords(long long seriesId,
                                                                        long long fromSeq,
                                                                        long long toSeq,
                                                                        std::string& error) {
  if (!ready(error)) return std::nullopt;
  Statement s(db_,
              "SELECT seq, minute, charger_v, current, bat1_v, bat2_v, number FROM records "
              "WHERE series_id = ?1 AND seq BETWEEN ?2 AND ?3 ORDER BY seq");
  s.bind(1, seriesId).bind(2, fromSeq).bind(3, toSeq);
  std::vector<ArchivedRecord> out;
  int rc = SQLITE_ROW;
  while ((rc = s.step()) == SQLITE_ROW) {
    out.push_back(recordAt(s, 0));
    out.back().seriesId = seriesId;
  }
  if (rc != SQLITE_DONE) {
    error = failure(rc);
    return std::nullopt;
  }
  return out;
}

// Writes one download or import whole or not at all. The rows are made in the order of their
// references: the charger, its series, the download, then the records that carry the ids of both
// series and download. A return before the commit undoes them all, a newly added charger included.
std::optional<MergeOutcome> SqliteArchive::merge(const ArchiveMerge& m, std::string& error) {
  if (!ready(error)) return std::nullopt;
  Transaction t(db_);
  int rc = t.status();
  MergeOutcome outcome;
  // The message is taken before the return destroys the transaction, whose rollback could replace
  // it.
  const auto failed = [&](int code) {
    error = failure(code);
    return std::nullopt;
  };
  if (rc != SQLITE_OK) return failed(rc);

  {
    // With a port, the port and model identify the charger, whatever it has been renamed to.
    // Without one, only the name can.
    Statement find(db_, m.port.empty() ? "SELECT id FROM chargers WHERE name = ?1"
                                       : "SELECT id FROM chargers WHERE port = ?1 AND model = ?2");
    if (m.port.empty())
      find.bind(1, m.name);
    else
      find.bind(1, m.port).bind(2, m.model);
    rc = find.step();
    if (rc == SQLITE_ROW)
      outcome.chargerId = find.integer(0);
    else if (rc != SQLITE_DONE)
      return failed(rc);
  }
  // SQLite numbers these rows from 1, so 0 can stand for not found.
  if (outcome.chargerId == 0) {
    // A name the user gave another charger is not taken away from it.
    for (int n = 1; outcome.chargerId == 0; ++n) {
      // If "Bench" is taken, "Bench (2)" is tried, then "Bench (3)", until one is free.
      const std::string name = n == 1 ? m.name : m.name + " (" + std::to_string(n) + ")";
      Statement add(db_,
                    "INSERT OR IGNORE INTO chargers(name, model, port, first_seen, last_seen) "
                    "VALUES (?1, ?2, ?3, ?4, ?4)");
      add.bind(1, name).bind(2, m.model).bind(3, m.port).bind(4, m.time);
      if (add.step() != SQLITE_DONE) return failed(add.status());
      // No change means the insert was ignored because of the name. The pair of port and model
      // cannot be the cause: the search above found none, and the write lock keeps other programs
      // from adding one since.
      if (sqlite3_changes(db_) > 0) outcome.chargerId = sqlite3_last_insert_rowid(db_);
    }
  } else {
    // Only widens the span, so merging something older moves first_seen back and leaves last_seen.
    // The times are compared as text, so their format must sort in order of time.
    Statement seen(db_,
                   "UPDATE chargers SET last_seen = max(last_seen, ?2), "
                   "first_seen = min(first_seen, ?2) WHERE id = ?1");
    seen.bind(1, outcome.chargerId).bind(2, m.time);
    if (seen.step() != SQLITE_DONE) return failed(seen.status());
  }

  {
    // Read back because the stored name can differ from m.name, through a number added above or an
    // earlier rename.
    Statement name(db_, "SELECT name FROM chargers WHERE id = ?1");
    name.bind(1, outcome.chargerId);
    if (name.step() != SQLITE_ROW) return failed(name.status());
    outcome.chargerName = name.text(0);
  }
  // A given series is continued and its sequence numbers go on; otherwise these records start a
  // series of their own.
  if (m.seriesId) {
    outcome.seriesId = *m.seriesId;
  } else {
    Statement series(db_, "INSERT INTO series(charger_id, started) VALUES (?1, ?2)");
    series.bind(1, outcome.chargerId).bind(2, m.time);
    if (series.step() != SQLITE_DONE) return failed(series.status());
    outcome.seriesId = sqlite3_last_insert_rowid(db_);
  }

  {
    // The records need this row's id, so it goes in first with added at 0, and the true count
    // follows once they are in.
    Statement download(db_,
                       "INSERT INTO downloads(charger_id, series_id, time, status_count, wrapped, "
                       "kind, records, added, ended, reason) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9)");
    download.bind(1, outcome.chargerId)
        .bind(2, outcome.seriesId)
        .bind(3, m.time)
        .bind(4, m.statusCount)
        .bind(5, m.wrapped ? 1 : 0)
        .bind(6, std::string(kindName(m.kind)))
        .bind(7, static_cast<long long>(m.records.size()))
        .bind(8, m.ended)
        .bind(9, m.reason);
    if (download.step() != SQLITE_DONE) return failed(download.status());
    outcome.downloadId = sqlite3_last_insert_rowid(db_);
  }

  {
    // The key is series and seq, so a record the series already holds is skipped and keeps its
    // values and its first download. With 1 to 9 stored, merging 5 to 14 adds five, 10 to 14.
    Statement add(
        db_,
        "INSERT OR IGNORE INTO records(series_id, seq, minute, charger_v, current, "
        "bat1_v, bat2_v, number, download_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (const ArchivedRecord& r : m.records) {
      add.bind(1, outcome.seriesId).bind(2, r.seq).bind(3, r.minute);
      // The four values go to parameters 4 to 7, in the order recordAt() reads them back.
      for (int k = 0; k < 4; ++k) add.bind(4 + k, r.values[static_cast<std::size_t>(k)]);
      if (r.number >= 0)
        add.bind(8, r.number);
      else
        add.bindNull(8);
      add.bind(9, outcome.downloadId);
      if (add.step() != SQLITE_DONE) return failed(add.status());
      // 1 for a new record and 0 for one that was ignored.
      outcome.added += sqlite3_changes(db_);
      add.reset();
    }
  }

  {
    Statement added(db_, "UPDATE downloads SET added = ?2 WHERE id = ?1");
    added.bind(1, outcome.downloadId).bind(2, outcome.added);
    if (added.step() != SQLITE_DONE) return failed(added.status());
  }
  rc = t.commit();
  if (rc != SQLITE_OK) return failed(rc);
  return outcome;
}

// Lists the chargers by name, each with the count and the time span of its records over all its
// series.
std::optional<std::vector<ArchiveCharger>> SqliteArchive::chargers(std::string& error) {
  if (!ready(error)) return std::nullopt;
  Statement s(db_,
              "SELECT c.id, c.name, c.model, c.port, c.first_seen, c.last_seen, "
              "(SELECT count(*) FROM records r JOIN series s ON r.series_id = s.id "
              " WHERE s.charger_id = c.id), "
              "(SELECT min(r.minute) FROM records r JOIN series s ON r.series_id = s.id "
              " WHERE s.charger_id = c.id), "
              "(SELECT max(r.minute) FROM records r JOIN series s ON r.series_id = s.id "
              " WHERE s.charger_id = c.id) "
              "FROM chargers c ORDER BY c.name");
  std::vector<ArchiveCharger> out;
  int rc = SQLITE_ROW;
  while ((rc = s.step()) == SQLITE_ROW) {
    ArchiveCharger c;
    c.id = s.integer(0);
    c.name = s.text(1);
    c.model = s.text(2);
    c.port = s.text(3);
    c.firstSeen = s.text(4);
    c.lastSeen = s.text(5);
    c.records = s.integer(6);
    // For a charger without records the minimum and maximum are NULL and read as 0, so the two
    // minutes mean something only when records is above 0.
    c.firstMinute = s.integer(7);
    c.lastMinute = s.integer(8);
    out.push_back(std::move(c));
  }
  if (rc != SQLITE_DONE) {
    error = failure(rc);
    return std::nullopt;
  }
  return out;
}

// Gathers a charger's records from all its series, both end minutes included. They are sorted by
// minute first, so series that overlap in time come out interleaved, and seriesId tells them
// apart.
std::optional<std::vector<ArchivedRecord>> SqliteArchive::period(long long chargerId,
                                                                 long long fromMinute,
                                                                 long long toMinute,
                                                                 std::string& error) {
  if (!ready(error)) return std::nullopt;
  Statement s(db_,
              "SELECT r.seq, r.minute, r.charger_v, r.current, r.bat1_v, r.bat2_v, r.number, "
              "r.series_id FROM series s JOIN records r ON r.series_id = s.id "
              "WHERE s.charger_id = ?1 AND r.minute BETWEEN ?2 AND ?3 "
              "ORDER BY r.minute, r.series_id, r.seq");
  s.bind(1, chargerId).bind(2, fromMinute).bind(3, toMinute);
  std::vector<ArchivedRecord> out;
  int rc = SQLITE_ROW;
  while ((rc = s.step()) == SQLITE_ROW) {
    out.push_back(recordAt(s, 0));
    // Column 7 comes right after the seven that recordAt() reads.
    out.back().seriesId = s.integer(7);
  }
  if (rc != SQLITE_DONE) {
    error = failure(rc);
    return std::nullopt;
  }
  return out;
}

bool SqliteArchive::rename(const std::string& name, const std::string& newName,
                           std::string& error) {
  if (!ready(error)) return false;
  Transaction t(db_);
  if (t.status() != SQLITE_OK) {
    error = failure(t.status());
    return false;
  }
  // Asked first so that the user gets a clear message instead of a broken UNIQUE rule. The write
  // lock is held already, so no other program can take the name before the update.
  Statement taken(db_, "SELECT count(*) FROM chargers WHERE name = ?1");
  taken.bind(1, newName);
  if (taken.step() != SQLITE_ROW) {
    error = failure(taken.status());
    return false;
  }
  // This also turns down renaming a charger to the name it has.
  if (taken.integer(0) > 0) {
    error = "the archive has a charger named '" + newName + "' already";
    return false;
  }
  Statement s(db_, "UPDATE chargers SET name = ?2 WHERE name = ?1");
  s.bind(1, name).bind(2, newName);
  if (s.step() != SQLITE_DONE) {
    error = failure(s.status());
    return false;
  }
  // An UPDATE that matches no row still succeeds, so only the count shows that the old name is
  // unknown.
  if (sqlite3_changes(db_) == 0) {
    error = "the archive has no charger named '" + name + "'";
    return false;
  }
  const int rc = t.commit();
  if (rc != SQLITE_OK) {
    error = failure(rc);
    return false;
  }
  return true;
}

// Removes a charger and all that hangs on it in one transaction, so a failure half-way leaves it
// complete.
bool SqliteArchive::forget(const std::string& name, std::string& error) {
  if (!ready(error)) return false;
  Transaction t(db_);
  int rc = t.status();
  if (rc == SQLITE_OK) {
    Statement find(db_, "SELECT id FROM chargers WHERE name = ?1");
    find.bind(1, name);
    rc = find.step();
    if (rc == SQLITE_DONE) {
      error = "the archive has no charger named '" + name + "'";
      return false;
    }
    if (rc == SQLITE_ROW) {
      const long long id = find.integer(0);
      // The row found is a success, but the steps below test for SQLITE_OK.
      rc = SQLITE_OK;
      // Rows go before the rows they refer to. The records are found through the series table, so
      // deleting the series first would leave them behind with nothing to find them by.
      for (const char* sql :
           {"DELETE FROM records WHERE series_id IN (SELECT id FROM series WHERE charger_id = ?1)",
            "DELETE FROM downloads WHERE charger_id = ?1",
            "DELETE FROM series WHERE charger_id = ?1", "DELETE FROM chargers WHERE id = ?1"}) {
        Statement s(db_, sql);
        s.bind(1, id);
        if (s.step() != SQLITE_DONE) {
          // Leaves the loop with the error, so the commit is skipped and the deletions already
          // made are rolled back.
          rc = s.status();
          break;
        }
      }
      if (rc == SQLITE_OK) rc = t.commit();
    }
  }
  if (rc != SQLITE_OK) {
    error = failure(rc);
    return false;
  }
  return true;
}

}  // namespace qlx
