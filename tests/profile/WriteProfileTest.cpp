/*
 * Drives the window's profile writes against a scripted charger and checks the frames sent, their
 * order and timing, and the message that ends each write. The rig's responder records each write
 * frame, lets a test step in, and then either gives a scripted refusal or stores the frame and
 * acknowledges it. Reads are answered from the same stored bytes, so the read-back after a write
 * sees what was stored or what a test changed meanwhile. Further tests cover the controls held
 * during a write, closing the window, the marking of differences, and writing the saved copy back.
 */
#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "form/ControlTable.h"
#include "link/HexText.h"
#include "link/Requests.h"
#include "tests/profile/EditorRig.h"

namespace qlx::test {
namespace {

// Lets the expected frames be spelled in groups for the reader while comparing equal to the
// unspaced text that toHexText gives for a frame sent.
std::string noBlanks(std::string hex) {
  std::erase(hex, ' ');
  return hex;
}

// The frames of profile 1 of the default charger (12 V model 6801, three stages).
const std::string kPage2 = noBlanks("85 0C 52 00 013E 0708 FFFFFF 000A 00 0D");
// 03 is the number of stages, followed by voltage and current of each: 05A0 is 1440, or 14.4 V,
// and 0050 is 80, or 8 A; the third stage has 0550 for 13.6 V and 0014 for 2 A. In all these
// frames the second byte is the frame's length less three: here 19 bytes and 10 hex, which is 16.
const std::string kPage3 = noBlanks("85 10 53 00 03 05A0 0050 05A0 0050 0550 0014 00 0D");
// One frame per stage, the fifth byte counting stages from 0. Eight conditions follow as a
// combiner byte and a two-byte value: in the first frame 02 058C is "or" above 14.2 V, and 02 00F0
// is "or" above 240 minutes.
const std::string kPage4[] = {
    noBlanks("85 1D 54 00 00 00 02 058C 00 0000 00 0111 00 0000 00 0000 02 00F0 00 0000 00 0000"
             " 00 0D"),
    noBlanks("85 1D 54 00 01 00 00 0000 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 00 0000"
             " 00 0D"),
    noBlanks("85 1D 54 00 02 00 00 0000 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 00 0000"
             " 00 0D"),
};
// Page 5 goes out cleared: no combiner, no target, the temperature condition at 0 C.
const std::string kPage5[] = {
    noBlanks("85 1D 55 00 00 00 00 0000 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 00 0000"
             " 00 0D"),
    noBlanks("85 1D 55 00 01 00 00 0000 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 00 0000"
             " 00 0D"),
    noBlanks("85 1D 55 00 02 00 00 0000 00 0000 00 0111 00 0000 00 0000 00 0000 00 0000 00 0000"
             " 00 0D"),
};
// Page 1 is written only for a charger without a model code.
const std::string kPage1 = noBlanks("85 0E 51 00 04B0 0064 0000 0000 00 0000 00 0D");

/// A charger that acknowledges and stores every write, except the frames that start with a
/// refused prefix, which get the given reply as many times as scripted and are not stored.
struct WriteRig {
  struct Refusal {
    // Counts down with each refusal, and 0 means the frame is accepted. A negative start moves
    // away from 0, so -1 refuses for as long as a test runs.
    int times;
    std::string reply;  ///< what the charger answers instead; empty: nothing
  };

  /// Connects to the writing charger; with an earlier charger, that one is connected first on
  /// port 1 and the writing charger is then picked on port 2.
  void connect(ChargerScript script = {}, const std::optional<ChargerScript>& earlier = {}) {
    // Call this once the refusals are set and before any other use of the window. The hook and the
    // refusals are looked up anew for each frame, so they may also be changed afterwards.
    if (earlier) serial.addPort(1, earlier->responder());
    held = std::make_shared<ChargerScript>(std::move(script));
    // The responder shares ownership of the script with the rig, so a test that alters
    // held->profile changes what the next read returns. It also reaches the rig through `this`, so
    // the rig must stay where it was built.
    serial.addPort(earlier ? 2 : 1, [this, held = held](const Bytes& request) {
      const std::string hex = toHexText(request);
      // Anything but a write page goes to the script's own responder, made anew for each request
      // so that it answers from the current bytes. Frames too short to have a third byte take this
      // way as well.
      if (request.size() < 3 || request[2] < 0x51 || request[2] > 0x55)
        return held->responder()(request);
      // Recorded before the refusal is decided, so refused frames and repeated attempts also
      // appear in the list.
      sent.push_back({pump.now(), hex});
      // The hook runs before this frame is stored or answered. A change it makes to other bytes of
      // the charger survives the store below, and an action on the window happens while the write
      // is still under way.
      if (onWrite) onWrite(hex);
      for (auto& [prefix, refusal] : refusals) {
        if (hex.starts_with(prefix) && refusal.times != 0) {
          // Leaving here skips storeWrite, so a refused frame does not change what the charger
          // holds. An empty reply yields no chunk at all, and the window meets silence.
          --refusal.times;
          if (refusal.reply.empty()) return std::vector<Chunk>{};
          return std::vector<Chunk>{{0.005, fromHex(refusal.reply)}};
        }
      }
      static const std::map<int, std::string_view> kAcks{{0x51, kAckGeneral},
                                                         {0x52, kAckProtect},
                                                         {0x53, kAckStages},
                                                         {0x54, kAckNext},
                                                         {0x55, kAckAny}};
      // Stored first, acknowledged 5 ms later with the reply that belongs to the page.
      storeWrite(request, held->profile);
      return std::vector<Chunk>{{0.005, fromHex(std::string(kAcks.at(request[2])))}};
    });
    // The ports must be in place by now, as Form_Load connects to the first one. With an earlier
    // charger, choosing entry 1 then moves on to the writing charger on port 2.
    window.Form_Load();
    if (earlier) window.form().selectEntry({Ctl::CboPort}, 1);
    dialogs.messages.clear();
  }

