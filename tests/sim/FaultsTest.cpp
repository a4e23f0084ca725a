/*
 * Checks that a configured failure changes the answers as set and leaves the rest alone.
 * FaultSession joins a model, a fault setup and a session: a request goes in through Send and
 * comes back as bursts, each with a gap in milliseconds, which Answer joins into one byte string.
 * Plain gives the undisturbed reply of a fresh model to compare with. Flood and noise are not
 * answers; they come from onIdle, which the tests call with times of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteMatch.h"
#include "link/HexText.h"
#include "sim/Session.h"

namespace qlx::sim {
namespace {

using test::Hex;
using test::SameBytes;

constexpr const char* kRunTime = "850357AA000D";
constexpr const char* kModel = "850350AA000D";
constexpr const char* kProtect = "850C5200013E0708FFFFFF000A000D";

// A charger and a session with the given failure modes, on a clock the test moves.
class FaultSession {
 public:
  // Uses a turnaround of 5 ms and a held clock. The run time therefore stands still, and replies
  // can equal those of a fresh model.
  explicit FaultSession(const FaultConfig& config)
      : model_(ModelConfig{}), faults_(config), session_(model_, faults_, 5, true) {}

  std::vector<Burst> Send(const std::string& request) {
    const Bytes bytes = Hex(request);
    // Requests come one second apart, the first at 1.
    now_ += 1;
    return session_.onReceived(bytes.data(), bytes.size(), now_);
  }
  // All bytes of the answer, pieces joined.
  Bytes Answer(const std::string& request) {
    Bytes out;
    for (const auto& b : Send(request)) out.insert(out.end(), b.bytes.begin(), b.bytes.end());
    return out;
  }
  ChargerModel& model() { return model_; }
  Session& line() { return session_; }
  double now() const { return now_; }

 private:
  // session_ is built from the two members above it and works on them, so they must stay declared,
  // and so constructed, before it.
  ChargerModel model_;
  Faults faults_;
  Session session_;
  double now_ = 0;
};

Bytes Plain(const std::string& request) {
  return ChargerModel(ModelConfig{}).reply(Hex(request));
}

TEST(SimFaults, NoFaultMeansOneBurstAfterTheTurnaround) {
  FaultSession s({});
  const auto bursts = s.Send(kRunTime);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].gapMs, 5);
  EXPECT_TRUE(SameBytes(bursts[0].bytes, Plain(kRunTime)));
}

TEST(SimFaults, NoAnswerSilencesOnlyTheNamedCommands) {
  FaultConfig config;
  // 0x57 is the command of the run time request and 0x52 that of the protection write; the model
  // request, 0x50, is not listed.
  config.noAnswer = {0x57, 0x52};
  FaultSession s(config);
  EXPECT_TRUE(s.Answer(kRunTime).empty());
  EXPECT_TRUE(s.Answer(kProtect).empty());
  EXPECT_EQ(s.model().writeCount(), 0u) << "an unheard write is not stored";
  EXPECT_TRUE(SameBytes(s.Answer(kModel), Plain(kModel)));
}

struct CutCase {
  const char* name;
  std::optional<std::size_t> cutAfter;
  std::map<std::uint8_t, std::size_t> cutBy;
  std::size_t runTimeBytes;
  std::size_t modelBytes;
};

// Uncut, the run time reply has 9 bytes and the model reply 7. Where a general and a per-command
// limit both apply, the smaller wins: 6 and 2 leave 2 bytes of the run time but 6 of the model
// reply.
TEST(SimFaults, CutEndsRepliesAfterKBytes) {
  const CutCase cases[] = {
      {"every reply", 4, {}, 4, 4},
      {"only run time", std::nullopt, {{0x57, 3}}, 3, 7},
      {"the shorter of both", 6, {{0x57, 2}}, 2, 6},
      {"cut to nothing is silence", std::nullopt, {{0x57, 0}}, 0, 7},
  };
  for (const auto& c : cases) {
    FaultConfig config;
    config.cutAfter = c.cutAfter;
    config.cutByCommand = c.cutBy;
    FaultSession s(config);
    const Bytes runTime = s.Answer(kRunTime);
    EXPECT_EQ(runTime.size(), c.runTimeBytes) << c.name;
    EXPECT_TRUE(SameBytes(runTime, test::Slice(Plain(kRunTime), 0, c.runTimeBytes))) << c.name;
    EXPECT_EQ(s.Answer(kModel).size(), c.modelBytes) << c.name;
  }
}

TEST(SimFaults, PauseSplitsTheReplyWithAGap) {
  FaultConfig config;
  config.pauseMs = 400;
  config.pauseAt = 3;
  FaultSession s(config);
  const auto bursts = s.Send(kRunTime);
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0].bytes.size(), 3u);
  EXPECT_EQ(bursts[1].gapMs, 400);
  Bytes joined = bursts[0].bytes;
  joined.insert(joined.end(), bursts[1].bytes.begin(), bursts[1].bytes.end());
  EXPECT_TRUE(SameBytes(joined, Plain(kRunTime)));

  config.pauseAt.reset();  // half-way by default
  FaultSession half(config);
  // Half of the 9 bytes, rounded down, is 4.
  EXPECT_EQ(half.Send(kRunTime)[0].bytes.size(), 4u);
}

struct AckCase {
  const char* name;
  bool wrong;  // wrong acknowledgement, else none at all
  FaultRepeat repeat;
  std::vector<std::string> answers;  // to three writes in a row
};

TEST(SimFaults, AcknowledgementFaultsFailTheWriteOnceOrAlways) {
  const std::string ack = "85036201660D";
  // The normal acknowledgement with 00 in place of 01, and so with the check byte 65 instead of
  // 66.
  const std::string refusal = "85036200650D";
  const AckCase cases[] = {
      {"wrong once", true, FaultRepeat::kOnce, {refusal, ack, ack}},
      {"wrong always", true, FaultRepeat::kAlways, {refusal, refusal, refusal}},
      {"none once", false, FaultRepeat::kOnce, {"", ack, ack}},
      {"none always", false, FaultRepeat::kAlways, {"", "", ""}},
  };
  for (const auto& c : cases) {
    FaultConfig config;
    (c.wrong ? config.wrongAck : config.noAck).push_back({0x52, c.repeat});
    FaultSession s(config);
    std::vector<std::string> answers;
    for (int i = 0; i < 3; ++i) answers.push_back(qlx::toHexText(s.Answer(kProtect)));
    EXPECT_EQ(answers, c.answers) << c.name;
    // Counts the expected answers that equal the good acknowledgement: 2 of 3 for a fault that
    // strikes once, 0 for one that strikes always.
    std::uint64_t accepted = 0;
    for (const auto& a : c.answers) accepted += a == ack ? 1 : 0;
    EXPECT_EQ(s.model().writeCount(), accepted) << c.name << ": only acknowledged writes stick";
    // Sent after the count was checked, since this write is stored and would raise it. Its command
    // is 0x51, so its acknowledgement carries 61.
    EXPECT_EQ(qlx::toHexText(s.Answer("850E510004B00064001200FA010190000D")), "85036101650D")
        << c.name << ": other writes are not touched";
  }
}

TEST(SimFaults, FloodStartsAfterTheFirstRequestAndAnswersNoMore) {
  FaultConfig config;
  config.flood = true;
  FaultSession s(config);
  EXPECT_TRUE(s.line().onIdle(0, 0).empty()) << "no flood before a request";
  EXPECT_TRUE(SameBytes(s.Answer(kRunTime), Plain(kRunTime)));
  ASSERT_TRUE(s.line().nextIdleEvent(s.now()).has_value());
  // The flood is due at once, without the quiet gap that noise waits for.
  const auto flood = s.line().onIdle(s.now(), s.now());
  ASSERT_EQ(flood.size(), 1u);
  EXPECT_FALSE(flood[0].bytes.empty());
  EXPECT_TRUE(s.Answer(kModel).empty());
}

TEST(SimFaults, NoiseComesOnlyAfterAQuietGap) {
  FaultConfig config;
  config.noise = true;
  FaultSession s(config);
  s.Answer(kRunTime);
  const double idle = s.now();
  // The first argument is the time the line fell quiet, the second the present time; with both
  // equal no gap has passed yet.
  EXPECT_TRUE(s.line().onIdle(idle, idle).empty());
  const auto due = s.line().nextIdleEvent(idle);
  ASSERT_TRUE(due.has_value());
  EXPECT_GE(*due - idle, 0.25) << "noise right after a reply would corrupt the reply";
  // The time given by nextIdleEvent is kept closely: nothing comes 0.01 s before it, and one burst
  // comes when it is reached.
  EXPECT_TRUE(s.line().onIdle(idle, *due - 0.01).empty());
  const auto noise = s.line().onIdle(idle, *due);
  ASSERT_EQ(noise.size(), 1u);
  EXPECT_FALSE(noise[0].bytes.empty());
}

TEST(SimFaults, VanishAfterKExchanges) {
  FaultConfig config;
  config.vanishAfter = 2;
  FaultSession s(config);
  EXPECT_FALSE(s.Answer(kRunTime).empty());
  EXPECT_FALSE(s.line().vanished());
  EXPECT_FALSE(s.Answer(kModel).empty()) << "the last exchange is still answered";
  // The line is gone as soon as the second answer has been given, without waiting for a third
  // request.
  EXPECT_TRUE(s.line().vanished());
  EXPECT_TRUE(s.Answer(kRunTime).empty());
}

// If the half were kept, the two would run together as 85 03 57 85 03 50, which has no end byte 0D
// in sixth place, and the whole request would go unanswered. Here it arrives one second after the
// half.
TEST(SimSession, StaleHalfRequestIsDroppedBeforeTheNextOne) {
  ChargerModel model(ModelConfig{});
  Faults faults({});
  Session session(model, faults, 0, true);
  const Bytes half = Hex("850357");
  EXPECT_TRUE(session.onReceived(half.data(), half.size(), 1.0).empty());
  const Bytes whole = Hex(kModel);
  const auto bursts = session.onReceived(whole.data(), whole.size(), 2.0);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_TRUE(SameBytes(bursts[0].bytes, Plain(kModel)));
}

TEST(SimSession, ClockAdvancesTheRunTimeUnlessHeld) {
  for (bool hold : {false, true}) {
    ChargerModel model(ModelConfig{});
    Faults faults({});
    Session session(model, faults, 0, hold);
    const auto start = model.runTimeMinutes();
    // The first tick only sets the starting time. Counted from zero, 220 s would make three whole
    // minutes instead of the two expected below.
    session.tick(100.0);
    session.tick(100.0 + 120);
    EXPECT_EQ(model.runTimeMinutes(), hold ? start : start + 2) << (hold ? "held" : "running");
  }
}

TEST(SimFaults, StoreOffByAcknowledgesButStoresTheByteChanged) {
  FaultConfig config;
  // An entry names the command, the place of the byte and the amount to add. Place 9 falls on the
  // last data byte of the protection write, 0A, so 10 is stored as 12. The entry for 0x51 has no
  // effect here, as no such write is sent.
  config.storeOffBy = {{0x52, 9, 2}, {0x51, 1, 1}};
  FaultSession s(config);
  const Bytes ack = s.Answer(kProtect);
  EXPECT_TRUE(SameBytes(ack, Plain(kProtect))) << "the acknowledgement is the normal one";
  const Profile& stored = s.model().profiles()[0];
  EXPECT_EQ(stored.maxTotalTimeH, 12) << "10 h sent, the low byte two higher";
  EXPECT_EQ(stored.protectTempK, 318) << "the other bytes as sent";
  EXPECT_EQ(stored.protectVoltage, 1800);
}

}  // namespace
}  // namespace qlx::sim
