#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/FutComm.h"
#include "link/HexText.h"
#include "link/ReplyLength.h"
#include "link/ReplyWatch.h"
#include "tests/support/FakeSerialLink.h"

namespace qlx {
namespace {

using test::Bytes;
using test::fromHex;

TEST(ReplyBytesOf, GivesTheWholeReplysSizeFromTheRequestAlone) {
  struct Case {
    const char* request;
    std::optional<std::size_t> bytes;
  };
  const Case cases[] = {
      {"850350AA000D", 7},                      // model code
      {"850357AA000D", 9},                      // run time
      {"850358AA000D", 21},                     // readings
      {"850359AA000D", 802},                    // both profiles
      {"850375AA000D", 7},                      // log status
      {"850678AA000000090D", 126},              // a block of ten places
      {"850678AA000500050D", 18},               // one place
      {"850E510000000000000000000000000D", 6},  // a profile write
      {"850678AA000900000D", std::nullopt},     // a block backwards
      {"850356AA000D", std::nullopt},           // the older firmware's stream
      {"850340AA000D", std::nullopt},           // a command it does not know
      {"0102", std::nullopt},                   // no frame
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replyBytesOf(fromHex(c.request)), c.bytes) << c.request;
  }
}

// A line whose bytes arrive between polls: at poll k, `arrived[k]` of the reply's bytes have
// come (the last count holds from then on).
struct CadenceCase {
  const char* name;
  const char* request;
  const char* reply;
  bool fast;
  std::vector<std::size_t> arrived;
  std::vector<int> takenAt;  ///< the polls that took bytes off the line
  int endedAt;               ///< the poll that ended the reply
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CadenceCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplyWatchCadence : public ::testing::TestWithParam<CadenceCase> {};

// Bytes stay on the line until the whole reply can be there or the line pauses, so a reply
// coming at line speed is read once, not at every poll; every byte is in the reply all the
// same, and the reply ends at the poll the exchange's rule gives.
TEST_P(ReplyWatchCadence, TakesBytesOnceTheWholeReplyCanBeThereOrTheLinePauses) {
  const CadenceCase& c = GetParam();
  const Bytes reply = fromHex(c.reply);
  ReplyWatch watch(fromHex(c.request), c.fast, 0.0);
  std::size_t taken = 0;
  std::size_t arrived = 0;
  std::vector<int> takenAt;
  int poll = 0;
  bool polling = true;
  const ReplyWatch::TakeBytes take = [&] {
    if (polling && arrived > taken) takenAt.push_back(poll);
    Bytes bytes(reply.begin() + static_cast<long>(taken),
                reply.begin() + static_cast<long>(arrived));
    taken = arrived;
    return bytes;
  };
  for (;; ++poll) {
    ASSERT_LT(poll, 100) << "the reply never ended";
    arrived = c.arrived[std::min(static_cast<std::size_t>(poll), c.arrived.size() - 1)];
    if (watch.poll(static_cast<int>(arrived - taken), take,
                   poll * ChargerLink::kPollIntervalSeconds))
      break;
  }
  polling = false;
  const Bytes whole = watch.finish(take);
  EXPECT_EQ(poll, c.endedAt);
  EXPECT_EQ(takenAt, c.takenAt);
  EXPECT_EQ(toHexText(whole), std::string(c.reply).substr(0, 2 * arrived));
}

const char* const kRunTime = "850357AA000D";
const char* const kRunTimeReply = "8506672D0100009B0D";
const char* const kBlockOfOne = "850678AA000500050D";
const char* const kOneRecord = "850F880100060550012C054605460000B20D";
const char* const kUnknown = "850340AA000D";

INSTANTIATE_TEST_SUITE_P(
    ReplyWatch, ReplyWatchCadence,
    ::testing::Values(
        // 20 quiet polls over the whole exchange: the first before the reply, 19 after it.
        CadenceCase{"AWholeReplyIsTakenOnceWhenAllOfItCanBeThere",
                    kRunTime,
                    kRunTimeReply,
                    false,
                    {0, 4, 9},
                    {2},
                    21},
        CadenceCase{"AReplyOfNoKnownSizeIsTakenWhenTheLinePauses",
                    kUnknown,
                    kRunTimeReply,
                    false,
                    {0, 4, 8},
                    {3},
                    21},
        CadenceCase{"APauseHalfWayTakesWhatCameTheRestWhenWhole",
                    kBlockOfOne,
                    kOneRecord,
                    false,
                    {0, 6, 9, 9, 14, 18},
                    {3, 5},
                    23},
        CadenceCase{"FastTheCompleteReplyEndsAtThePollThatTakesIt",
                    kRunTime,
                    kRunTimeReply,
                    true,
                    {0, 4, 9},
                    {2},
                    2},
        CadenceCase{"FastACutReplyWaitsOutTheQuietPolls",
                    kRunTime,
                    kRunTimeReply,
                    true,
                    {0, 4, 7},
                    {3},
                    21}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qlx