  std::vector<std::string> frames() const {
    std::vector<std::string> hex;
    for (const auto& s : sent) hex.push_back(s.hex);
    return hex;
  }
  static std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  const Controls& c() const { return window.controls(); }

  struct Sent {
    double at;
    std::string hex;
  };
  std::vector<Sent> sent;
  std::map<std::string, Refusal> refusals;
  /// What the charger holds: its script with every acknowledged write stored.
  std::shared_ptr<ChargerScript> held;
  // Called with the hex text of each write frame; tests use it to act at a known point of the
  // write, and may leave it empty.
  std::function<void(const std::string&)> onWrite;
  // Members are built in this order: the references and the window need `fake` to exist already,
  // and the window, declared last, is destroyed before the platform it uses.
  FakePlatform fake;
  VirtualPump& pump = fake.pump;
  FakeSerialLink& serial = fake.serial;
  ScriptedDialogs& dialogs = fake.dialogs;
  FrmMain window{fake.platform(), Version{1, 6, 0}};
};

/// A fresh charger and window for each test.
class WriteFixture : public ::testing::Test, public WriteRig {};

/// The last line of every write's message: where the copy of the profile as read was kept.
const std::string kCopyLine =
    "\nThe profile as read before the write is saved in "
    "/data/qlx/6801-profile1-20261217-143005.json";

// Strings at namespace scope in one file are initialised from top to bottom, so this one has to
// stay below kCopyLine, just as the frame list has to stay below the frames.
const std::string kWritten = "OK !\nProfile 1 written and read back." + kCopyLine;

// Eight frames: one each for pages 2 and 3 and one per stage for pages 4 and 5. Page 1 is absent
// because a known model fixes its contents.
const std::vector<std::string> kAllBut1 = {kPage2,    kPage3,    kPage4[0], kPage4[1],
                                           kPage4[2], kPage5[0], kPage5[1], kPage5[2]};

TEST_F(WriteFixture, OkWritesEveryPageInOrderAndSaysOk) {
  connect();
  ASSERT_TRUE(c().CmdOK.enabled);
  ASSERT_FALSE(c().Cmb0NV.enabled) << "the model code fixes the nominal voltage";
  // Sets an any-stage combiner so that there is something to clear: the frames must still equal
  // the cleared page 5, and the field must read 0 afterwards.
  window.form().selectEntry({Ctl::Cmb4Type, 3}, 1);
  const int busyBefore = dialogs.busyShown;
  window.profile().CmdOK_Click();
  EXPECT_EQ(frames(), kAllBut1);
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{kWritten});
  EXPECT_TRUE(c().CmdOK.enabled);
  EXPECT_EQ(dialogs.busyDepth, 0);
  // The busy sign is shown once for the whole write, not once per page, and a depth of 0 shows
  // that it was taken down again.
  EXPECT_EQ(dialogs.busyShown, busyBefore + 1);
  EXPECT_EQ(c().Cmb4Type[3].index, 0) << "the any-stage conditions go out cleared";
  // The targets show what the charger holds, as after a read: every row back to stage 1.
  EXPECT_EQ(c().Cmb4SN[0].index, -1) << "stage 1 has no entry for itself";
  EXPECT_EQ(c().Cmb4SN[1].text(), "1");
  EXPECT_EQ(c().Cmb4SN[2].text(), "1");
}

TEST_F(WriteFixture, ConditionFramesWaitATenthOfASecondAndTheOthersDoNot) {
  connect();
  window.profile().CmdOK_Click();
  ASSERT_EQ(sent.size(), kAllBut1.size());
  // Each interval includes the frame's exchange as well as any pause. Subtracting the one between
  // pages 2 and 3, which has no pause, leaves the pause alone.
  const double plain = sent[1].at - sent[0].at;        // page 2 to page 3
  const double paused = sent[2].at - sent[1].at;       // page 3 to page 4
  const double betweenRows = sent[3].at - sent[2].at;  // page 4, stage 1 to 2
  EXPECT_NEAR(paused - plain, 0.1, 0.015);
  EXPECT_NEAR(betweenRows - plain, 0.1, 0.015);
}

TEST_F(WriteFixture, WithoutAModelCodePageOneComesFirst) {
  // A rated charger is connected first on port 1, and the one without a model code is then chosen
  // on port 2. Its nominal voltage is not fixed by a model, so that list is enabled.
  connect(noModelCode(), kRated10A);
  ASSERT_TRUE(c().Cmb0NV.enabled);
  window.profile().CheckProfile();
  ASSERT_TRUE(c().CmdOK.enabled);
  window.profile().CmdOK_Click();
  // front() on an empty list is undefined, so the test has to stop here if nothing was sent.
  ASSERT_FALSE(frames().empty());
  EXPECT_EQ(frames().front(), kPage1);
  EXPECT_EQ(frames().size(), kAllBut1.size() + 1);
  EXPECT_EQ(c().Cmb0NV.text(), "12V");
  // A charger without a model code names its copy "charger".
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"OK !\nProfile 1 written and read back.\nThe profile as "
                                     "read before the write is saved in "
                                     "/data/qlx/charger-profile1-20261217-143005.json"});
}

