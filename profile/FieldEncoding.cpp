/*
 * Picks a field's scale from its table entry and lets scaledValue or kelvinValue turn the text
 * into the 16-bit number.
 */
#include "profile/FieldEncoding.h"

#include "form/ProfileFields.h"
#include "profile/ValueEncoding.h"

namespace qlx {

std::optional<std::int16_t> encodedValue(CtlId id, std::string_view text, bool modelCodeKnown) {
  const ProfileField* field = profileField(id);
  // A control without a field entry gives 0, not nothing, which would mean a value that does not
  // fit.
  if (field == nullptr) return std::int16_t{0};
  // Each field's own scale, as the write frames carry it.
  switch (field->scale) {
    case FieldScale::Whole:
      return scaledValue(text, 0, Rounding::HalfEven);
    case FieldScale::Tenths:
      return scaledValue(text, 1, Rounding::HalfEven);
    case FieldScale::Hundredths:
      return scaledValue(text, 2, Rounding::HalfEven);
    case FieldScale::Kelvin:
    case FieldScale::KelvinFromZero:
      return kelvinValue(text);
    // "2.25" becomes 23 with a model code, 2 without.
    case FieldScale::CurrentCondition:
      return modelCodeKnown ? scaledValue(text, 1, Rounding::HalfAwayFromZero)
                            : scaledValue(text, 0, Rounding::Down);
    default:
      return std::int16_t{0};
  }
}

}  // namespace qlx
