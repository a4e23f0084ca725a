#include "connection/ProfileReply.h"

#include <string>

#include "form/ProfileFields.h"
#include "link/Frame.h"
#include "link/FutHexTo10.h"
#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

// The layout of the reply is the field table's (form/ProfileFields.h): each field's bytes,
// scale and store element.

namespace {

class ReplyCursor {
 public:
  explicit ReplyCursor(std::string_view reply) : reply_(reply) {}

  /// The hexadecimal text of size bytes at a byte offset, as far as the reply reaches.
  std::string_view hex(std::size_t offset, std::size_t size) const {
    return frameChars(reply_, 2 * offset + 1, 2 * (offset + size));
  }

 private:
  std::string_view reply_;
};

std::string scaled(std::int32_t value, double divisor) {
  return numberText(value / divisor);
}

/// The text a value of the reply stands for in its field.
std::string valueText(FieldScale scale, std::int32_t h, bool modelCodeKnown) {
  switch (scale) {
    case FieldScale::Tenths:
      return scaled(h, 10);
    case FieldScale::Hundredths:
      return scaled(h, 100);
    case FieldScale::Kelvin:
      return std::to_string(h - 273);
    case FieldScale::KelvinFromZero:
      return h - 273 < 0 ? "0" : std::to_string(h - 273);
    case FieldScale::CurrentCondition:
      return modelCodeKnown ? scaled(h, 10) : std::to_string(h);
    default:
      return std::to_string(h);
  }
}

/// The text the store keeps for one field of profile p.
std::string fieldText(const ReplyCursor& reply, const ProfileField& f, std::size_t p,
                      bool modelCodeKnown) {
  const std::size_t at = f.replyByte + p * secondProfileOffset(f.group);
  const std::string_view hex = reply.hex(at, f.size);
  switch (f.scale) {
    case FieldScale::Combiner: {
      // The low digit read with Val: a digit A to F reads as 0. The value follows it.
      const std::string digit = numberText(Val(hex.size() == 2 ? hex.substr(1) : ""));
      const std::string_view value = reply.hex(at + 1, 2);
      if (value == "FFFF") return digit;
      const ProfileField& valueField =
          *profileField({f.id.ctl == Ctl::Cmb3Type ? Ctl::Txt3 : Ctl::Txt4, f.id.index});
      return digit + valueText(valueField.scale, FutHexTo10(value), modelCodeKnown);
    }
    case FieldScale::Target:
      return numberText(Val(hex));
    default:
      return valueText(f.scale, FutHexTo10(hex), modelCodeKnown);
  }
}

/// The number of leading stages with a voltage.
std::string stageCount(const ProfileStore& store, std::size_t p) {
  for (int s = 1; s <= kStageRows; ++s) {
    if (Val(store.ProfStages[p][2 * static_cast<std::size_t>(s) - 1]) < kLowestStageVolts) {
      return std::to_string(s - 1);
    }
  }
  return std::to_string(kStageRows);
}

bool heldByItsCombiner(const ProfileField& f) {
  // A condition's value is stored with its combiner, in one text.
  return f.id.ctl == Ctl::Txt3 || f.id.ctl == Ctl::Txt4;
}

}  // namespace

void readProfileReply(std::string_view text, bool modelCodeKnown, ProfileStore& store) {
  const ReplyCursor reply(text);
  for (std::size_t p = 0; p < 2; ++p) {
    for (const ProfileField& f : profileFields()) {
      if (f.size == 0 || heldByItsCombiner(f)) continue;
      storeText(store, static_cast<int>(p), f) = fieldText(reply, f, p, modelCodeKnown);
    }
    store.ProfStages[p][0] = stageCount(store, p);
  }
}

bool isWholeProfileReply(std::string_view reply) {
  return reply.size() == 2 * kProfileReplyBytes && reply.starts_with("85") && reply.ends_with("0D");
}

}  // namespace qlx