TEST_F(WriteFixture, ARefusedPageEndsTheWriteWithOneFail) {
  struct Case {
    const char* what;
    std::string prefix;
    std::string reply;
    std::vector<std::string> expected;
    std::string message;
  };
  const std::string ack2 = std::string(kAckProtect);
  const std::string page2 =
      "Fail !\nProfile 1: protection conditions were not acknowledged. The charger "
      "acknowledged: no page." +
      kCopyLine;
  // An acknowledgement counts only when it matches in full: one byte more, or its first four bytes
  // alone (eight hex digits), fails just as silence or another reply does. The expected frames
  // also show that pages 2 and 3 are sent once, without a retry.
  const Case cases[] = {
      {"page 2 silent", "850C52", "", {kPage2}, page2},
      {"page 2 refused", "850C52", "85036200650D", {kPage2}, page2},
      {"page 2 acknowledged with bytes after", "850C52", ack2 + "00", {kPage2}, page2},
      {"page 2 cut acknowledgement", "850C52", ack2.substr(0, 8), {kPage2}, page2},
      {"page 3 refused",
       "851053",
       "85036300660D",
       {kPage2, kPage3},
       "Fail !\nProfile 1: charge stages were not acknowledged. The charger acknowledged: "
       "protection conditions." +
           kCopyLine},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    // Each case gets its own rig, so neither frames nor stored bytes carry over from the case
    // before.
    WriteRig r;
    r.refusals = {{cs.prefix, {-1, cs.reply}}};
    r.connect();
    r.window.profile().CmdOK_Click();
    EXPECT_EQ(r.frames(), cs.expected);
    EXPECT_EQ(r.dialogs.messages, std::vector<std::string>{cs.message});
    // WriteMessage() keeps the bare result, while the dialog adds the page, the cause and the
    // copy.
    EXPECT_EQ(r.window.profile().WriteMessage(), "Fail !");
    // The copy was saved before the first frame, so it is on offer even when no page was
    // acknowledged. The offer is not taken here, which is why one message is all there is.
    EXPECT_EQ(r.dialogs.offers, std::vector<std::string>{"Write the copy back"});
    EXPECT_TRUE(r.c().CmdOK.enabled);
  }
}

TEST_F(WriteFixture, ConditionStagesAreRetriedTwice) {
  struct Case {
    const char* what;
    std::string prefix;
    // A stage gets three attempts in all: with 2 the third one succeeds, and with -1 all three
    // fail.
    int refusals;
    std::string message;
    std::vector<std::string> expected;
  };
  // After three failures the remaining stages of the same page are still sent, which is why page 4
  // stage 3 and page 5 stages 2 and 3 follow in the failing cases. A failed page 4 holds back the
  // whole of page 5.
  const Case cases[] = {
      {"page 4 stage 2 acknowledged at the third attempt", "851D540001", 2, kWritten,
       join({{kPage2, kPage3, kPage4[0], kPage4[1], kPage4[1], kPage4[1], kPage4[2]},
             {kPage5[0], kPage5[1], kPage5[2]}})},
      {"page 4 stage 2 never: the other stages still go, page 5 does not",
       "851D540001",
       -1,
       "Fail !\nProfile 1: stage conditions were not acknowledged. The charger acknowledged: "
       "protection conditions, charge stages." +
           kCopyLine,
       {kPage2, kPage3, kPage4[0], kPage4[1], kPage4[1], kPage4[1], kPage4[2]}},
      {"page 5 stage 1 acknowledged at the third attempt", "851D550000", 2, kWritten,
       join({{kPage2, kPage3, kPage4[0], kPage4[1], kPage4[2]},
             {kPage5[0], kPage5[0], kPage5[0], kPage5[1], kPage5[2]}})},
      {"page 5 stage 1 never: reported, not taken as written", "851D550000", -1,
       "Fail !\nProfile 1: any-stage conditions were not acknowledged. The charger "
       "acknowledged: protection conditions, charge stages, stage conditions." +
           kCopyLine,
       join({{kPage2, kPage3, kPage4[0], kPage4[1], kPage4[2]},
             {kPage5[0], kPage5[0], kPage5[0], kPage5[1], kPage5[2]}})},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    WriteRig r;
    // This reply is no page's acknowledgement, so the retries come from a wrong answer and not
    // from silence.
    r.refusals = {{cs.prefix, {cs.refusals, "85030000000D"}}};
    r.connect();
    r.window.profile().CmdOK_Click();
    EXPECT_EQ(r.frames(), cs.expected);
    EXPECT_EQ(r.dialogs.messages, std::vector<std::string>{cs.message});
  }
}

