#include "form/FieldText.h"

#include "form/ControlTable.h"

namespace qlx {

namespace {

/// A list shows its entries, which carry their own words; a field shows a number.
bool isList(const ProfileField& field) {
  return field.scale == FieldScale::Combiner || field.scale == FieldScale::Target ||
         field.scale == FieldScale::StageCount;
}

/// A value without a unit written onto it: the nominal voltage's entry "12V" is 12.
std::string bare(const std::string& value, const std::string& unit) {
  if (unit.empty() || value.size() <= unit.size() || !value.ends_with(unit)) return value;
  return value.substr(0, value.size() - unit.size());
}

std::string unitText(const ProfileField& field, FieldNaming naming) {
  if (naming == FieldNaming::Window) return field.unit;
  // The degree sign is the one character of the units outside ASCII: "°C" reads "C", as the
  // window's own captions write it ("Temperature above (C)").
  std::string ascii;
  for (std::size_t i = 0; i < field.unit.size(); ++i) {
    if (field.unit.compare(i, 2, "\u00B0") == 0) {
      ++i;
      continue;
    }
    ascii += field.unit[i];
  }
  return ascii;
}

std::string arrow(FieldNaming naming) {
  return naming == FieldNaming::Window ? " \u2192 " : " -> ";
}

}  // namespace

std::string fieldName(const ProfileField& field, int stages) {
  const int k = field.stage;
  if (field.group != ProfileGroup::NextConditions || k != stages - 1 || k + 1 >= kStageRows) {
    return field.name;
  }
  // The table names each transition as it reads with every stage shown; the last shown one
  // goes back to stage 1.
  const std::string from = "Stage " + std::to_string(k + 1) + " to ";
  const std::string seven = from + std::to_string(k + 2);
  if (field.name.compare(0, seven.size(), seven) != 0) return field.name;
  return from + "1" + field.name.substr(seven.size());
}

std::string fieldLabel(const ProfileField& field, int stages, FieldNaming naming) {
  const std::string name = fieldName(field, stages);
  return naming == FieldNaming::Window ? name : controlName(field.id) + " " + name;
}

std::string fieldValueText(const ProfileField& field, const std::string& value,
                           FieldNaming naming) {
  const bool list = isList(field);
  if (value.empty()) return list ? "none" : "(empty)";
  const std::string unit = unitText(field, naming);
  if (list || unit.empty()) return value;
  return bare(value, field.unit) + " " + unit;
}

std::string fieldChangeText(const ProfileField& field, const std::string& from,
                            const std::string& to, int stages, FieldNaming naming) {
  const std::string label = fieldLabel(field, stages, naming) + ": ";
  const std::string unit = unitText(field, naming);
  // Two numbers share one unit: "18 → 16 V".
  if (!isList(field) && !from.empty() && !to.empty() && !unit.empty()) {
    return label + bare(from, field.unit) + arrow(naming) + bare(to, field.unit) + " " + unit;
  }
  return label + fieldValueText(field, from, naming) + arrow(naming) +
         fieldValueText(field, to, naming);
}

std::string fieldDifferenceText(const ProfileField& field, const std::string& sent,
                                const std::string& held, int stages, FieldNaming naming) {
  return fieldLabel(field, stages, naming) + ": sent " + fieldValueText(field, sent, naming) +
         ", held " + fieldValueText(field, held, naming);
}

}  // namespace qlx
