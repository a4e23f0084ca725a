#include "profile/WriteFrames.h"

#include <optional>

#include "form/ControlTable.h"
#include "form/ProfileFields.h"
#include "link/Format00.h"
#include "link/NumberText.h"
#include "profile/FieldEncoding.h"

namespace qlx {

// Every write frame: 85, L, command, data, 00 (no checksum is computed: the charger accepts
// the frames so), 0D. L counts the command, the data and the checksum position. The data are
// the profile's entry index (and the stage count or the stage), then the group's fields in
// the order and sizes of the profile reply (form/ProfileFields.h); a field that is never sent
// carries the charger's unset marker.
//
// Byte values that count things (profile, n, stage, lead, combiner) are written as two
// decimal digits; all of them stay below 10, where decimal and hexadecimal agree.

namespace {

/// A value of a field: its two's complement digits, or nothing when it does not fit.
using Encoded = std::optional<std::int16_t>;

std::string frame(std::string_view command, const std::string& data) {
  const long length = static_cast<long>(data.size() / 2) + 2;
  return "85" + Format00(length, 1) + std::string(command) + data + "000D";
}

/// Collects the data bytes of a frame and the first field that could not be encoded.
class FrameData {
 public:
  /// A count as two decimal digits.
  void count(int value, std::string_view what) {
    if (value < 0 || value > 99) return fail(what, std::to_string(value));
    data_ += twoDigits(value);
  }
  void word(Encoded value, std::string_view field, std::string_view text) {
    if (!value) return fail(field, text);
    data_ += Format00(static_cast<long>(*value), 2);
  }
  void byte(Encoded value, std::string_view field, std::string_view text) {
    if (!value) return fail(field, text);
    // A one-byte field keeps the low byte of its value.
    data_ += Format00(static_cast<long>(*value), 1);
  }
  void raw(std::string_view hex) { data_ += hex; }

  FrameBuild finish(std::string_view command) const {
    if (!error_.empty()) return {{}, error_};
    return {frame(command, data_), {}};
  }

 private:
  void fail(std::string_view field, std::string_view text) {
    if (error_.empty()) {
      error_ = std::string(field) + " = \"" + std::string(text) + "\" cannot be encoded";
    }
  }

  std::string data_;
  std::string error_;
};

/// A field's text into the frame in its own size and scale.
void field(FrameData& d, const ProfileField& f, const std::string& text, bool modelCodeKnown) {
  if (f.scale == FieldScale::NotSent) return d.raw(std::string(2 * f.size, 'F'));
  const Encoded value = encodedValue(f.id, text, modelCodeKnown);
  if (f.size == 1) return d.byte(value, controlName(f.id), text);
  d.word(value, controlName(f.id), text);
}

}  // namespace

FrameBuild generalFrame(int profile, std::string_view nominal,
                        const FieldTexts<decltype(Controls::Txt0)>& txt0) {
  FrameData d;
  d.count(profile, "CmbPN");
  for (const ProfileField* f : groupFields(ProfileGroup::General)) {
    field(d, *f, f->id.ctl == Ctl::Cmb0NV ? std::string(nominal) : txt0[f->id.index], true);
  }
  return d.finish("51");
}

FrameBuild protectFrame(int profile, const FieldTexts<decltype(Controls::Txt1)>& txt1) {
  FrameData d;
  d.count(profile, "CmbPN");
  for (const ProfileField* f : groupFields(ProfileGroup::Protection)) {
    field(d, *f, txt1[f->id.index], true);
  }
  return d.finish("52");
}

FrameBuild stagesFrame(int profile, int stages, const FieldTexts<decltype(Controls::Txt2)>& txt2) {
  FrameData d;
  d.count(profile, "CmbPN");
  if (stages < 1 || stages > kStageRows) {
    return {{}, "Cmb2Total = " + std::to_string(stages)};
  }
  d.count(stages, "Cmb2Total");
  for (const ProfileField* f : groupFields(ProfileGroup::Stages)) {
    if (f->stage < stages) field(d, *f, txt2[f->id.index], true);
  }
  return d.finish("53");
}

FrameBuild conditionFrame(ConditionTable table, int profile, int stage, int lead,
                          const ConditionRow& row, bool modelCodeKnown) {
  const bool next = table == ConditionTable::Next;
  FrameData d;
  d.count(profile, "CmbPN");
  d.count(stage, "stage");
  d.count(lead, next ? std::string("lead") : controlName({Ctl::Cmb4SN, stage}));
  const auto group = next ? ProfileGroup::NextConditions : ProfileGroup::AnyConditions;
  for (const ProfileField* f : groupFields(group)) {
    if (f->stage != stage || f->kind < 0) continue;
    if (f->scale == FieldScale::Combiner) {
      d.count(row.combiners[f->kind], controlName(f->id));
    } else {
      field(d, *f, row.values[f->kind], modelCodeKnown);
    }
  }
  return d.finish(next ? "54" : "55");
}

}  // namespace qlx