TEST_F(WriteFixture, PageFourLeavesItsButtonDisabledPageFiveEnablesIt) {
  connect();
  // The page buttons count from 0: CmdOK3 sends page 4 and CmdOK4 sends page 5.
  window.profile().CmdOK3_Click();
  EXPECT_FALSE(c().CmdOKPage[3].enabled);
  window.profile().CmdOK4_Click();
  EXPECT_TRUE(c().CmdOKPage[4].enabled);
  // A page written alone is silent.
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(window.profile().WriteMessage(), "");
}

TEST_F(WriteFixture, PageThreeRefusesMissingEntriesAndSendsNothing) {
  struct Case {
    const char* what;
    std::function<void(FrmMain&)> edit;
    CtlId focus;
    std::string why;
  };
  // In Txt2 the voltages have the even indices and the currents the odd ones, so 2 is the voltage
  // of stage 2 and 4 that of stage 3. A voltage of 0 counts as missing, like an empty field.
  const Case cases[] = {
      {"no number of stages",
       [](FrmMain& w) { w.form().selectEntry({Ctl::Cmb2Total}, -1); },
       {Ctl::Cmb2Total},
       "no number of stages is selected."},
      {"stage 2 without a voltage",
       [](FrmMain& w) {
         w.form().setText({Ctl::Txt2, 2}, "");
       },
       {Ctl::Txt2, 2},
       "stage 2 has no voltage."},
      {"stage 3 at 0 V",
       [](FrmMain& w) {
         w.form().setText({Ctl::Txt2, 4}, "0");
       },
       {Ctl::Txt2, 4},
       "stage 3 has no voltage."},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    WriteRig r;
    r.connect();
    cs.edit(r.window);
    r.window.profile().CmdOK2_Click();
    // The entries are checked before anything goes out; the page alone answers with a plain "Fail
    // !" and moves the focus to the field to fill in.
    EXPECT_TRUE(r.sent.empty());
    EXPECT_EQ(r.dialogs.messages, std::vector<std::string>{"Fail !"});
    EXPECT_EQ(r.window.focus(), cs.focus);
    EXPECT_EQ(r.window.profile().WriteMessage(), "");

    // In a write of all pages its own message is the only one, and nothing follows page 2.
    r.dialogs.messages.clear();
    r.window.profile().CmdOK_Click();
    // In the full write page 2 has already been acknowledged by the time page 3's entries are
    // checked, so the message must name it as written.
    EXPECT_EQ(r.frames(), std::vector<std::string>{kPage2});
    EXPECT_EQ(
        r.dialogs.messages,
        std::vector<std::string>{"Fail !\nProfile 1: charge stages: " + cs.why +
                                 " The charger acknowledged: protection conditions." + kCopyLine});
    EXPECT_FALSE(r.c().CmdOK.enabled) << "the profile is not consistent";
  }
}

TEST_F(WriteFixture, AValueBeyondSixteenBitsFailsItsPageInsteadOfWrapping) {
  ChargerScript script;
  // The capacity stands in bytes 6 and 7, high byte first: 0x9C40 is 40000.
  script.profile[6] = 0x9C;  // capacity 40000 Ah
  script.profile[7] = 0x40;
  // Without a model code page 1 is part of the write, and with it the capacity.
  script.model = "";
  connect(script, kRated10A);
  window.profile().CheckProfile();
  ASSERT_EQ(c().Txt0[1].text, "40000");
  window.profile().CmdOK_Click();
  // The value is refused before any page is sent, so the charger is not left with half a profile
  // and the message mentions no copy.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Fail !\nProfile 1: nothing was written:\nNominal battery "
                                     "capacity: 40000 Ah cannot be written back to the "
                                     "charger (outside the range of its field)"});
}

TEST_F(WriteFixture, EditsDuringTheWriteKeepOkDisabledUntilItEnds) {
  struct Case {
    const char* what;
    const char* voltage;
    bool enabledAfter;
  };
  const Case cases[] = {{"a consistent edit", "14.6", true}, {"a wrong edit", "20", false}};
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    WriteRig r;
    r.connect();
    // Starts as true so that the check below fails if the frame that should set it is never sent.
    bool enabledDuring = true;
    r.onWrite = [&](const std::string& hex) {
      if (hex == kPage2) {
        // The edit comes 2 ms after page 2 goes out, before its acknowledgement at 5 ms, and so
        // falls in the middle of an exchange.
        r.pump.after(0.002, [&] { r.window.form().setText({Ctl::Txt2, 0}, cs.voltage); });
      }
      if (hex == kPage4[0]) enabledDuring = r.c().CmdOK.enabled;
    };
    r.window.profile().CmdOK_Click();
    EXPECT_FALSE(enabledDuring);
    // Once the write is over the button follows the state of the fields again: 14.6 V passes the
    // check, while 20 V exceeds this charger's limit of 16 V.
    EXPECT_EQ(r.c().CmdOK.enabled, cs.enabledAfter);
  }
}

