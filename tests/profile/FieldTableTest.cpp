#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "connection/ProfileReply.h"
#include "form/ControlTable.h"
#include "form/ProfileFields.h"
#include "link/Format00.h"
#include "link/NumberText.h"
#include "link/Requests.h"
#include "profile/FieldEncoding.h"
#include "profile/ProfileFileFormat.h"
#include "profile/WriteFrames.h"
#include "tests/profile/EditorRig.h"

namespace qlx {

// A row prints as the field it describes.
void PrintTo(const ProfileField& f, std::ostream* os) {
  *os << controlName(f.id) << " (" << f.name << ")";
}

namespace {

// Every row of the field table, one after the other: a value placed in the profile reply
// where the row says is decoded into the store, encoded into the row's write frame, and the
// frame's bytes put back into a reply as the charger keeps them decode to the same text.

/// A value of each scale that every field of it can carry.
std::string sampleText(const ProfileField& f) {
  switch (f.scale) {
    case FieldScale::Tenths:
      return f.decimals > 0 ? "2.5" : "3";
    case FieldScale::Hundredths:
      return f.decimals > 0 ? "13.6" : "12";
    case FieldScale::Kelvin:
    case FieldScale::KelvinFromZero:
      return "45";
    case FieldScale::CurrentCondition:
      return "5.5";
    case FieldScale::Combiner:
      return f.kind % 2 == 0 ? "1" : "2";
    case FieldScale::Target:
      return std::to_string(f.stage == 0 ? 1 : 0);
    default:
      return "7";
  }
}

/// The reply bytes of one value: the field's encoding, or a combiner's or target's digit.
std::string replyHex(const ProfileField& f, const std::string& text) {
  if (f.scale == FieldScale::Combiner || f.scale == FieldScale::Target ||
      f.scale == FieldScale::NotSent) {
    return Format00(std::stol(text), static_cast<int>(f.size));
  }
  return Format00(*encodedValue(f.id, text, true), static_cast<int>(f.size));
}

/// A reply of zeros with one field of profile p set.
std::string replyWith(const ProfileField& f, int p, const std::string& hex) {
  std::string reply(2 * kProfileReplyBytes, '0');
  const std::size_t at = f.replyByte + static_cast<std::size_t>(p) * secondProfileOffset(f.group);
  reply.replace(2 * at, hex.size(), hex);
  return reply;
}

/// The write frame that carries the field, built from profile p of the store.
FrameBuild frameOf(const ProfileField& f, const ProfileStore& store, int p) {
  switch (f.group) {
    case ProfileGroup::General:
      // Element 0 of the general settings is the nominal voltage, Txt0's element 0 unused: the
      // store and the control array have one size.
      return generalFrame(p, store.ProfGeneral[p][0] + "V", store.ProfGeneral[p]);
    case ProfileGroup::Protection:
      return protectFrame(p, store.ProfProtect[p]);
    case ProfileGroup::Stages: {
      FieldTexts<decltype(Controls::Txt2)> txt2;
      for (std::size_t i = 0; i < txt2.size(); ++i) txt2[i] = store.ProfStages[p][i + 1];
      return stagesFrame(p, kStageRows, txt2);
    }
    default:
      break;
  }
  const bool next = f.group == ProfileGroup::NextConditions;
  const auto& stored = next ? store.ProfNext[p] : store.ProfAny[p];
  ConditionRow row;
  for (int c = 0; c < kConditionKinds; ++c) {
    const std::string& text = stored[kConditionKinds * f.stage + c];
    row.combiners[c] = storedCombiner(text);
    row.values[c] = storedConditionValue(text);
  }
  const std::string& target = store.ProfTarget[p][f.stage];
  const int lead = next || target.empty() ? 0 : std::stoi(target);
  return conditionFrame(next ? ConditionTable::Next : ConditionTable::Any, p, f.stage, lead, row,
                        true);
}

/// The data bytes of a frame after the profile byte and, for the stages, the count or, for a
/// condition row, the stage: the group's bytes as the charger keeps them.
std::string groupBytes(const ProfileField& f, const std::string& frame) {
  std::size_t skip = 1;
  if (f.group == ProfileGroup::Stages || f.group == ProfileGroup::NextConditions ||
      f.group == ProfileGroup::AnyConditions) {
    skip = 2;
  }
  return frame.substr(2 * (3 + skip), frame.size() - 2 * (3 + skip) - 4);
}

/// Where those bytes stand in profile p's part of the reply: the group's first byte, or the
/// lead byte of the field's condition row.
std::size_t groupStart(const ProfileField& f, int p) {
  std::size_t first = groupFields(f.group).front()->replyByte;
  for (const ProfileField* g : groupFields(f.group)) {
    if (g->stage == f.stage && g->scale == FieldScale::Combiner && g->kind == 0) {
      first = g->replyByte - 1;
    }
  }
  return first + static_cast<std::size_t>(p) * secondProfileOffset(f.group);
}

/// The field's own part of its store text: a combiner's digit, a condition's value.
std::string storedValue(const ProfileStore& store, int p, const ProfileField& f) {
  const std::string& text = storeText(store, p, f);
  if (f.scale == FieldScale::Combiner) return text.substr(0, 1);
  return f.kind >= 0 ? storedConditionValue(text) : text;
}

class FieldRow : public ::testing::TestWithParam<ProfileField> {};

TEST_P(FieldRow, IsDecodedStoredEncodedAndReadBackAlike) {
  const ProfileField& f = GetParam();
  if (f.size == 0) GTEST_SKIP() << "derived from the stages";
  for (int p : {0, 1}) {
    SCOPED_TRACE(p);
    const std::string text = sampleText(f);
    ProfileStore store = ProfileStore::initial();
    readProfileReply(replyWith(f, p, replyHex(f, text)), true, store);
    if (f.scale == FieldScale::NotSent) {
      EXPECT_EQ(storeText(store, p, f), text);
      continue;
    }
    EXPECT_TRUE(sameValue(storedValue(store, p, f), text))
        << storedValue(store, p, f) << " != " << text;

    const FrameBuild frame = frameOf(f, store, p);
    ASSERT_TRUE(frame.ok()) << frame.error;
    std::string held(2 * kProfileReplyBytes, '0');
    held.replace(2 * groupStart(f, p), groupBytes(f, frame.frame).size(),
                 groupBytes(f, frame.frame));
    ProfileStore back = ProfileStore::initial();
    readProfileReply(held, true, back);
    EXPECT_EQ(storeText(back, p, f), storeText(store, p, f));
  }
}

/// "Txt2_0" for Txt2(0).
std::string rowName(const ::testing::TestParamInfo<ProfileField>& info) {
  std::string name;
  for (char ch : controlName(info.param.id)) {
    if (ch == '(') name += '_';
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryField, FieldRow, ::testing::ValuesIn(profileFields()), rowName);

// A profile is copied, decoded and written by its rows, so an element of the store that no row
// names would be lost on the way: every element is some row's place.
TEST(FieldTable, NamesEveryElementOfTheStore) {
  StoredProfile profile;
  std::set<const std::string*> places;
  for (const ProfileField& f : profileFields()) places.insert(&storedText(profile, f));
  EXPECT_EQ(places.size(), sizeof(ProfileTexts<1>) / sizeof(std::string));
}

// Each held field's limit text names the value its correction sets at the boundary.
struct LimitCase {
  const char* name;
  CtlId id;
  const char* beyond;  ///< a value past the ceiling
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name << " " << controlName(c.id) << " = " << c.beyond;
}

class LimitText : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitText, NamesTheCeilingTheCorrectionSets) {
  test::ConnectedWindow w;
  const CtlId id = GetParam().id;
  const ProfileField& f = *profileField(id);
  if (f.kind >= 0) {
    // A condition in use, below a stage whose voltage leaves the condition's own ceiling
    // binding.
    w.window.form().selectEntry(conditionId(Ctl::Cmb3Type, f.stage, f.kind), kCombinerAnd);
    w.type({Ctl::Txt2, 2 * f.stage}, "16");
  }
  const std::string text = w.window.profile().limitsText(id);
  w.type(id, GetParam().beyond);
  const std::size_t to = text.find(" to ");
  ASSERT_NE(to, std::string::npos) << text;
  const std::size_t end = text.find_first_of(" ,;", to + 4);
  EXPECT_EQ(findTextField(w.c(), id)->text, text.substr(to + 4, end - to - 4)) << text;
}

INSTANTIATE_TEST_SUITE_P(HeldFields, LimitText,
                         ::testing::Values(LimitCase{"TotalTime", {Ctl::Txt1, 4}, "99"},
                                           LimitCase{"StageVoltage", {Ctl::Txt2, 0}, "99"},
                                           LimitCase{"StageCurrent", {Ctl::Txt2, 1}, "99"},
                                           LimitCase{"VoltageCondition", {Ctl::Txt3, 0}, "99"},
                                           LimitCase{"TimeCondition", {Ctl::Txt3, 5}, "2000"}),
                         [](const ::testing::TestParamInfo<LimitCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace qlx
