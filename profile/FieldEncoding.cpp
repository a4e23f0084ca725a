#include "profile/FieldEncoding.h"

#include "profile/ValueEncoding.h"

namespace qlx {

namespace {

std::optional<std::int16_t> scaled(std::string_view text, int decimalShift) {
  return scaledValue(text, decimalShift, Rounding::HalfEven);
}

std::optional<std::int16_t> conditionValue(int kind, std::string_view text, bool modelCodeKnown) {
  switch (kind) {
    case 0:
      return scaled(text, 2);
    case 1:
    case 3:
      return scaled(text, 1);
    case 2:
      return kelvinValue(text);
    case 4:
      return modelCodeKnown ? scaledValue(text, 1, Rounding::HalfAwayFromZero)
                            : scaledValue(text, 0, Rounding::Down);
    default:
      return scaled(text, 0);
  }
}

}  // namespace

std::optional<std::int16_t> encodedValue(CtlId id, std::string_view text, bool modelCodeKnown) {
  // Each field's own scale, as the write frames carry it.
  if (id.ctl == Ctl::Cmb0NV) return scaled(text, 2);
  // The reference temperatures go out in tenths of a degree.
  if (id.ctl == Ctl::Txt0) return scaled(text, id.index == 3 || id.index == 5 ? 1 : 0);
  if (id.ctl == Ctl::Txt1) {
    if (id.index == 0) return kelvinValue(text);
    if (id.index == 1) return scaled(text, 2);
    if (id.index == 4) return scaled(text, 0);
    return std::int16_t{0};
  }
  if (id.ctl == Ctl::Txt2) return scaled(text, id.index % 2 == 0 ? 2 : 1);
  if (id.ctl == Ctl::Txt3 || id.ctl == Ctl::Txt4) {
    return conditionValue(id.index % 8, text, modelCodeKnown);
  }
  return std::int16_t{0};
}

}  // namespace qlx