TEST_F(WriteFixture, ACutProfileReadBlocksOkForBothProfilesUntilThePortIsChosenAgain) {
  ChargerScript cut;
  cut.profile.resize(400);  // 800 characters: a connection, but not the profiles
  connect(cut);
  EXPECT_EQ(c().Label0[1].caption, "Profile read incomplete");
  EXPECT_EQ(c().Label0[1].colour, Colour::Red);
  for (int p : {0, 1}) {
    window.form().selectEntry({Ctl::CmbPN}, p);
    // An edit to a valid value would normally let the check enable OK; after an incomplete read it
    // must not, whichever profile is shown.
    window.form().setText({Ctl::Txt1, 4}, "12");
    EXPECT_FALSE(c().CmdOK.enabled) << "profile " << p + 1;
  }
  window.form().selectEntry({Ctl::CmbPN}, 0);
  // Calls the handler directly, past the disabled button, to show that the write itself refuses
  // too.
  window.profile().CmdOK_Click();
  EXPECT_TRUE(sent.empty()) << "nothing is written";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(
      dialogs.messages[0].starts_with("Fail !\nProfile 1: the profiles read from the "
                                      "charger are incomplete"))
      << dialogs.messages[0];
  EXPECT_FALSE(window.lastWrite().succeeded);

  // The charger answers whole again; choosing the same port reads again.
  held->profile = ChargerScript::defaultProfile();
  window.form().userChoose({Ctl::CboPort}, c().CboPort.index);
  EXPECT_EQ(c().Label0[1].caption, "Connection OK");
  EXPECT_TRUE(c().CmdOK.enabled);
}

TEST_F(WriteFixture, DuringTheWriteEveryControlThatCouldChangeItIsHeldThenComesBackAsItWas) {
  connect();
  const Form& form = window.form();
  // Covers the lists and buttons, the text fields and the conditions: 14 stage fields are seven
  // stages of voltage and current, and 56 conditions are eight for each of seven stages.
  std::vector<CtlId> ids{{Ctl::CmbPN},     {Ctl::CboPort},    {Ctl::Cmb0NV},
                         {Ctl::Cmb2Total}, {Ctl::CmdGetSave}, {Ctl::CmdGetOpen}};
  for (int i = 0; i < 3; ++i) ids.push_back({Ctl::CmdGetOK, i});
  for (int i = 1; i < 6; ++i) ids.push_back({Ctl::Txt0, i});
  for (int i = 0; i < 5; ++i) ids.push_back({Ctl::Txt1, i});
  for (int i = 0; i < 14; ++i) ids.push_back({Ctl::Txt2, i});
  for (int e = 0; e < 56; ++e) {
    for (Ctl ctl : {Ctl::Txt3, Ctl::Cmb3Type, Ctl::Txt4, Ctl::Cmb4Type}) ids.push_back({ctl, e});
  }
  for (int s = 0; s < 7; ++s) ids.push_back({Ctl::Cmb4SN, s});
  // Each lookup returns null when the control is of another kind, so the three are tried in turn.
  // The last one is used unchecked: an id that is no text field and no list has to be a button.
  const auto enabled = [&](CtlId id) {
    if (const auto* f = findTextField(form.controls(), id)) return f->enabled;
    if (const auto* l = findListBox(form.controls(), id)) return l->enabled;
    return findButton(form.controls(), id)->enabled;
  };
  std::vector<bool> before;
  for (CtlId id : ids) before.push_back(enabled(id));
  // Some were disabled before: the nominal voltage locked by the model, the conditions set to
  // "none", Save without a log.
  ASSERT_FALSE(before[2]);
  ASSERT_FALSE(enabled({Ctl::CmdGetSave}));
  ASSERT_TRUE(enabled({Ctl::CmbPN}));

  std::vector<std::string> enabledDuring;
  onWrite = [&](const std::string& hex) {
    // The second frame of page 4 lies well inside the write, with pages acknowledged before it and
    // more to come.
    if (hex != kPage4[1]) return;
    for (CtlId id : ids) {
      if (enabled(id)) enabledDuring.push_back(controlName(id));
    }
  };
  window.form().userPress({Ctl::CmdOK});
  EXPECT_EQ(enabledDuring, std::vector<std::string>{});
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_EQ(enabled(ids[i]), before[i]) << controlName(ids[i]);
  }
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{kWritten});
}

