#include "profile/WriteFrames.h"

#include <optional>

#include "link/Format00.h"
#include "link/NumberText.h"
#include "profile/FieldEncoding.h"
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

std::string name(std::string_view array, int index) {
  return std::string(array) + "(" + std::to_string(index) + ")";
}

Encoded scaled(const std::string& text, int decimalShift) {
  return scaledValue(text, decimalShift, Rounding::HalfEven);
}

Encoded conditionValue(int kind, const std::string& text, bool modelCodeKnown) {
  return encodedValue({Ctl::Txt3, kind}, text, modelCodeKnown);
}

}  // namespace

FrameBuild generalFrame(int profile, std::string_view nominal,
                        const std::array<std::string, 6>& txt0) {
  FrameData d;
  d.count(profile, "CmbPN");
  d.word(scaled(std::string(nominal), 2), "Cmb0NV", nominal);
  d.word(scaled(txt0[1], 0), name("Txt0", 1), txt0[1]);
  d.word(scaled(txt0[2], 0), name("Txt0", 2), txt0[2]);
  d.word(scaled(txt0[3], 1), name("Txt0", 3), txt0[3]);
  d.byte(scaled(txt0[4], 0), name("Txt0", 4), txt0[4]);
  d.word(scaled(txt0[5], 1), name("Txt0", 5), txt0[5]);
  return d.finish("51");
}

FrameBuild protectFrame(int profile, const std::array<std::string, 5>& txt1) {
  FrameData d;
  d.count(profile, "CmbPN");
  d.word(kelvinValue(txt1[0]), name("Txt1", 0), txt1[0]);
  d.word(scaled(txt1[1], 2), name("Txt1", 1), txt1[1]);
  d.raw("FFFFFF");
  d.word(scaled(txt1[4], 0), name("Txt1", 4), txt1[4]);
  return d.finish("52");
}

FrameBuild stagesFrame(int profile, int stages, const std::array<std::string, 14>& txt2) {
  FrameData d;
  d.count(profile, "CmbPN");
  if (stages < 1 || stages > 7) return {{}, "Cmb2Total = " + std::to_string(stages)};
  d.count(stages, "Cmb2Total");
  for (int s = 1; s <= stages; ++s) {
    const int voltage = 2 * s - 2;
    const int current = 2 * s - 1;
    d.word(scaled(txt2[voltage], 2), name("Txt2", voltage), txt2[voltage]);
    d.word(scaled(txt2[current], 1), name("Txt2", current), txt2[current]);
  }
  return d.finish("53");
}

FrameBuild conditionFrame(ConditionTable table, int profile, int stage, int lead,
                          const ConditionRow& row, bool modelCodeKnown) {
  const bool next = table == ConditionTable::Next;
  const std::string_view combiners = next ? "Cmb3Type" : "Cmb4Type";
  const std::string_view values = next ? "Txt3" : "Txt4";
  FrameData d;
  d.count(profile, "CmbPN");
  d.count(stage, "stage");
  d.count(lead, next ? "lead" : name("Cmb4SN", stage));
  for (int k = 0; k < 8; ++k) {
    const int e = 8 * stage + k;
    d.count(row.combiners[k], name(combiners, e));
    d.word(conditionValue(k, row.values[k], modelCodeKnown), name(values, e), row.values[k]);
  }
  return d.finish(next ? "54" : "55");
}

}  // namespace qlx
