/*
 * Checks the run time and the readings a charger reports, first as plain decoding of hex text and
 * then through the buttons that request them. A reply is decoded only when it is a complete frame
 * of the expected kind; otherwise the field is emptied and marked as unanswered. The button tests
 * connect a rig to a table of requests and replies, click by index (0 for run time, 1 for
 * readings) and examine the controls once the click returns. The last test shows that a failed log
 * download also withdraws an earlier run time.
 */
#include <gtest/gtest.h>

#include "datalog/GetDataReplies.h"
#include "tests/datalog/DataRig.h"

namespace qlx::test {
namespace {

// A run-time reply carrying these four data bytes, least significant first.
std::string runTimeReply(const std::string& data) {
  return sealedFrame("850667" + data);
}

// A readings reply: charger V, charger A, bat1 V, bat2 V, (shown nowhere), bat1 A, bat2 A,
// (shown nowhere), as 16-bit words.
std::string readingsReply(const std::string& words) {
  return sealedFrame("851268" + words);
}

// The bytes are read from the lowest up: 2D010000 is 0x12D = 301 minutes, or 5 hours 1 minute. The
// last case needs the third byte, 0x10000 = 65536 minutes, so a 16-bit count would show 0.
TEST(RunTime, MinutesShowAsHoursAndMinutes) {
  const struct {
    const char* data;
    const char* text;
  } cases[] = {
      {"00000000", "0Hours 0Minutes"},  {"3B000000", "0Hours 59Minutes"},
      {"3C000000", "1Hours 0Minutes"},  {"2D010000", "5Hours 1Minutes"},
      {"D5020000", "12Hours 5Minutes"}, {"00000100", "1092Hours 16Minutes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    const auto minutes = decodeRunTime(runTimeReply(c.data));
    // An ASSERT, because the value is dereferenced on the next line.
    ASSERT_TRUE(minutes);
    EXPECT_EQ(runTimeText(*minutes), c.text);
  }
}

// Words have their high byte first, unlike the run time, and count hundredths as signed numbers:
// 0x0546 = 1350 is 13.50, and 0xFFCE = -50 is -0.50. The charger's own values are shown with one
// decimal, those of the batteries with two.
TEST(Readings, WordsShowWithTheirDecimalsAndSign) {
  // 05 46 = 13.50, FF CE = -0.50; the unused words hold values that must never appear.
  const auto readings =
      decodeReadings(readingsReply("0546"
                                   "0208"
                                   "04FB"
                                   "FFCE"
                                   "7777"
                                   "0104"
                                   "FFCE"
                                   "8888"));
  ASSERT_TRUE(readings);
  EXPECT_EQ(readingsText(*readings),
            "charge:13.5V  5.2A\r\n"
            "bat1:  12.75V  2.60A\r\n"
            "bat2:  -0.50V  -0.50A");
}

// A run-time frame is three leading bytes, four of data and two closing ones, 18 hex digits;
// readings carry 16 data bytes. One byte too few or too many refuses the reply, as does a frame
// start in the middle of noise. Each reply goes to both decoders, so neither may take the other's
// frame.
TEST(RunTimeAndReadings, OnlyAWholeFrameOfItsKindIsDecoded) {
  const struct {
    const char* name;
    std::string reply;
    bool runTime;
    bool readings;
  } cases[] = {
      {"run time: a whole frame", "85066701020304000D", true, false},
      {"run time: cut before its closing bytes", "85066701020304", false, false},
      {"run time: three data bytes", "8506670102030D", false, false},
      {"run time: a byte of noise behind it", "85066701020304000D7F", false, false},
      {"run time: another command", "85066801020304000D", false, false},
      {"readings: a whole frame", "851268" + std::string(32, '0') + "000D", false, true},
      {"readings: fifteen data bytes", "851268" + std::string(30, '0') + "000D", false, false},
      {"noise", "7F3A8506670D0D", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeRunTime(c.reply).has_value(), c.runTime);
    EXPECT_EQ(decodeReadings(c.reply).has_value(), c.readings);
  }
}

// Missing and cut replies end alike: an empty field, a button that works again and the focus back
// on it.
TEST(GetDataButtons, ShowTheReplyOrEmptyTheFieldAndComeBackEnabled) {
  const struct {
    const char* name;
    int index;
    std::string reply;
    std::string shown;
  } cases[] = {
      {"run time", 0, runTimeReply("D5020000"), "12Hours 5Minutes"},
      {"run time, no answer", 0, "", ""},
      {"run time, cut reply", 0, "8506672D01", ""},
      {"readings", 1,
       readingsReply("0546020804FB04FB000001040104"
                     "0000"),
       "charge:13.5V  5.2A\r\nbat1:  12.75V  2.60A\r\nbat2:  12.75V  2.60A"},
      {"readings, no answer", 1, "", ""},
      {"readings, cut reply", 1, "8512680546", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataRig rig;
    const std::string request = c.index == 0 ? "850357AA000D" : "850358AA000D";
    rig.connect(replyTable({{request, c.reply}}));
    // An earlier answer must not survive a failed one.
    rig.window.form().setText({Ctl::TxtGet, c.index}, "earlier");
    rig.window.getData().CmdGetOK_Click(c.index);
    EXPECT_EQ(rig.c().TxtGet[static_cast<std::size_t>(c.index)].text, c.shown);
    // Exactly one request, also in the cases that fail: a bad reply is not asked for again.
    EXPECT_EQ(rig.requests(), std::vector<std::string>{request});
    EXPECT_TRUE(rig.c().CmdGetOK[static_cast<std::size_t>(c.index)].enabled);
    EXPECT_EQ(rig.window.focus(), (CtlId{Ctl::CmdGetOK, c.index}));
    EXPECT_EQ(rig.dialogs.busyShown, 1);
    // Each busy display that was opened is closed again, whether or not an answer came.
    EXPECT_EQ(rig.dialogs.busyDepth, 0);
  }
}

// An empty field alone can't tell "not asked" from "no answer", so the window keeps that apart for
// each field.
TEST(GetDataButtons, AnEmptyFieldTellsWhetherTheChargerWasAskedAndGaveNoAnswer) {
  for (const int index : {0, 1}) {
    SCOPED_TRACE(index);
    DataRig rig;
    const std::string request = index == 0 ? "850357AA000D" : "850358AA000D";
    rig.connect(replyTable({{request, ""}}));
    EXPECT_FALSE(rig.window.getData().unanswered(index)) << "not asked yet";
    int told = 0;
    // The field is empty before and after the click, so a notice sent only on changed text would
    // never come and the display would miss the new state. The observer is registered before the
    // click to catch it.
    rig.window.observe([&](CtlId id, Prop prop) {
      if (id == CtlId{Ctl::TxtGet, index} && prop == Prop::Text) ++told;
    });
    rig.window.getData().CmdGetOK_Click(index);
    EXPECT_TRUE(rig.window.getData().unanswered(index));
    EXPECT_EQ(rig.c().TxtGet[static_cast<std::size_t>(index)].text, "") << "the text stays empty";
    EXPECT_GE(told, 1) << "the faces are told, though the text did not change";
    // The mark belongs to the pressed button's field; the other one was not asked.
    EXPECT_FALSE(rig.window.getData().unanswered(1 - index));
  }
  DataRig answered;
  answered.connect(replyTable({{"850357AA000D", runTimeReply("D5020000")}}));
  answered.window.getData().CmdGetOK_Click(0);
  EXPECT_FALSE(answered.window.getData().unanswered(0));
}

TEST(GetDataButtons, ThePressedButtonStaysDisabledWhileItsExchangeWaits) {
  DataRig rig;
  rig.connect(replyTable({{"850357AA000D", runTimeReply("3C000000")}}));
  bool disabledDuringWait = false;
  // The callback runs while the click handler is still waiting for its reply. If the handler held
  // up the pump, the callback would come after the button was enabled again and the flag would
  // stay false.
  rig.pump.after(0.05, [&] { disabledDuringWait = !rig.c().CmdGetOK[0].enabled; });
  rig.window.getData().CmdGetOK_Click(0);
  EXPECT_TRUE(disabledDuringWait);
  EXPECT_TRUE(rig.c().CmdGetOK[1].enabled);
}

}  // namespace
}  // namespace qlx::test

namespace qlx::test {
namespace {

TEST(RunTime, ReadingsShownSayNoAnswerOnceTheChargerStopsAnswering) {
  DataRig rig;
  // Captured by reference, so setting it later silences the same connected charger without a new
  // connection.
  bool silent = false;
  const Responder charger = currentLog(25).responder();
  rig.connect(
      [&](const Bytes& request) { return silent ? std::vector<Chunk>{} : charger(request); });
  rig.window.getData().CmdGetOK_Click(0);
  ASSERT_FALSE(rig.c().TxtGet[0].text.empty());
  ASSERT_FALSE(rig.window.getData().unanswered(0));
  silent = true;
  // The log download, not the run-time button: its failure has to clear the run time shown
  // earlier.
  rig.window.getData().CmdGetOK_Click(2);
  EXPECT_EQ(rig.c().TxtGet[0].text, "") << "no old run time beside a charger that is silent";
  EXPECT_TRUE(rig.window.getData().unanswered(0));
}

}  // namespace
}  // namespace qlx::test