TEST_F(WriteFixture, TheReadBackNamesEachFieldTheChargerHoldsOtherwise) {
  connect();
  // After the last frame the charger holds the time of transition 1 a minute shorter.
  onWrite = [&](const std::string& hex) {
    // The last frame is the moment for this change: page 4 has already been stored with 00F0, and
    // no later frame puts that value back before the read-back.
    if (hex == kPage5[2]) held->profile[118] = 0xEF;  // 00EF: 239 instead of 240 minutes
  };
  window.form().userPress({Ctl::CmdOK});
  EXPECT_EQ(frames(), kAllBut1) << "every page went out";
  // All pages were acknowledged, so this failure is found by the read-back alone, and the message
  // gives both values instead of a page.
  EXPECT_EQ(dialogs.messages,
            std::vector<std::string>{"Fail !\nProfile 1: the charger holds other values than "
                                     "were sent:\nStage 1 to 2, time above: sent 240 min, "
                                     "held 239 min" +
                                     kCopyLine});
  EXPECT_FALSE(window.lastWrite().succeeded);
}

// After a write the fields are the read-back's, as a read fills them; a value held otherwise
// than sent stays red until it is changed or the profiles are read again.
TEST_F(WriteFixture, AfterTheWriteTheFieldsShowWhatTheChargerHoldsTheDifferencesInRed) {
  struct Case {
    const char* what;
    std::function<void(WriteRig&)> after;
    // Red belongs to one field and one difference: edits elsewhere leave it, while changing the
    // field itself, reading again or showing the other profile removes it.
    bool redAfter;
    std::string textAfter;
  };
  const Case cases[] = {
      {"left alone, and other fields edited",
       [](WriteRig& r) {
         r.window.form().setText({Ctl::Txt2, 0}, "14.6");
         r.window.form().selectEntry({Ctl::Cmb3Type, 4}, 1);
       },
       true, "13.5"},
      {"changed by the user",
       [](WriteRig& r) {
         r.window.form().setText({Ctl::Txt2, 4}, "13.6");
       },
       false, "13.6"},
      {"read again", [](WriteRig& r) { r.window.form().userChoose({Ctl::CboPort}, 0); }, false,
       "13.5"},
      {"the other profile shown, its edit kept",
       [](WriteRig& r) { r.window.form().selectEntry({Ctl::CmbPN}, 1); }, false, ""},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    WriteRig r;
    r.connect();
    // Profile 2 edited and not written: a write of profile 1 leaves its edit alone.
    r.window.form().selectEntry({Ctl::CmbPN}, 1);
    // A longest time of 20 hours, typed into profile 2 and left unwritten. The read-back after
    // writing profile 1 must not overwrite it.
    r.window.form().setText({Ctl::Txt1, 4}, "20");
    r.window.form().selectEntry({Ctl::CmbPN}, 0);
    // Stage 3's voltage, 13.6 V (0550), is kept a tenth lower (0546).
    r.onWrite = [&](const std::string& hex) {
      // Stages start at byte 44 with four bytes each, so stage 3's voltage is in bytes 52 and 53.
      // With the low byte 0x46 it reads 0x0546, which is 1350, or 13.5 V.
      if (hex == kPage5[2]) r.held->profile[53] = 0x46;
    };
    // The extra zero shows two things: the field is filled again from the read-back, as "14.4",
    // and the different spelling does not count as a difference in the next check.
    r.window.form().setText({Ctl::Txt2, 0}, "14.40");
    r.window.form().userPress({Ctl::CmdOK});
    ASSERT_EQ(r.window.profile().lastWrite().readBackDifferences.size(), 1u);
    EXPECT_EQ(r.c().Txt2[4].text, "13.5") << "the value the charger holds";
    EXPECT_EQ(r.c().Txt2[4].fore, Colour::Red);
    EXPECT_EQ(r.window.profile().store().ProfStages[0][5], "13.5");
    EXPECT_EQ(r.c().Txt2[0].text, "14.4") << "as the charger holds it, not as typed";
    EXPECT_EQ(r.c().Txt2[0].fore, Colour::ButtonText);
    EXPECT_TRUE(r.c().CmdOK.enabled) << "a value held otherwise is no conflict";

    cs.after(r);
    EXPECT_EQ(r.c().Txt2[4].text, cs.textAfter);
    EXPECT_EQ(r.c().Txt2[4].fore == Colour::Red, cs.redAfter);
    if (r.c().CmbPN.index == 1) {
      EXPECT_EQ(r.c().Txt1[4].text, "20");
    }
  }
}

