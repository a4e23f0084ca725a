/*
 * Checks how a reply is judged against the request it answers, and what the link does when the
 * checksum fails. The first test passes plain texts to fitOfReply; the others drive a ChargerLink
 * over a scripted serial line on a virtual clock. The script hands out its replies in turn and
 * counts the requests, which shows whether ask put its question once or twice. Closing the line
 * matters between steps, because the note about unchecked checksums is given once per opening.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/FutComm.h"
#include "link/HexText.h"
#include "link/ReplyFit.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/VirtualPump.h"

namespace qlx {
namespace {

using test::Bytes;
using test::Chunk;
using test::fromHex;

constexpr const char* kModel = "850350AA000D";
constexpr const char* kRunTime = "850357AA000D";
constexpr const char* kStatus = "850375AA000D";
// The checksum is the low byte of the sum of the bytes between 85 and itself: 04 + 60 + 1A + 91 =
// 10F, so 0F. With 93 in place of 91 the sum ends in 11.
constexpr const char* kGoodModel = "8504601A910F0D";       // 6801, checksum 0F
constexpr const char* kCorruptedModel = "8504601A930F0D";  // 6803 read in, checksum of 6801

// A correct checksum is not enough. 8504611A91100D adds up, yet is kOther because it carries 61
// where the model reply has 60. For a block the requested range counts too: 0005 to 0005 asks for
// one record and 0005 to 0006 for two, so the same one-record frame fits the first request and not
// the second.
TEST(ReplyFit, JudgesAReplyByItsRequestsKindAndChecksum) {
  const struct {
    const char* name;
    std::string request;
    std::string reply;
    ReplyFit fit;
  } cases[] = {
      {"the model reply", kModel, kGoodModel, ReplyFit::kGood},
      {"nothing", kModel, "", ReplyFit::kNone},
      {"one corrupted byte", kModel, kCorruptedModel, ReplyFit::kChecksum},
      {"the run time's frame for the model", kModel, "8506672D0100009B0D", ReplyFit::kOther},
      {"another command of the model's size", kModel, "8504611A91100D", ReplyFit::kOther},
      {"the model reply with a byte behind it", kModel, std::string(kGoodModel) + "00",
       ReplyFit::kOther},
      {"the model reply cut", kModel, "8504601A910F", ReplyFit::kOther},
      {"the run time", kRunTime, "8506672D0100009B0D", ReplyFit::kGood},
      {"the model's frame for the run time", kRunTime, kGoodModel, ReplyFit::kOther},
      {"the status, which has no command byte", kStatus, "850401F400F90D", ReplyFit::kGood},
      {"a block of one record", "850678AA000500050D",
       "850F8801"
       "000600000000000000000000"
       "9E0D",
       ReplyFit::kGood},
      {"a block of one for a request of two", "850678AA000500060D",
       "850F8801"
       "000600000000000000000000"
       "9E0D",
       ReplyFit::kOther},
      {"the write acknowledgement", "850C52" + std::string(20, '0') + "000D", "85036201660D",
       ReplyFit::kGood},
      {"another page's acknowledgement", "850C52" + std::string(20, '0') + "000D", "85036101650D",
       ReplyFit::kOther},
      {"not hexadecimal", kModel, "85XX", ReplyFit::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fitOfReply(c.request, c.reply), c.fit) << c.name;
  }
}

// One charger on port 1 of a scripted line, on the virtual clock; it sends the replies in
// turn, the last one again and again.
class AskTest : public ::testing::Test {
 protected:
  void answer(std::vector<std::string> replies) {
    serial.addPort(1, [this, replies](const Bytes&) -> std::vector<Chunk> {
      // The count rises for each request, even one that gets no answer, and the index stops at the
      // last reply: with two replies, a third request gets the second again. The list must not be
      // empty, or size() - 1 would wrap around.
      const std::string& reply = replies[std::min(asked++, replies.size() - 1)];
      if (reply.empty()) return {};
      return {{0.005, fromHex(reply)}};
    });
    serial.selectPort(1);
  }

  std::size_t asked = 0;
  // These are constructed in the order of declaration: serial needs pump, and link needs both.
  test::VirtualPump pump;
  test::FakeSerialLink serial{pump};
  ChargerLink link{serial, pump};
};

// A mismatch is asked once more. The second reply is taken if its checksum matches, or if it
// repeats the first byte for byte, and then it is marked unchecked. Two different mismatches do
// not count, though the text of the last is still handed back.
TEST_F(AskTest, AReplyWhoseChecksumDoesNotMatchIsAskedAgain) {
  const struct {
    const char* name;
    std::vector<std::string> replies;
    std::size_t asked;
    bool counts;
    std::string taken;  // the text of the answer
    bool unchecked;
  } cases[] = {
      {"matching at once", {kGoodModel}, 1, true, kGoodModel, false},
      {"corrupted once, then matching", {kCorruptedModel, kGoodModel}, 2, true, kGoodModel, false},
      {"the same bytes twice", {kCorruptedModel}, 2, true, kCorruptedModel, true},
      {"two different mismatches",
       {kCorruptedModel, "8504601A950F0D"},
       2,
       false,
       "8504601A950F0D",
       false},
      {"corrupted, then nothing", {kCorruptedModel, ""}, 2, false, "", false},
      {"another command's frame: not asked again",
       {"8506672D0100009B0D"},
       1,
       false,
       "8506672D0100009B0D",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is also the index into the replies, so it must restart with each script.
    asked = 0;
    serial.close();
    answer(c.replies);
    const Answer got = link.ask(kModel);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(got.counts(), c.counts);
    EXPECT_EQ(got.text, c.taken);
    EXPECT_EQ(got.unchecked, c.unchecked);
  }
}

TEST_F(AskTest, AChargerThatNeverFillsItsChecksumIsNotedOncePerOpening) {
  int notes = 0;
  link.observeUncheckedChecksums([&] { ++notes; });
  // The sum calls for 0F, but this frame carries 00 every time.
  answer({"8504601A91000D"});
  EXPECT_TRUE(link.ask(kModel).counts());
  EXPECT_TRUE(link.ask(kModel).counts());
  EXPECT_EQ(notes, 1);
  serial.close();
  EXPECT_TRUE(link.ask(kModel).counts());
  EXPECT_EQ(notes, 2) << "noted again after the line was opened again";

  // A charger that has matched its checksum before is not one that never fills it.
  AskTest::asked = 0;
  serial.close();
  // The second ask gets the corrupted reply twice, since the script repeats its last entry, so the
  // answer is unchecked.
  answer({kGoodModel, kCorruptedModel});
  EXPECT_TRUE(link.ask(kModel).counts());
  EXPECT_TRUE(link.ask(kModel).unchecked);
  EXPECT_EQ(notes, 2);
}

TEST_F(AskTest, BytesLeftOnTheLineAreDiscardedAndCounted) {
  // The reply comes late, after the exchange has given up: the next exchange clears it away
  // rather than reading it as its own.
  serial.addPort(1, [](const Bytes&) -> std::vector<Chunk> {
    return {{0.3, fromHex(kGoodModel)}};
  });
  serial.selectPort(1);
  EXPECT_EQ(link.FutComm(kModel), "");
  // The exchange gave up after about 0.19 s. This moves the clock to about 0.39 s, past the reply
  // at 0.3 s, so its 7 bytes are waiting when the next exchange begins.
  pump.waitUntil(pump.now() + 0.2);
  EXPECT_EQ(link.discardedBytes(), 0u);
  link.FutComm(kModel);
  EXPECT_EQ(link.discardedBytes(), 7u);
}

}  // namespace
}  // namespace qlx
