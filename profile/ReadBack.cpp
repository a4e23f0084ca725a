/*
 * Compares the window's controls with the profile read back from the charger and words each
 * difference. readBackDifferences() walks the settings page by page and hands each pair to a
 * Comparison, which collects the lines and their controls. Texts are compared by the number they
 * encode to, list choices by their index or stage number. The number of stages in the window
 * limits how far the stage and condition tables are compared.
 */
#include "profile/ReadBack.h"

#include <optional>

#include "form/ControlTable.h"
#include "form/ProfileFields.h"
#include "link/Val.h"
#include "profile/FieldEncoding.h"

namespace qlx {

namespace {

// Holds a reference to the scope, so the scope must outlive it; here both last for one call of
// readBackDifferences().
class Comparison {
 public:
  Comparison(const ReadBackScope& scope, int stages) : scope_(scope), stages_(stages) {}

  /// A field's text against the element that holds it; only the low byte of a one-byte field
  /// goes out.
  void value(CtlId id, const std::string& sent, const std::string& held, bool oneByte = false) {
    std::optional<int> out = encoded(id, sent);
    std::optional<int> kept = encoded(id, held);
    // Both sides are cut alike: 300 goes out as 44, so a held 44 agrees with it.
    if (oneByte) {
      if (out) *out &= 0xFF;
      if (kept) *kept &= 0xFF;
    }
    // Two texts that cannot be encoded compare equal; one that can and one that cannot differ. The
    // 0 for an empty text is only for display.
    if (out != kept) differ(id, sent.empty() ? "0" : sent, held.empty() ? "0" : held);
  }
  /// A list's entry index (or a count) against the held number.
  void entry(CtlId id, int sent, const std::string& sentText, const std::string& held,
             const std::string& heldText) {
    if (static_cast<float>(sent) != Val(held)) differ(id, sentText, heldText);
  }

  // differ() appends to both vectors together, so the same index in each means the same
  // difference.
  std::vector<std::string> lines;
  std::vector<CtlId> fields;

 private:
  std::optional<int> encoded(CtlId id, const std::string& text) const {
    // The encoding that also fills the write frames, so both sides get the same scale and
    // rounding.
    const auto value = encodedValue(id, text, scope_.modelCodeKnown);
    return value ? std::optional<int>(*value) : std::nullopt;
  }
  void differ(CtlId id, const std::string& sent, const std::string& held) {
    fields.push_back(id);
    const ProfileField* field = profileField(id);
    lines.push_back(field ? fieldDifferenceText(*field, sent, held, stages_, scope_.naming)
                          : controlName(id) + ": sent " + sent + ", held " + held);
  }

  const ReadBackScope& scope_;
  int stages_;
};

// An index without a name is shown as its number, since the charger may hold a digit the lists do
// not offer.
std::string combinerText(int index) {
  return index >= 0 && index < static_cast<int>(kCombinerNames.size())
             ? std::string(kCombinerNames[index])
             : std::to_string(index);
}

// A stored element is the combiner digit followed directly by the value: "114.4" is combiner 1
// with 14.4. An empty element counts as combiner 0 without a value. The elements lie stage by
// stage, so the first kConditionKinds * stages of them cover the active stages.
void conditions(Comparison& cmp, Ctl combiners, Ctl values, const std::array<ListBox, 56>& lists,
                const std::array<TextField, 56>& fields, const std::array<std::string, 56>& held,
                int stages) {
  for (int e = 0; e < kConditionKinds * stages; ++e) {
    const std::string& stored = held[e];
    const std::string digit = stored.empty() ? "0" : stored.substr(0, 1);
    // A list with nothing selected counts as entry 0.
    const int sent = lists[e].index < 0 ? 0 : lists[e].index;
    cmp.entry({combiners, e}, sent, combinerText(sent), digit,
              combinerText(static_cast<int>(Val(digit))));
    cmp.value({values, e}, fields[e].text, stored.size() > 1 ? stored.substr(1) : "");
  }
}

}  // namespace

std::vector<std::string> readBackDifferences(const Controls& c, const ProfileStore& held,
                                             const ReadBackScope& scope,
                                             std::vector<CtlId>* fields) {
  const int p = scope.profile;
  const int n = static_cast<int>(Val(c.Cmb2Total.text()));
  Comparison cmp(scope, n);
  for (const ProfileGroup group :
       {ProfileGroup::General, ProfileGroup::Protection, ProfileGroup::Stages}) {
    // Without page 1 the charger keeps its own general settings, so a difference there would not
    // come from this write.
    if (group == ProfileGroup::General && !scope.generalWritten) continue;
    if (group == ProfileGroup::Stages) {
      // The charger keeps no count: it is the number of stages with a voltage.
      cmp.entry({Ctl::Cmb2Total}, n, c.Cmb2Total.text(), held.ProfStages[p][0],
                held.ProfStages[p][0]);
    }
    for (const ProfileField* f : groupFields(group)) {
      // The fields never sent, and the stages beyond the number of stages, are not compared.
      if (f->scale == FieldScale::NotSent || (group == ProfileGroup::Stages && f->stage >= n)) {
        continue;
      }
      // The nominal voltage is a list and not a text field, so its text comes from Cmb0NV.
      const TextField* field = findTextField(c, f->id);
      cmp.value(f->id, field ? field->text : c.Cmb0NV.text(), storeText(held, p, *f), f->size == 1);
    }
  }

  conditions(cmp, Ctl::Cmb3Type, Ctl::Txt3, c.Cmb3Type, c.Txt3, held.ProfNext[p], n);
  for (int s = 0; s < n; ++s) {
    const ListBox& target = c.Cmb4SN[s];
    // Uses the entry's text and not its index, because each list leaves out its own stage: in the
    // list of stage 1, index 0 reads "2" and gives 1.
    const int sent = target.index >= 0 ? static_cast<int>(Val(target.text())) - 1 : 0;
    // Compared as the lead byte goes out: the 0-based target, 0 without one.
    cmp.entry({Ctl::Cmb4SN, s}, sent, std::to_string(sent), held.ProfTarget[p][s],
              held.ProfTarget[p][s]);
  }
  conditions(cmp, Ctl::Cmb4Type, Ctl::Txt4, c.Cmb4Type, c.Txt4, held.ProfAny[p], n);
  if (fields != nullptr) *fields = std::move(cmp.fields);
  // A member of a local object is not moved on return by itself; without std::move the lines would
  // be copied.
  return std::move(cmp.lines);
}

}  // namespace qlx