// Closing the window during a write: asked, the write stops after the frame on the wire and
// the window stays open with the message of a write that ended part-way.
TEST_F(WriteFixture, ClosingTheWindowDuringAWriteStopsItAndKeepsTheWindowForItsMessage) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "not stopped");
    WriteRig r;
    r.connect();
    // Starts as true, the value a window that may close would give, so the check fails if
    // queryUnload is not reached.
    bool closes = true;
    r.onWrite = [&](const std::string& hex) {
      if (hex != kPage4[0]) return;
      // The answer must be in place before queryUnload asks. The call is made from inside the
      // charger's reply, while the frame is still waiting for its acknowledgement.
      r.dialogs.answers = {stop};
      closes = r.window.queryUnload();
    };
    r.window.form().userPress({Ctl::CmdOK});
    EXPECT_FALSE(closes);
    ASSERT_EQ(r.dialogs.questions.size(), 1u);
    EXPECT_TRUE(r.dialogs.questions[0].starts_with("The profile is being written."));
    ASSERT_EQ(r.dialogs.messages.size(), 1u);
    if (stop) {
      // The frame on the wire is finished and the remaining two of page 4 are not sent. One stage
      // of three does not make page 4 acknowledged, so the message lists pages 2 and 3 only.
      EXPECT_EQ(r.frames(), (std::vector<std::string>{kPage2, kPage3, kPage4[0]}));
      EXPECT_EQ(r.dialogs.messages[0],
                "Fail !\nProfile 1: the write was interrupted; no further page was sent. The "
                "charger acknowledged: protection conditions, charge stages." +
                    kCopyLine);
      EXPECT_EQ(r.dialogs.offers, std::vector<std::string>{"Write the copy back"});
    } else {
      // With "no" the write runs on to its normal end, and the request to close was still
      // declined.
      EXPECT_EQ(r.dialogs.messages[0], kWritten);
    }
    EXPECT_TRUE(r.window.queryUnload()) << "once the write has ended";
  }
}

// A field the check never judges (the capacity, written on page 1 for a charger without a model
// code) is marked too, and gets its own colour back once it is changed.
TEST_F(WriteFixture, AnUncheckedFieldHeldOtherwiseIsRedUntilChanged) {
  connect(noModelCode(), kRated10A);
  window.profile().CheckProfile();
  ASSERT_TRUE(c().CmdOK.enabled);
  onWrite = [&](const std::string& hex) {
    // The capacity's low byte changes from 0x64 to 0x63. Page 1, which carries it, was the first
    // page stored, so the change made on the last frame stays.
    if (hex == kPage5[2]) held->profile[7] = 0x63;  // 100 Ah kept as 99
  };
  window.form().userPress({Ctl::CmdOK});
  ASSERT_EQ(window.lastWrite().readBackDifferences.size(), 1u);
  EXPECT_EQ(c().Txt0[1].text, "99");
  EXPECT_EQ(c().Txt0[1].fore, Colour::Red);
  window.form().setText({Ctl::Txt0, 1}, "100");
  EXPECT_EQ(c().Txt0[1].fore, Colour::ButtonText);
  // The mark is not a comparison with the charger's value: typing the held 99 again does not bring
  // the red back.
  window.form().setText({Ctl::Txt0, 1}, "99");
  EXPECT_EQ(c().Txt0[1].fore, Colour::ButtonText) << "a mark, once dropped, stays dropped";
}

