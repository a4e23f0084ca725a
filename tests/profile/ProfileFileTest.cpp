/*
 * Follows a charger's profile from the window into a document and a file and back, and checks
 * which old copies are deleted. A rig loads the window against a scripted charger that stores what
 * it acknowledges. A test then takes the profile as a document, edits or spoils it, hands it back
 * through in-memory files and scripted dialogs, and presses the form's buttons. The outcome is
 * read from the messages, the store, the frames sent or a fresh read of the charger. Most pruning
 * tests call the pruning function directly, with file names dated back from one fixed calendar
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "form/ControlTable.h"
#include "profile/CopyPruning.h"
#include "profile/ProfileFileFormat.h"
#include "tests/support/ChargerScript.h"
#include "tests/support/CommaLocales.h"
#include "tests/support/FixedCalendar.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {
namespace {

/// A window connected to a charger that acknowledges and stores every write.
struct StoringRig : WindowRig {
  // The port has to exist before Form_Load, which connects to the charger and fills the store the
  // tests read. Messages from that start are dropped, so a test can compare the whole message list
  // with what it expects.
  explicit StoringRig(ChargerScript script = {}) {
    serial.addPort(1, storingResponder(std::move(script)));
    window.Form_Load();
    dialogs.messages.clear();
  }
  const Controls& c() const { return window.controls(); }
  // Counts over everything sent since the rig was built, so 0 means that neither the start nor the
  // test's own steps wrote to the charger.
  int writeFrames() const {
    int n = 0;
    // The third byte tells writes from reads: 0x51 to 0x55 are pages 1 to 5. The size is tested
    // first so that a shorter frame is not indexed past its end; the condition as a whole adds 0
    // or 1.
    for (const auto& [port, bytes] : serial.writes())
      n += bytes.size() > 2 && bytes[2] >= 0x51 && bytes[2] <= 0x55;
    return n;
  }
  /// Reads the charger again, as choosing its port again does.
  void readAgain() { window.form().userChoose({Ctl::CboPort}, c().CboPort.index); }
  // CmbPN counts the profiles from 0. The document comes from what the window holds, not from the
  // charger, so a test that wants the charger's own values calls readAgain() first.
  ProfileDocument shownDocument() const {
    return profileDocument(window.profile().profileFile(c().CmbPN.index));
  }
};

// Writes the high byte first, the order in which the charger's profile bytes keep their numbers:
// 1410 is 0x0582 and becomes 05 82. The vector must already reach at + 1, and bits above the
// sixteenth are dropped.
void put16(std::vector<std::uint8_t>& b, std::size_t at, int v) {
  b[at] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

/// The default charger with other settings in profile 1: two stages of 14.1 V 6 A and
/// 13.5 V 3 A, 12 hours at most, no conditions.
ChargerScript otherProfiles() {
  ChargerScript script;
  auto& b = script.profile;
  put16(b, 33, 12);
  // Seven stages of four bytes each fill 44 to 71. They are cleared first so that nothing of the
  // default charger's third stage is left behind the two new ones.
  for (std::size_t i = 44; i < 72; ++i) b[i] = 0;
  // Voltage and current alternate, voltages in hundredths of a volt and currents in tenths of an
  // ampere: 1410 is 14.1 V and 60 is 6 A at byte 44, and the second pair starts at byte 48.
  const int stages[] = {1410, 60, 1350, 30};
  for (int i = 0; i < 4; ++i) put16(b, 44 + 2 * static_cast<std::size_t>(i), stages[i]);
  for (std::size_t i = 100; i < 275; ++i) b[i] = 0;
  return script;
}

/// A document's values that a charger keeps after a write: the any-stage rows go out
/// cleared by every write, and a condition set to "none" has no value that counts.
std::vector<std::string> settings(const ProfileDocument& d) {
  std::vector<std::string> out;
  for (const auto& [path, v] : d.values) {
    // The profile number says where a profile is kept, not how it charges, so it is left out of
    // the comparison along with the any-stage rows.
    if (path.starts_with("any_stage.") || path == "profile") continue;
    // Taking 5 characters off removes "value" but leaves the dot, so
    // "conditions.stage1_to_next.voltage_above_V.value" leads to its sibling ending in
    // ".combiner". A value without such a sibling is kept.
    if (path.ends_with(".value")) {
      const DocumentValue* combiner = d.find(path.substr(0, path.size() - 5) + "combiner");
      if (combiner != nullptr && combiner->text == "none") continue;
    }
    // Numbers become text with six decimals, 14.4 giving 14.400000, so differences smaller than
    // that go unseen. The path stays in front, which lets a failed comparison name the key.
    out.push_back(path + "=" +
                  (v.kind == DocumentValue::Kind::Number ? std::to_string(v.number) : v.text));
  }
  return out;
}

// The pointer leads into d.values and holds only until entries are added to or erased from that
// list.
DocumentValue* at(ProfileDocument& d, const std::string& path) {
  for (auto& [p, v] : d.values) {
    if (p == path) return &v;
  }
  // ADD_FAILURE marks the test as failed but does not end it, and callers assign through the
  // result at once. A static dummy therefore takes the assignment where a null pointer would
  // crash.
  ADD_FAILURE() << "no " << path;
  static DocumentValue none;
  return &none;
}

TEST(ProfileFileFormat, EveryStoredTextComesBackFromItsDocument) {
  StoringRig rig;
  // This is a copy, so the texts planted below do not reach the window's own store.
  ProfileStore store = rig.window.profile().store();
  // Texts the charger never sends: an empty target, a condition with no value.
  store.ProfTarget[1][2] = "";
  store.ProfAny[1][9] = "2";
  // Both planted texts have 1 as their first index, the second profile. Profile 1 thus goes
  // through as the charger sent it, and profile 2 with the unusual texts.
  for (int p : {0, 1}) {
    SCOPED_TRACE(p);
    const ProfileFile file{"6801", "12", p + 1, StoredProfile::of(store, p)};
    std::string error;
    const auto back = readProfileDocument(profileDocument(file), error);
    // The value is dereferenced below, so a failed read has to end the test here; the reader's own
    // error text is printed with it.
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->model, "6801");
    EXPECT_EQ(back->profileNumber, p + 1);
    EXPECT_EQ(back->nominal, "12");
    StoredProfile expected = file.profile;
    expected.ProfProtect[0][1] = "";  // the protection voltage follows the nominal voltage
    EXPECT_EQ(back->profile, expected);
  }
}

TEST(ProfileFileFormat, KeysSayWhatAndInWhichUnit) {
  StoringRig rig;
  const ProfileDocument d = rig.shownDocument();
  // A missing key or one that holds no number gives -1, which matches none of the expected values,
  // so the check fails instead of following a null pointer.
  const auto number = [&](const std::string& path) {
    const DocumentValue* v = d.find(path);
    return v != nullptr && v->kind == DocumentValue::Kind::Number ? v->number : -1.0;
  };
  EXPECT_EQ(d.find("model")->text, "6801");
  EXPECT_EQ(number("nominal_voltage_V"), 12);
  EXPECT_EQ(number("stage_count"), 3);
  // The comparison of doubles is exact: the document must hold the very number that the literal
  // 13.6 gives, without a remainder from scaling the charger's hundredths.
  EXPECT_EQ(number("stages.stage3.voltage_V"), 13.6);
  EXPECT_EQ(number("stages.stage3.current_A"), 2);
  EXPECT_EQ(number("protection.total_time_max_h"), 10);
  EXPECT_EQ(d.find("conditions.stage1_to_next.voltage_above_V.combiner")->text, "or");
  EXPECT_EQ(number("conditions.stage1_to_next.voltage_above_V.value"), 14.2);
  EXPECT_EQ(number("conditions.stage1_to_next.time_in_stage_above_min.value"), 240);
  EXPECT_EQ(number("any_stage.stage1.target_stage"), 3);
}

TEST(ProfileFiles, ASavedProfileLoadedOntoAnotherChargerIsWhatThatChargerHolds) {
  StoringRig first;
  first.dialogs.fileNames = {"/bench/a.json"};
  first.window.form().userPress({Ctl::CmdSaveProfile});
  ASSERT_EQ(first.profileFiles.files.count("/bench/a.json"), 1u);
  EXPECT_EQ(first.dialogs.suggestedNames, std::vector<std::string>{"6801-profile1.json"});

  StoringRig second(otherProfiles());
  // The two chargers must differ at the start, or the equality at the end would hold even if
  // loading and writing did nothing.
  ASSERT_NE(settings(second.shownDocument()), settings(first.shownDocument()));
  // Each rig has its own in-memory files; copying the map carries the saved file over to the
  // second one.
  second.profileFiles.files = first.profileFiles.files;
  second.dialogs.fileNames = {"/bench/a.json"};
  second.window.form().userPress({Ctl::CmdLoadProfile});
  EXPECT_EQ(second.dialogs.messages,
            std::vector<std::string>{"/bench/a.json loaded into Profile 1."});
  // Loading fills the editor and leaves the charger as it was. The values reach the charger with
  // the press of OK below, which needs the button enabled.
  ASSERT_TRUE(second.c().CmdOK.enabled);
  second.window.form().userPress({Ctl::CmdOK});
  ASSERT_TRUE(second.window.lastWrite().succeeded) << second.dialogs.messages.back();

  // A new read replaces what the window holds, so the comparison is with the charger's stored
  // bytes and not with the values just loaded into the editor.
  second.readAgain();
  EXPECT_EQ(settings(second.shownDocument()), settings(first.shownDocument()));
}

TEST(ProfileFiles, EveryCorrectedValueIsListedAndTheCheckJudgesTheRest) {
  StoringRig rig;
  // The document starts as this charger's own, so each correction in the message comes from one of
  // the edits below. The combiner "and" on stage 2's current is valid and must not be listed.
  ProfileDocument d = rig.shownDocument();
  *at(d, "protection.total_time_max_h") = DocumentValue::of(99);
  *at(d, "stages.stage1.voltage_V") = DocumentValue::of(99);
  *at(d, "stages.stage2.current_A") = DocumentValue::of(7.26);
  *at(d, "conditions.stage2_to_next.current_below_A.combiner") =
      DocumentValue::of(std::string("and"));
  *at(d, "conditions.stage2_to_next.current_below_A.value") = DocumentValue::of(0.5);
  *at(d, "conditions.stage1_to_next.temperature_rise_C.combiner") =
      DocumentValue::of(std::string("or"));
  *at(d, "conditions.stage1_to_next.temperature_rise_C.value") = DocumentValue::of(5);
  rig.profileFiles.files["/f.json"] = d;
  rig.dialogs.fileNames = {"/f.json"};
  rig.window.form().userPress({Ctl::CmdLoadProfile});
  // The lines follow the order of the document's groups, not the order of the edits: protection,
  // stages, conditions. The current 7.26 is rounded to the charger's tenths, 7.3, while 99 V and
  // 0.5 A are moved to the limits 16 and 1.
  EXPECT_EQ(rig.dialogs.messages, std::vector<std::string>{"/f.json loaded into Profile 1.\n"
                                                           "Corrected to this charger's limits:\n"
                                                           "Maximum total charging time: 99 → "
                                                           "24 h\n"
                                                           "Stage 1 charging voltage: 99 → 16 V\n"
                                                           "Stage 2 charging current: 7.26 → 7.3 "
                                                           "A\n"
                                                           "Stage 1 to 2, temperature rise above, "
                                                           "combiner: or → none\n"
                                                           "Stage 1 to 2, temperature rise above: "
                                                           "5 °C → (empty)\n"
                                                           "Stage 2 to 3, current below: 0.5 → 1 "
                                                           "A"});
  EXPECT_EQ(rig.c().Txt2[0].text, "16");
  // The store's index runs one ahead of the field's: Txt2[0] is kept in ProfStages[0][1].
  EXPECT_EQ(rig.window.profile().store().ProfStages[0][1], "16") << "stored as typed";
  EXPECT_EQ(rig.writeFrames(), 0) << "loading writes nothing";
}

TEST(ProfileFiles, AnotherModelOfTheSameVoltageLoadsOnlyWhenTheUserSaysYes) {
  StoringRig rig;
  // Starting from this charger's own document leaves the model and one current as the only
  // differences, so the final message can list one correction and no other.
  ProfileDocument d = rig.shownDocument();
  *at(d, "model") = DocumentValue::of(std::string("6803"));
  *at(d, "stages.stage1.current_A") = DocumentValue::of(18);
  rig.profileFiles.files["/big.json"] = d;
  // Copied before the load is refused, to show below that the answer "no" left the stages alone.
  const ProfileStore before = rig.window.profile().store();

  rig.dialogs.fileNames = {"/big.json"};
  rig.dialogs.answers = {false};
  rig.window.form().userPress({Ctl::CmdLoadProfile});
  // The question is indexed next, so the test must stop here if none was asked.
  ASSERT_EQ(rig.dialogs.questions.size(), 1u);
  EXPECT_EQ(rig.dialogs.questions[0],
            "The profile file was saved from model 6803; this charger is model 6801. Load it "
            "anyway, its values corrected to this charger's limits?");
  EXPECT_TRUE(rig.dialogs.messages.empty());
  EXPECT_EQ(rig.window.profile().store().ProfStages, before.ProfStages);

  rig.dialogs.fileNames = {"/big.json"};
  rig.dialogs.answers = {true};
  rig.window.form().userPress({Ctl::CmdLoadProfile});
  // After "yes" the file is loaded like any other: 18 A exceeds this charger's limit and becomes
  // 10 A, and the message lists it.
  EXPECT_EQ(rig.dialogs.messages, std::vector<std::string>{"/big.json loaded into Profile 1.\n"
                                                           "Corrected to this charger's limits:\n"
                                                           "Stage 1 charging current: 18 → 10 "
                                                           "A"});
}

TEST(ProfileFiles, ABadFileGivesOneMessageAndChangesNothing) {
  // Each case spoils a valid document in one place, so the message can only come from that change;
  // `what` names the case in a failure.
  struct Case {
    const char* what;
    std::function<void(ProfileDocument&)> spoil;
    std::string message;
  };
  const std::string lead = "The profile file was not loaded: /bad.json: ";
  // The cases cover a wrong voltage, a missing key, wrong kinds of value, an unknown combiner, a
  // missing format and numbers out of range. The last two matter because converting 1e20 to an int
  // or 1e300 to a float is undefined in C++, so the range has to be checked before any conversion.
  const Case cases[] = {
      {"another nominal voltage",
       [](ProfileDocument& d) { *at(d, "nominal_voltage_V") = DocumentValue::of(24); },
       lead + "it holds a profile for 24 V batteries, and this charger's are 12 V."},
      {"a missing key",
       [](ProfileDocument& d) {
         std::erase_if(d.values,
                       [](const auto& v) { return v.first == "stages.stage2.voltage_V"; });
       },
       lead + "the key \"stages.stage2.voltage_V\" is missing."},
      {"a text for a number",
       [](ProfileDocument& d) {
         *at(d, "stages.stage2.voltage_V") = DocumentValue::of(std::string("14.4"));
       },
       lead + "\"stages.stage2.voltage_V\" must be a number or null, not a text."},
      {"a list for a number",
       [](ProfileDocument& d) {
         // Kind::Other is how a document marks a value that is neither number, text nor null, such
         // as a list. Setting the kind is enough, as the reader must refuse it on that ground
         // alone.
         at(d, "protection.total_time_max_h")->kind = DocumentValue::Kind::Other;
       },
       lead + "\"protection.total_time_max_h\" must be a number or null, not neither a number "
              "nor a text."},
      {"no combiner",
       [](ProfileDocument& d) {
         *at(d, "conditions.stage1_to_next.voltage_above_V.combiner") = DocumentValue::null();
       },
       lead + "\"conditions.stage1_to_next.voltage_above_V.combiner\" must be a text, not null."},
      {"an unknown combiner",
       [](ProfileDocument& d) {
         *at(d, "conditions.stage1_to_next.voltage_above_V.combiner") =
             DocumentValue::of(std::string("xor"));
       },
       lead + "\"conditions.stage1_to_next.voltage_above_V.combiner\" must be \"none\", \"and\" or "
              "\"or\", not \"xor\"."},
      {"no format", [](ProfileDocument& d) { d.values.erase(d.values.begin()); },
       lead + "not a profile file: it has no \"format\": \"QLX profile\"."},
      {"a profile number beyond any integer",
       [](ProfileDocument& d) { *at(d, "profile") = DocumentValue::of(1e20); },
       lead + "\"profile\" lies outside the range of every setting (beyond a million)."},
      {"a setting beyond any float",
       [](ProfileDocument& d) { *at(d, "stages.stage2.voltage_V") = DocumentValue::of(1e300); },
       lead + "\"stages.stage2.voltage_V\" lies outside the range of every setting (beyond a "
              "million)."},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    // The file comes from the default charger and is loaded onto one with other settings. Had the
    // window taken over some values before it met the bad one, the comparison with `before` would
    // show them.
    StoringRig rig(otherProfiles());
    StoringRig source;
    ProfileDocument d = source.shownDocument();
    cs.spoil(d);
    rig.profileFiles.files["/bad.json"] = d;
    const ProfileDocument before = rig.shownDocument();
    rig.dialogs.fileNames = {"/bad.json"};
    rig.window.form().userPress({Ctl::CmdLoadProfile});
    EXPECT_EQ(rig.dialogs.messages, std::vector<std::string>{cs.message});
    EXPECT_EQ(rig.shownDocument().values, before.values);
    EXPECT_EQ(rig.writeFrames(), 0);
  }

  // What the platform says of a file it cannot read (not JSON, too large) is the message.
  StoringRig rig;
  // The platform's text already names the file, so the window adds its lead and a full stop but
  // not the path a second time.
  rig.profileFiles.readErrors["/huge.json"] =
      "/huge.json is not a profile file: it is larger than 1 MB";
  rig.dialogs.fileNames = {"/huge.json"};
  rig.window.form().userPress({Ctl::CmdLoadProfile});
  EXPECT_EQ(rig.dialogs.messages,
            std::vector<std::string>{"The profile file was not loaded: /huge.json is not a "
                                     "profile file: it is larger than 1 MB."});
}

TEST(ProfileFiles, TheCopyBeforeAWriteHoldsTheProfileAsReadAndWithoutItNothingIsWritten) {
  StoringRig rig;
  // Taken before the edit below, this is what the copy must hold. The store counts profiles from 0
  // and the document from 1, hence the 1 beside the 0.
  const ProfileDocument asRead =
      profileDocument({"6801", "12", 1, StoredProfile::of(rig.window.profile().store(), 0)});
  rig.window.form().setText({Ctl::Txt2, 0}, "14.6");
  // With the copy failing, OK must give up before the first frame: no frame is sent, and the one
  // message carries the reason given here.
  rig.profileFiles.copyError = "No space left on device";
  rig.window.form().userPress({Ctl::CmdOK});
  EXPECT_EQ(rig.writeFrames(), 0);
  EXPECT_EQ(rig.dialogs.messages,
            std::vector<std::string>{"Fail !\nProfile 1: nothing was written: the copy of the "
                                     "profile as last read could not be saved (No space left "
                                     "on device)."});
  EXPECT_FALSE(rig.window.lastWrite().succeeded);

  rig.profileFiles.copyError.clear();
  rig.dialogs.messages.clear();
  // The edit and the profile as read must both outlive the failed attempt: this second press
  // writes 14.6 V, while the copy still gets the 14.4 V that was read.
  rig.window.form().userPress({Ctl::CmdOK});
  ASSERT_TRUE(rig.window.lastWrite().succeeded);
  const std::string path = "/data/qlx/6801-profile1-20261217-143005.json";
  ASSERT_EQ(rig.profileFiles.copies.count(path), 1u);
  EXPECT_EQ(rig.profileFiles.copies[path].values, asRead.values);
  EXPECT_EQ(rig.profileFiles.copies[path].find("stages.stage1.voltage_V")->number, 14.4)
      << "not the edited 14.6";
  EXPECT_EQ(rig.dialogs.messages.back(),
            "OK !\nProfile 1 written and read back.\nThe profile as read before the write is "
            "saved in " +
                path);
}

/// The name of a copy of profile `profile` of model 6801 taken `days` days before the rig's
/// calendar time (2026-12-17 14:30:05).
std::string copyDaysBefore(int days, int profile = 1, const std::string& model = "6801") {
  using namespace std::chrono;
  // Calendar arithmetic on whole days carries over months and years: 200 days before 2026-12-17 is
  // 2026-05-31, which gives "6801-profile1-20260531-143005.json". The time of day stays the same,
  // so an age is an exact number of days.
  const year_month_day date{sys_days{2026y / December / 17} - std::chrono::days{days}};
  return copyFileName(model, profile,
                      {static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                       static_cast<int>(unsigned{date.day()}), 14, 30, 5});
}

TEST(ProfileFiles, ACommaLocaleReadsAndWritesTheSameNumbers) {
  std::string why;
  ASSERT_TRUE(provideTestLocales(&why)) << why;
  // Builds a whole rig on each call, so connecting, decoding and making the document all run under
  // the locale in force at that moment.
  const auto documentNow = [] {
    StoringRig rig;
    return profileDocument({"6801", "12", 1, StoredProfile::of(rig.window.profile().store(), 0)});
  };
  // Made before the loop sets a comma locale, this document is the reference for all of them.
  const ProfileDocument expected = documentNow();
  ASSERT_EQ(expected.find("stages.stage1.voltage_V")->number, 14.4);
  for (const char* name : kCommaLocales) {
    ScopedLocale locale(name);
    ASSERT_TRUE(locale.ok()) << name;
    EXPECT_EQ(documentNow().values, expected.values) << name;
    // Where the comma is the decimal sign, the C library's number parsing stops at the point and
    // reads "14.2" as 14. The second check would then wrongly find 14.2 and 14 equal.
    EXPECT_TRUE(sameValue("14.40", "14.4")) << name;
    EXPECT_FALSE(sameValue("14.2", "14")) << name;
  }
}

TEST(CopyPruning, KeepsTheNewestTwentyAndEveryCopyOfTheLastNinetyDays) {
  const CalendarTime now = FixedCalendar{}.time;
  const std::string saved = copyDaysBefore(0);
  struct Case {
    const char* what;
    std::vector<int> ages;  ///< days before now of the copies besides the one saved now
    std::vector<int> pruned;
  };
  // Lists `count` ages, `step` days apart: range(7, 29, 7) gives 7, 14 and so on up to 203.
  auto range = [](int from, int count, int step) {
    std::vector<int> ages;
    for (int k = 0; k < count; ++k) ages.push_back(from + k * step);
    return ages;
  };
  auto withAges = [](std::vector<int> ages, std::initializer_list<int> more) {
    ages.insert(ages.end(), more);
    return ages;
  };
  // The copy just saved counts as one of the twenty. With weekly copies it is kept together with
  // the ages 7 to 133, nineteen of them; 140 to 203 are left over and past 90 days, so those ten
  // go. With ages 200 to 224, the ages up to 218 stay and six go.
  const Case cases[] = {
      {"thirty copies of the last month stay", range(1, 30, 1), {}},
      {"a copy a week: beyond the newest twenty, those older than 90 days go", range(7, 29, 7),
       range(140, 10, 7)},
      {"old copies: only the newest twenty stay", range(200, 25, 1), range(219, 6, 1)},
      {"a copy of exactly 90 days stays", withAges(range(1, 20, 1), {90, 91}), {91}},
      {"few copies stay however old", range(400, 5, 100), {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names{saved};
    for (int age : c.ages) names.push_back(copyDaysBefore(age));
    std::vector<std::string> expected;
    for (int age : c.pruned) expected.push_back(copyDaysBefore(age));
    auto pruned = copiesToPrune(names, saved, now);
    // Both lists are sorted, so the test fixes which copies go but not the order in which the
    // function returns them.
    std::sort(pruned.begin(), pruned.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(pruned, expected) << c.what;
  }
}

TEST(CopyPruning, OnlyCopiesOfTheSameModelAndProfileGo) {
  const CalendarTime now = FixedCalendar{}.time;
  const std::string saved = copyDaysBefore(0);
  // The last two names resemble copies but have no complete date and time, so they must be passed
  // over and not deleted.
  std::vector<std::string> names{saved, "notes.json", "6801-profile1-2026.json",
                                 "6801-profile1-20250101-1200xx.json"};
  // Thirty old copies are more than the twenty kept, so some would go if another profile's or
  // another model's copies were counted with the saved one's.
  for (int age = 200; age < 230; ++age) {
    names.push_back(copyDaysBefore(age, 2));
    names.push_back(copyDaysBefore(age, 1, "6803"));
  }
  EXPECT_TRUE(copiesToPrune(names, saved, now).empty());
  // The saved name decides whose copies are looked at. When it is no copy's name, nothing may be
  // pruned.
  EXPECT_TRUE(copiesToPrune(names, "not a copy.json", now).empty());
}

TEST(CopyPruning, ASecondCopyOfTheSameSecondCountsAsACopyOfThatTime) {
  const CalendarTime now = FixedCalendar{}.time;
  const std::string saved = copyDaysBefore(0);
  std::vector<std::string> names{saved};
  for (int age = 200; age < 225; ++age) {
    std::string numbered = copyDaysBefore(age);
    // Five characters from the end is just before ".json", which gives names such as
    // "6801-profile1-20260531-143005-2.json".
    numbered.insert(numbered.size() - 5, "-2");
    names.push_back(numbered);
  }
  // Twenty-five old copies besides the new one: the newest twenty stay, the rest go.
  EXPECT_EQ(copiesToPrune(names, saved, now).size(), 6u);
}

TEST(ProfileFiles, AWriteRemovesTheCopiesBeyondTheKeptOnes) {
  StoringRig rig;
  for (int age = 200; age < 230; ++age) {
    rig.profileFiles.copies[MemoryProfileFiles::kCopyFolder + copyDaysBefore(age)] = {};
    rig.profileFiles.copies[MemoryProfileFiles::kCopyFolder + copyDaysBefore(age, 2)] = {};
  }
  rig.window.form().setText({Ctl::Txt2, 0}, "14.6");
  rig.window.form().userPress({Ctl::CmdOK});
  ASSERT_TRUE(rig.window.lastWrite().succeeded);
  std::vector<std::string> profile1;
  for (const auto& [path, document] : rig.profileFiles.copies) {
    if (path.find("-profile1-") != std::string::npos) profile1.push_back(path);
  }
  // Profile 1 had thirty copies and gains one from this write; eleven of the 31 go. Profile 2's
  // thirty stay, since the write was of profile 1.
  EXPECT_EQ(rig.profileFiles.copies.size(), 20u + 30u);
  ASSERT_EQ(profile1.size(), 20u);
  // Names put year, month and day in that order, so sorting by path sorts by age: the oldest kept
  // copy, 218 days, comes first and the one just saved comes last.
  EXPECT_EQ(profile1.front(), MemoryProfileFiles::kCopyFolder + copyDaysBefore(218));
  EXPECT_EQ(profile1.back(), MemoryProfileFiles::kCopyFolder + copyDaysBefore(0));
}

}  // namespace
}  // namespace qlx::test
