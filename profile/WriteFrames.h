#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "form/Controls.h"

namespace qlx {

/// A write frame as hexadecimal text, or why it could not be built.
struct FrameBuild {
  std::string frame;  ///< the whole frame, empty when a value could not be encoded
  std::string error;  ///< names the field that could not be encoded, and its text
  bool ok() const { return error.empty(); }
};

/// The two condition tables of a profile and their write commands.
enum class ConditionTable {
  Next,  ///< 0x54, next-stage conditions: Cmb3Type and Txt3
  Any,   ///< 0x55, any-stage conditions: Cmb4Type and Txt4
};

/// The eight conditions of one stage's row: combiner entry index and value text of each kind.
struct ConditionRow {
  std::array<int, 8> combiners{};
  std::array<std::string, 8> values;
};

/// The texts of one of the window's field arrays, as many as it has fields.
template <typename Fields>
using FieldTexts = std::array<std::string, std::tuple_size_v<Fields>>;

/// Page 1, general settings (0x51): the profile's entry index, the nominal-voltage entry text
/// ("12V") and Txt0(1) to Txt0(5) (element 0 is not used).
FrameBuild generalFrame(int profile, std::string_view nominal,
                        const FieldTexts<decltype(Controls::Txt0)>& txt0);
/// Page 2, protection conditions (0x52) from Txt1(0) to Txt1(4); Txt1(2) and Txt1(3) are not
/// sent, their places carry the charger's unset markers.
FrameBuild protectFrame(int profile, const FieldTexts<decltype(Controls::Txt1)>& txt1);
/// Page 3, charge stages (0x53): the first n stages of Txt2.
FrameBuild stagesFrame(int profile, int stages, const FieldTexts<decltype(Controls::Txt2)>& txt2);
/// Pages 4 and 5 (0x54, 0x55): the conditions of one stage (0-based). The lead byte is 0 on
/// page 4 and the 0-based target stage on page 5. Condition 4 is sent in tenths of an ampere
/// while a model code is known, in whole amperes before.
FrameBuild conditionFrame(ConditionTable table, int profile, int stage, int lead,
                          const ConditionRow& row, bool modelCodeKnown);

}  // namespace qlx