// A write that ends part-way offers the copy taken before it. Written back page by page, the
// charger holds the profile as before again (as an unchanged profile's write leaves it: the
// any-stage rows go out cleared); when that write fails or the copy cannot be read, the
// message says so and where the copy is, and the copy stays on offer.
TEST_F(WriteFixture, APartWayWriteOffersItsCopyAndWritingItBackPutsTheProfileBack) {
  const std::string copy = "/data/qlx/6801-profile1-20261217-143005.json";
  const std::string partWay =
      "Fail !\nProfile 1: charge stages were not acknowledged. The charger acknowledged: "
      "protection conditions." +
      kCopyLine;
  const std::string anyStage =
      "\nThe copy's any-stage conditions were not written back: every write sends them cleared.";
  struct Case {
    const char* what;
    // Page 3 is not retried, so one refusal is enough to end the first write; the copy then meets
    // a charger that accepts the page. With -1 writing the copy back fails there too.
    int refusals;  ///< of page 3
    // One answer per offer expected: taken, then declined where a second failure brings the offer
    // up again.
    std::deque<bool> take;
    std::string readError;
    std::vector<std::string> messages;
    bool asBefore;
  };
  const Case cases[] = {
      {"written back",
       1,
       {true},
       "",
       {partWay, "OK !\nProfile 1 written back from the copy and read back." + anyStage +
                     "\nThe copy is in " + copy},
       true},
      {"written back part-way too, and on offer again",
       -1,
       {true, false},
       "",
       {partWay,
        "Fail !\nProfile 1: the copy could not be written back: charge stages were not "
        "acknowledged. The charger acknowledged: protection conditions." +
            anyStage + "\nThe copy is still in " + copy},
       false},
      {"the copy cannot be read",
       1,
       {true},
       "cannot open " + copy + ": No such file or directory",
       {partWay, "Fail !\nProfile 1: the copy could not be written back: cannot open " + copy +
                     ": No such file or directory."},
       false},
      {"not taken", 1, {false}, "", {partWay}, false},
  };
  // A second charger that gets an unchanged profile gives the bytes to compare with. The original
  // bytes would not do, since each full write clears the any-stage rows.
  WriteRig clean;
  clean.connect();
  clean.window.profile().CmdOK_Click();
  ASSERT_TRUE(clean.window.lastWrite().succeeded);
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    WriteRig r;
    r.refusals = {{"851053", {cs.refusals, "85036300660D"}}};
    r.connect();
    // These two edits go out in pages 2 and 3. Page 2 is acknowledged and stored with 20 hours, so
    // the charger really holds a mixture when the copy is offered.
    r.window.form().setText({Ctl::Txt1, 4}, "20");
    r.window.form().setText({Ctl::Txt2, 0}, "14.6");
    // Only reading the copy fails; saving it before the write has to work, or no write would
    // start.
    if (!cs.readError.empty()) r.fake.profileFiles.readErrors[copy] = cs.readError;
    r.dialogs.takeOffers = cs.take;
    r.window.form().userPress({Ctl::CmdOK});
    EXPECT_EQ(r.dialogs.messages, cs.messages);
    EXPECT_EQ(r.dialogs.offers.size(), cs.take.size());
    EXPECT_EQ(r.fake.profileFiles.copies.size(), 1u) << "the copy is written back, not copied";
    // In the case that fails twice, page 2 is back as it was but page 5 was never sent, so the
    // any-stage rows are not cleared and the bytes still differ from the clean charger's.
    EXPECT_EQ(r.held->profile == clean.held->profile, cs.asBefore);
    if (cs.asBefore) {
      const std::vector<std::string> frames = r.frames();
      // Two frames of the failed write, pages 2 and 3 with the edits, come before the eight of the
      // copy.
      ASSERT_EQ(frames.size(), 2 + kAllBut1.size());
      EXPECT_EQ(std::vector<std::string>(frames.begin() + 2, frames.end()), kAllBut1)
          << "the copy goes out as the profile was";
      EXPECT_EQ(r.c().Txt1[4].text, "10");
      EXPECT_EQ(r.c().Txt2[0].text, "14.4");
      EXPECT_TRUE(r.window.lastWrite().succeeded);
    }
  }

  // Every page of the copy acknowledged but one value kept otherwise: the message says so and
  // names the copy; nothing more is offered, as nothing ended part-way.
  WriteRig r;
  r.refusals = {{"851053", {1, "85036300660D"}}};
  r.connect();
  // The first write ends at page 3, so the last frame of page 5 is seen only while the copy is
  // written back, and the changed byte spoils that read-back alone.
  r.onWrite = [&](const std::string& hex) {
    if (hex == kPage5[2]) r.held->profile[118] = 0xEF;
  };
  r.dialogs.takeOffers = {true};
  r.window.form().setText({Ctl::Txt1, 4}, "20");
  r.window.form().userPress({Ctl::CmdOK});
  const WriteReport& report = r.window.lastWrite();
  ASSERT_EQ(report.readBackDifferences.size(), 1u);
  EXPECT_TRUE(report.copyBack);
  // All pages went out and were acknowledged, so this is a difference and not a part-way write;
  // the single offer counted below is the one that started writing the copy back.
  EXPECT_FALSE(report.partWay);
  EXPECT_EQ(r.dialogs.messages.back(),
            "Fail !\nProfile 1: the copy was written back, but the charger holds other values "
            "than were sent:\n" +
                report.readBackDifferences[0] + anyStage + "\nThe copy is still in " + copy);
  EXPECT_EQ(r.dialogs.offers.size(), 1u);
}

// The one report of a write: what the message says, the window, qlxctl and the tests read.
TEST_F(WriteFixture, AWriteEndsInOneReport) {
  connect();
  window.profile().CmdOK_Click();
  // The report is the same one that window.lastWrite() gives; its text must equal the message
  // shown, so a caller without dialogs learns no less than the user.
  const WriteReport& done = window.profile().lastWrite();
  EXPECT_TRUE(done.succeeded);
  EXPECT_EQ(done.pagesAcknowledged, (std::vector<int>{2, 3, 4, 5})) << "the model fixes page 1";
  EXPECT_TRUE(done.readBackDifferences.empty());
  EXPECT_EQ(done.copyPath, "/data/qlx/6801-profile1-20261217-143005.json");
  EXPECT_EQ(done.text, dialogs.messages.back());

  WriteRig late;
  late.connect();
  late.onWrite = [&](const std::string& hex) {
    if (hex == kPage5[2]) late.held->profile[118] = 0xEF;
  };
  late.window.profile().CmdOK_Click();
  // A difference found on reading back makes the write a failure although each page was
  // acknowledged.
  const WriteReport& differs = late.window.profile().lastWrite();
  EXPECT_FALSE(differs.succeeded);
  EXPECT_EQ(differs.readBackDifferences,
            std::vector<std::string>{"Stage 1 to 2, time above: sent 240 min, held 239 min"});
  EXPECT_EQ(differs.text, late.dialogs.messages.back());

  WriteRig refused;
  refused.refusals = {{"850C52", {-1, "85036200650D"}}};
  refused.connect();
  refused.window.profile().CmdOK_Click();
  const WriteReport& stopped = refused.window.profile().lastWrite();
  EXPECT_FALSE(stopped.succeeded);
  EXPECT_TRUE(stopped.pagesAcknowledged.empty());
  // The failure holds the bare cause, without the profile, the acknowledged pages or the copy that
  // the full text adds.
  EXPECT_EQ(stopped.failure, "protection conditions were not acknowledged.");
}

}  // namespace
}  // namespace qlx::test
