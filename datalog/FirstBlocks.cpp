#include "datalog/GetDataPage.h"
#include "datalog/LogBlocks.h"

namespace qlx {

namespace {

constexpr int kNumberMask = 0xFFFF;

int count(const std::vector<std::string>& records) {
  return static_cast<int>(records.size());
}

std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

GetDataPage::FirstBlocks GetDataPage::firstBlocks(const std::vector<LogBlock>& plan,
                                                  RecordNumbering& numbering) {
  // The status does not say which running number the oldest place of a wrapped ring holds:
  // the first block's records say it, and a reply for another block would number every later
  // place wrong and put other places' values in the first rows. So the first block counts
  // only once the next one runs on from it.
  FirstBlocks start;
  const RecordNumbering unknown{true, std::nullopt};
  const auto first = askBlock(plan[0], 0, unknown, start.problem);
  if (!first) {
    start.failedBlock = 1;
    return start;
  }
  const RecordNumbering byFirst{true, runningNumber(first->front())};
  if (plan.size() == 1 || stopRequested_) {
    // A read of a single block has nothing to agree with; a stopped one keeps nothing unsure.
    if (plan.size() == 1) start = {*first, 1, 0, {}};
    numbering = byFirst;
    return start;
  }
  const int firstCount = count(*first);
  if (const auto second = askBlock(plan[1], firstCount, byFirst, start.problem)) {
    numbering = byFirst;
    return {joined(*first, *second), 2, 0, {}};
  }
  if (stopRequested_) return start;
  // One of the two was answered for another block. The second, asked on its own, tells the
  // numbers the first must carry, and the first is asked again against them.
  const auto second = askBlock(plan[1], firstCount, unknown, start.problem);
  if (!second) {
    start.failedBlock = 2;
    return start;
  }
  const RecordNumbering bySecond{true, (runningNumber(second->front()) - firstCount) & kNumberMask};
  if (const auto again = askBlock(plan[0], 0, bySecond, start.problem)) {
    numbering = bySecond;
    return {joined(*again, *second), 2, 0, {}};
  }
  // Still apart: a third block tells which of the two the ring runs on from.
  start.problem = "the charger answered for another block";
  const int before = firstCount + count(*second);
  std::string unused;
  if (plan.size() > 2 && !stopRequested_) {
    if (const auto third = askBlock(plan[2], before, unknown, unused);
        third && ((runningNumber(third->front()) - before) & kNumberMask) == *byFirst.firstNumber) {
      numbering = byFirst;
      start.records = *first;
      start.blocks = 1;
      start.failedBlock = 2;
      return start;
    }
  }
  start.failedBlock = 1;
  return start;
}

}  // namespace qlx
