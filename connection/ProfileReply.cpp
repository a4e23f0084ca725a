#include "connection/ProfileReply.h"

#include <string>

#include "link/Frame.h"
#include "link/FutHexTo10.h"
#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

// The reply to 850359AA000D, by byte offset (profile 1 / profile 2), most significant first:
//
//   0-3                frame header, not examined
//   4-14    / 15-25    general: nominal V H/100, capacity H, compensation H, ref. temp H/10,
//                      derating H (one byte), derating temp H/10
//   26-34   / 35-43    protection: temp H-273, voltage H/100, charge H, stage H (one byte),
//                      total time H
//   44-71   / 72-99    stages 1-7: voltage H/100, current H/10
//   100-274 / 450-624  next-stage conditions: 7 rows of 25 bytes
//   275-449 / 625-799  any-stage conditions: 7 rows of 25 bytes
//
// A condition row: lead byte (the 0-based target stage in an any-stage block), then for each
// kind c = 0..7 a combiner byte (low digit: 0 none, 1 and, 2 or) and a two-byte value, where
// FF FF means no value.

namespace {

class ReplyCursor {
 public:
  explicit ReplyCursor(std::string_view reply) : reply_(reply) {}

  /// The hexadecimal text of size bytes at a byte offset, as far as the reply reaches.
  std::string_view hex(std::size_t offset, std::size_t size) const {
    return frameChars(reply_, 2 * offset + 1, 2 * (offset + size));
  }
  /// The value of size bytes at a byte offset, unset markers as 0.
  std::int32_t value(std::size_t offset, std::size_t size) const {
    return FutHexTo10(hex(offset, size));
  }

 private:
  std::string_view reply_;
};

std::string scaled(std::int32_t value, double divisor) {
  return numberText(value / divisor);
}

std::string conditionValue(int kind, std::int32_t h, bool modelCodeKnown) {
  switch (kind) {
    case 0:
      return scaled(h, 100);
    case 1:
    case 3:
      return scaled(h, 10);
    case 2:
      return h - 273 < 0 ? "0" : std::to_string(h - 273);
    case 4:
      return modelCodeKnown ? scaled(h, 10) : std::to_string(h);
    default:
      return std::to_string(h);
  }
}

/// The stored text of one condition entry: combiner digit, then the value text.
std::string conditionText(const ReplyCursor& reply, std::size_t entry, int kind,
                          bool modelCodeKnown) {
  const std::string_view combiner = reply.hex(entry, 1);
  // The low digit read with Val: a digit A to F reads as 0.
  const std::string digit = numberText(Val(combiner.size() == 2 ? combiner.substr(1) : ""));
  const std::string_view value = reply.hex(entry + 1, 2);
  if (value == "FFFF") return digit;
  return digit + conditionValue(kind, FutHexTo10(value), modelCodeKnown);
}

void readConditionBlock(const ReplyCursor& reply, std::size_t start, bool anyStage,
                        bool modelCodeKnown, std::array<std::string, 56>& conditions,
                        std::array<std::string, 7>* targets) {
  for (std::size_t r = 0; r < 7; ++r) {
    const std::size_t row = start + 25 * r;
    if (anyStage) (*targets)[r] = numberText(Val(reply.hex(row, 1)));
    for (std::size_t c = 0; c < 8; ++c) {
      conditions[8 * r + c] =
          conditionText(reply, row + 1 + 3 * c, static_cast<int>(c), modelCodeKnown);
    }
  }
}

std::string stageCount(const std::array<std::string, 15>& stages) {
  for (int s = 1; s <= 7; ++s) {
    if (Val(stages[2 * s - 1]) < 5.0f) return std::to_string(s - 1);
  }
  return "7";
}

}  // namespace

void readProfileReply(std::string_view text, bool modelCodeKnown, ProfileStore& store) {
  const ReplyCursor reply(text);
  for (std::size_t p = 0; p < 2; ++p) {
    const std::size_t general = 4 + 11 * p;
    auto& g = store.ProfGeneral[p];
    g[0] = scaled(reply.value(general, 2), 100);
    g[1] = std::to_string(reply.value(general + 2, 2));
    g[2] = std::to_string(reply.value(general + 4, 2));
    g[3] = scaled(reply.value(general + 6, 2), 10);
    g[4] = std::to_string(reply.value(general + 8, 1));
    g[5] = scaled(reply.value(general + 9, 2), 10);

    const std::size_t protect = 26 + 9 * p;
    auto& pr = store.ProfProtect[p];
    pr[0] = std::to_string(reply.value(protect, 2) - 273);
    pr[1] = scaled(reply.value(protect + 2, 2), 100);
    pr[2] = std::to_string(reply.value(protect + 4, 2));
    pr[3] = std::to_string(reply.value(protect + 6, 1));
    pr[4] = std::to_string(reply.value(protect + 7, 2));

    const std::size_t stages = 44 + 28 * p;
    auto& st = store.ProfStages[p];
    for (std::size_t s = 1; s <= 7; ++s) {
      st[2 * s - 1] = scaled(reply.value(stages + 4 * (s - 1), 2), 100);
      st[2 * s] = scaled(reply.value(stages + 4 * (s - 1) + 2, 2), 10);
    }
  }
  for (std::size_t p = 0; p < 2; ++p) store.ProfStages[p][0] = stageCount(store.ProfStages[p]);

  for (std::size_t p = 0; p < 2; ++p) {
    const std::size_t next = 100 + 350 * p;
    readConditionBlock(reply, next, false, modelCodeKnown, store.ProfNext[p], nullptr);
    readConditionBlock(reply, next + 175, true, modelCodeKnown, store.ProfAny[p],
                       &store.ProfTarget[p]);
  }
}

bool isWholeProfileReply(std::string_view reply) {
  constexpr std::size_t kWholeReplyChars = 2UL * 802;
  return reply.size() == kWholeReplyChars && reply.starts_with("85") && reply.ends_with("0D");
}

}  // namespace qlx
