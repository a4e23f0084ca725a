#include "datalog/LogBlocks.h"

#include <algorithm>
#include <cstdio>

#include "link/Frame.h"
#include "link/FutHexTo10.h"
#include "link/HexText.h"
#include "link/NumberText.h"

namespace qlx {

LogStatus decodeLogStatus(std::string_view reply) {
  // The count and the wrap flag are taken only from a whole frame: a noisy line would
  // otherwise ask for thousands of places that do not exist.
  if (!isFramed(reply) || reply.size() < 14) return {};
  // The status frame carries no command byte of its own; another request's frame of its size
  // shows as a count beyond the ring or a flag that is neither 00 nor 01.
  const int count = FutHexTo10(frameChars(reply, 5, 8));
  const std::string_view flag = frameChars(reply, 9, 10);
  if (count > kLogPlaces || (flag != "00" && flag != "01")) return {};
  return {count, flag == "01"};
}

std::vector<LogBlock> logBlockPlan(int count, bool wrapped) {
  constexpr int kLastPlace = kLogPlaces - 1;
  std::vector<LogBlock> plan;
  auto blocks = [&plan](int from, int to) {
    for (int start = from; start <= to; start += kRecordsPerBlock) {
      plan.push_back({start, std::min(start + kRecordsPerBlock - 1, to)});
    }
  };
  // A count beyond the ring cannot come from a charger; reading past place 4319 would only
  // ask it for places it does not have.
  if (!wrapped) {
    blocks(0, std::min(count, kLogPlaces) - 1);
  } else {
    // Oldest first: the run after the place written over next up to the ring's end, then
    // from the ring's start up to the latest. At the last place the one written over next is
    // place 0, so the second run starts at 1 and the first is empty.
    const int latest = std::clamp(count, 0, kLastPlace);
    const int writtenOverNext = (latest + 1) % kLogPlaces;
    blocks(latest + 2, kLastPlace);
    blocks(writtenOverNext == 0 ? 1 : 0, latest);
  }
  return plan;
}

int plannedRecords(const std::vector<LogBlock>& plan) {
  int records = 0;
  for (const LogBlock& block : plan) records += block.last - block.first + 1;
  return records;
}

std::optional<std::vector<std::string>> blockRecords(std::string_view reply) {
  constexpr std::size_t kLeading = 2 * kBlockLeadBytes;
  constexpr std::size_t kClosing = 2 * kBlockCloseBytes;
  std::vector<std::string> records;
  if (reply.empty()) return records;
  // Start byte, the records whole, closing byte: a cut, padded or noisy reply is no block.
  if (reply.size() < kLeading + kClosing || (reply.size() - kLeading - kClosing) % kRecordDigits ||
      !reply.starts_with("85") || !reply.ends_with("0D")) {
    return std::nullopt;
  }
  std::string_view body = reply.substr(kLeading, reply.size() - kLeading - kClosing);
  while (body.size() >= kRecordDigits) {
    records.emplace_back(body.substr(0, kRecordDigits));
    body.remove_prefix(kRecordDigits);
  }
  return records;
}

std::optional<int> RecordNumbering::expected(int place, int index) const {
  if (!wrapped) return place + 1;
  if (!firstNumber) return std::nullopt;
  return (*firstNumber + index) & 0xFFFF;
}

int runningNumber(std::string_view record) {
  int number = 0;
  for (char c : frameChars(record, 1, 4)) number = number * 16 + std::max(0, hexDigitValue(c));
  return number;
}

std::optional<std::string> misplacedRecords(const std::vector<std::string>& records,
                                            const LogBlock& block, int firstIndex,
                                            const RecordNumbering& numbering) {
  if (static_cast<int>(records.size()) != block.last - block.first + 1) {
    return "the charger sent " + std::to_string(records.size()) + " records for " +
           std::to_string(block.last - block.first + 1) + " places";
  }
  RecordNumbering numbers = numbering;
  for (std::size_t k = 0; k < records.size(); ++k) {
    const int index = firstIndex + static_cast<int>(k);
    const int number = runningNumber(records[k]);
    if (!numbers.firstNumber && numbers.wrapped) numbers.firstNumber = number - index;
    if (numbers.expected(block.first + static_cast<int>(k), index) != number) {
      return std::string("the charger answered for another block");
    }
  }
  return std::nullopt;
}

int recordNumber(std::string_view record) {
  return FutHexTo10(frameChars(record, 1, 4));
}

std::string logRecordRow(int number, std::string_view record) {
  char head[16];
  std::snprintf(head, sizeof head, "%04d", number);
  std::string row = head;
  for (std::size_t from = 5; from <= 17; from += 4) {
    row += '\t';
    row += fixedText(FutHexTo10(frameChars(record, from, from + 3)) / 100.0, 2);
  }
  return row;
}

std::string progressText(int done, int total) {
  const long long percent = total > 0 ? 100LL * done / total : 0;
  return "Download: " + std::to_string(percent) + "% finished";
}

std::string downloadTimeLabel(const std::string& shortDate, int hour, int minute) {
  return "Time: " + shortDate + " " + twoDigits(hour) + ":" + std::to_string(minute / 10) + "0";
}

std::string cutShortText(int done, int total) {
  return "Download stopped: " + std::to_string(done) + " of " + std::to_string(total) + " records";
}

}  // namespace qlx
