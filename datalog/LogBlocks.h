#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/Requests.h"

namespace qlx {

/// Record places of the charger's log ring.
inline constexpr int kLogPlaces = 4320;
/// Hexadecimal digits of one log record.
inline constexpr std::size_t kRecordDigits = 2 * kLogRecordBytes;

// Log status reply (0x75): 85 04 Nhi Nlo wrap cs 0D. It counts as an answer when "0D" occurs
// anywhere in its text; N is characters 5-8, the wrap flag characters 9-10 ("01": wrapped).

/// What the log status says: the record count N and whether the ring has wrapped.
struct LogStatus {
  int count = 0;
  bool wrapped = false;
};
/// The status of a non-empty reply; N = 0 and no wrap when it is not one whole frame (start
/// byte, a length byte its size agrees with, end byte), or its count lies beyond the ring or
/// its flag is neither 00 nor 01 (another request's frame).
LogStatus decodeLogStatus(std::string_view reply);

/// Record places first..last of one block request.
struct LogBlock {
  int first = 0;
  int last = 0;
  bool operator==(const LogBlock&) const = default;
};
/// The block requests of a download, in order. Without wrap: 0-9, 10-19 … up to N - 1. With
/// wrap, oldest first: from N + 2 up to the ring's end, then 0 up to N; place (N + 1) modulo
/// 4320, the one being written over next, is never read (at N = 4319 that is place 0, and
/// the plan runs from 1 to 4319). No place lies outside the ring.
std::vector<LogBlock> logBlockPlan(int count, bool wrapped);
/// The number of places the blocks ask for: what a download counts its progress against, so
/// that a complete download ends at 100 % (4319 when wrapped, N up to 4320 without).
int plannedRecords(const std::vector<LogBlock>& plan);

// Block reply (0x78): its layout is in link/Requests.h.

/// The records of a block reply, 24 digits each; nothing when the reply is not its framing
/// around whole records (cut, padded, noise). An empty reply has no records.
std::optional<std::vector<std::string>> blockRecords(std::string_view reply);

/// The running record number (characters 1-4, all 16 bits: "FFFF" is 65535) that the record of
/// `index`-th place of a download must carry. In a ring never written over, place p holds
/// record p + 1; after that the numbers run on from the oldest place read, one per place, so
/// the first record of a wrapped download (`firstNumber`) fixes the rest.
struct RecordNumbering {
  bool wrapped = false;
  std::optional<int> firstNumber;  ///< of a wrapped download, once its first record came
  /// The number the record at `place`, the `index`-th of the download (from 0), must carry;
  /// nothing while a wrapped download has no record yet.
  std::optional<int> expected(int place, int index) const;
};
/// The running number of a record, all 16 bits.
int runningNumber(std::string_view record);
/// Why a block's records are not the places it asked for, or nothing when they are: each
/// record in order carries the number `numbering` expects for its place. A reply for another
/// block, a late one for the block before or a repeated one fails here.
std::optional<std::string> misplacedRecords(const std::vector<std::string>& records,
                                            const LogBlock& block, int firstIndex,
                                            const RecordNumbering& numbering);

// Log record (kLogRecordBytes), each value 16 bits, most significant byte first, "FFFF" read as 0:
//
//   chars  value
//   1-4    record number (older generation)
//   5-8    charger voltage x 100
//   9-12   charging current x 100
//   13-16  battery 1 voltage x 100
//   17-20  battery 2 voltage x 100
//   21-24  not used

/// The record's own number (characters 1-4).
int recordNumber(std::string_view record);
/// A table row: the number as "0000" (at least four digits), then the four values with two
/// decimals, each after a tab character.
std::string logRecordRow(int number, std::string_view record);

/// "Download: 37% finished": done / total of a hundred, rounded down.
std::string progressText(int done, int total);
/// "Download stopped: 10 of 35 records": the label of a download that ended early.
std::string cutShortText(int done, int total);
/// "Time: " + date + " hh:m0": the time of day rounded down to ten minutes.
std::string downloadTimeLabel(const std::string& shortDate, int hour, int minute);

}  // namespace qlx
