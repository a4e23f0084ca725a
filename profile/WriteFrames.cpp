#include "profile/WriteFrames.h"

#include <optional>

#include "link/Format00.h"
#include "link/NumberText.h"
#include "profile/ValueEncoding.h"

namespace qlx {

// Every write frame: 85, L, command, data, 00 (no checksum is computed: the charger accepts
// the frames so), 0D. L counts the command, the data and the checksum position.
//
// 0x51 general, L = 0x0E:   0 profile, 1-2 nominal V x 100, 3-4 Txt0(1), 5-6 Txt0(2),
//                           7-8 Txt0(3) x 10, 9 Txt0(4) (low byte), 10-11 Txt0(5) x 10
// 0x52 protection, L = 0x0C: 0 profile, 1-2 Txt1(0) in K, 3-4 Txt1(1) x 100, 5-6 FFFF,
//                           7 FF, 8-9 Txt1(4)
// 0x53 stages, L = 4(n+1):  0 profile, 1 n, then per stage voltage x 100, current x 10
// 0x54/0x55, L = 0x1D:      0 profile, 1 stage, 2 lead, then for k = 0..7 combiner, value
//
// Byte values that count things (profile, n, stage, lead, combiner) are written as two
// decimal digits; all of them stay below 10, where decimal and hexadecimal agree.

namespace {

/// A value of a field: its two's complement digits, or nothing when it does not fit.
using Encoded = std::optional<std::int16_t>;

std::string Frame(std::string_view command, const std::string& data) {
  const long length = static_cast<long>(data.size() / 2) + 2;
  return "85" + Format00(length, 1) + std::string(command) + data + "000D";
}

/// Collects the data bytes of a frame and the first field that could not be encoded.
class FrameData {
 public:
  /// A count as two decimal digits.
  void count(int value, std::string_view what) {
    if (value < 0 || value > 99) return fail(what, std::to_string(value));
    data_ += TwoDigits(value);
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
    return {Frame(command, data_), {}};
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

std::string Name(std::string_view array, int index) {
  return std::string(array) + "(" + std::to_string(index) + ")";
}

Encoded Scaled(const std::string& text, int decimalShift) {
  return ScaledValue(text, decimalShift, Rounding::HalfEven);
}

Encoded ConditionValue(int kind, const std::string& text, bool modelCodeKnown) {
  switch (kind) {
    case 0:
      return Scaled(text, 2);
    case 1:
    case 3:
      return Scaled(text, 1);
    case 2:
      return KelvinValue(text);
    case 4:
      return modelCodeKnown ? ScaledValue(text, 1, Rounding::HalfAwayFromZero)
                            : ScaledValue(text, 0, Rounding::Down);
    default:
      return Scaled(text, 0);
  }
}

}  // namespace

FrameBuild GeneralFrame(int profile, std::string_view nominal,
                        const std::array<std::string, 6>& txt0) {
  FrameData d;
  d.count(profile, "CmbPN");
  d.word(Scaled(std::string(nominal), 2), "Cmb0NV", nominal);
  d.word(Scaled(txt0[1], 0), Name("Txt0", 1), txt0[1]);
  d.word(Scaled(txt0[2], 0), Name("Txt0", 2), txt0[2]);
  d.word(Scaled(txt0[3], 1), Name("Txt0", 3), txt0[3]);
  d.byte(Scaled(txt0[4], 0), Name("Txt0", 4), txt0[4]);
  d.word(Scaled(txt0[5], 1), Name("Txt0", 5), txt0[5]);
  return d.finish("51");
}

FrameBuild ProtectFrame(int profile, const std::array<std::string, 5>& txt1) {
  FrameData d;
  d.count(profile, "CmbPN");
  d.word(KelvinValue(txt1[0]), Name("Txt1", 0), txt1[0]);
  d.word(Scaled(txt1[1], 2), Name("Txt1", 1), txt1[1]);
  d.raw("FFFFFF");
  d.word(Scaled(txt1[4], 0), Name("Txt1", 4), txt1[4]);
  return d.finish("52");
}

FrameBuild StagesFrame(int profile, int stages, const std::array<std::string, 14>& txt2) {
  FrameData d;
  d.count(profile, "CmbPN");
  if (stages < 1 || stages > 7) return {{}, "Cmb2Total = " + std::to_string(stages)};
  d.count(stages, "Cmb2Total");
  for (int s = 1; s <= stages; ++s) {
    const int voltage = 2 * s - 2;
    const int current = 2 * s - 1;
    d.word(Scaled(txt2[voltage], 2), Name("Txt2", voltage), txt2[voltage]);
    d.word(Scaled(txt2[current], 1), Name("Txt2", current), txt2[current]);
  }
  return d.finish("53");
}

FrameBuild ConditionFrame(ConditionTable table, int profile, int stage, int lead,
                          const ConditionRow& row, bool modelCodeKnown) {
  const bool next = table == ConditionTable::Next;
  const std::string_view combiners = next ? "Cmb3Type" : "Cmb4Type";
  const std::string_view values = next ? "Txt3" : "Txt4";
  FrameData d;
  d.count(profile, "CmbPN");
  d.count(stage, "stage");
  d.count(lead, next ? "lead" : Name("Cmb4SN", stage));
  for (int k = 0; k < 8; ++k) {
    const int e = 8 * stage + k;
    d.count(row.combiners[k], Name(combiners, e));
    d.word(ConditionValue(k, row.values[k], modelCodeKnown), Name(values, e), row.values[k]);
  }
  return d.finish(next ? "54" : "55");
}

}  // namespace qlx
