/*
 * Builds, at compile time, a table that maps each control id to its name, kind, index range and a
 * function giving the address of its element in a Controls object. The typed finders go through
 * one lookup that checks the kind before it casts the untyped address, and the name functions
 * translate between ids and script names using the same rows. The table is constant; the state
 * lives in the Controls object the caller passes in. The lookups index the table directly by id,
 * which a compile-time check on the row order makes possible.
 */
#include "form/ControlTable.h"

#include <charconv>
#include <type_traits>

namespace qlx {

namespace {

// Tells std::array members from single controls, so that rowFor can take the element type and the
// size from the member's declaration.
template <typename T>
struct ArrayOf : std::false_type {};
template <typename E, std::size_t N>
struct ArrayOf<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr int kSize = static_cast<int>(N);
};

// A type that matches no branch runs off the end, which is not allowed in a constant expression,
// so a row for an unsupported member type stops the build.
template <typename T>
constexpr ControlKind kindOf() {
  if constexpr (std::is_same_v<T, TextField>) return ControlKind::Text;
  if constexpr (std::is_same_v<T, ListBox>) return ControlKind::List;
  if constexpr (std::is_same_v<T, Label>) return ControlKind::Label;
  if constexpr (std::is_same_v<T, Button>) return ControlKind::Button;
  if constexpr (std::is_same_v<T, LogTable>) return ControlKind::Table;
  if constexpr (std::is_same_v<T, CheckBox>) return ControlKind::Check;
}

/// The row of a member of Controls: kind and count follow from the member's type.
template <auto Member, int First = 0>
constexpr ControlRow rowFor(Ctl ctl, std::string_view name) {
  using M = std::remove_cvref_t<decltype(std::declval<Controls&>().*Member)>;
  // Changing an array's size in Controls changes its row as well. The lambdas capture nothing,
  // since Member and First are template arguments, and so convert to the plain function pointer
  // that ControlRow stores.
  if constexpr (ArrayOf<M>::value) {
    return {ctl,
            name,
            kindOf<typename ArrayOf<M>::Element>(),
            ArrayOf<M>::kSize,
            First,
            [](Controls& c, int index) -> void* {
              auto& array = c.*Member;
              // For Txt0, with First 1 and size 6, indexes 1 to 5 give an element, while 0 and 6
              // give null.
              return index >= First && index < ArrayOf<M>::kSize ? &array[index] : nullptr;
            }};
  } else {
    return {ctl,
            name,
            kindOf<M>(),
            0,
            0,
            [](Controls& c, int index) -> void* {
              return index == 0 ? &(c.*Member) : nullptr; }};
  }
}

// A box keeps no data in Controls, so its element function gives null for every index; the row
// still supplies its name and kind.
constexpr ControlRow boxRow(Ctl ctl, std::string_view name) {
  return {ctl, name, ControlKind::Box, 0, 0, [](Controls&, int) -> void* { return nullptr; }};
}

// A new control needs its row at the same position as its enumerator in Ctl.
constexpr std::array<ControlRow, kCtlCount> kRows{{
    rowFor<&Controls::Caption>(Ctl::Caption, "Caption"),
    rowFor<&Controls::Tab1>(Ctl::Tab1, "Tab1"),
    rowFor<&Controls::Label0>(Ctl::Label0, "Label0"),
    rowFor<&Controls::CboPort>(Ctl::CboPort, "CboPort"),
    rowFor<&Controls::PortNotice>(Ctl::PortNotice, "PortNotice"),
    rowFor<&Controls::CmbLang>(Ctl::CmbLang, "CmbLang"),
    rowFor<&Controls::Label1>(Ctl::Label1, "Label1"),
    rowFor<&Controls::Cmb0NV>(Ctl::Cmb0NV, "Cmb0NV"),
    rowFor<&Controls::CmbPN>(Ctl::CmbPN, "CmbPN"),
    rowFor<&Controls::Image1>(Ctl::Image1, "Image1"),
    rowFor<&Controls::Cmb2Total>(Ctl::Cmb2Total, "Cmb2Total"),
    // Txt0 starts at 1.
    rowFor<&Controls::Txt0, 1>(Ctl::Txt0, "Txt0"),
    rowFor<&Controls::Txt1>(Ctl::Txt1, "Txt1"),
    rowFor<&Controls::Txt2>(Ctl::Txt2, "Txt2"),
    rowFor<&Controls::Txt3>(Ctl::Txt3, "Txt3"),
    rowFor<&Controls::Txt4>(Ctl::Txt4, "Txt4"),
    rowFor<&Controls::Cmb3Type>(Ctl::Cmb3Type, "Cmb3Type"),
    rowFor<&Controls::Cmb4Type>(Ctl::Cmb4Type, "Cmb4Type"),
    rowFor<&Controls::Cmb4SN>(Ctl::Cmb4SN, "Cmb4SN"),
    rowFor<&Controls::LabStage>(Ctl::LabStage, "LabStage"),
    rowFor<&Controls::LabNext>(Ctl::LabNext, "LabNext"),
    rowFor<&Controls::LabAny>(Ctl::LabAny, "LabAny"),
    rowFor<&Controls::Lab0>(Ctl::Lab0, "Lab0"),
    rowFor<&Controls::CmdOK>(Ctl::CmdOK, "CmdOK"),
    rowFor<&Controls::CmdOKPage>(Ctl::CmdOKPage, "CmdOKPage"),
    rowFor<&Controls::CmdSaveProfile>(Ctl::CmdSaveProfile, "CmdSaveProfile"),
    rowFor<&Controls::CmdLoadProfile>(Ctl::CmdLoadProfile, "CmdLoadProfile"),
    rowFor<&Controls::CmdGetOK>(Ctl::CmdGetOK, "CmdGetOK"),
    rowFor<&Controls::TxtGet>(Ctl::TxtGet, "TxtGet"),
    rowFor<&Controls::LabDownDisp>(Ctl::LabDownDisp, "LabDownDisp"),
    rowFor<&Controls::LabTime>(Ctl::LabTime, "LabTime"),
    rowFor<&Controls::FG1>(Ctl::FG1, "FG1"),
    rowFor<&Controls::TxtRow>(Ctl::TxtRow, "TxtRow"),
    rowFor<&Controls::TxtGetDesc>(Ctl::TxtGetDesc, "TxtGetDesc"),
    rowFor<&Controls::CmdGetSave>(Ctl::CmdGetSave, "CmdGetSave"),
    rowFor<&Controls::CmdGetOpen>(Ctl::CmdGetOpen, "CmdGetOpen"),
    rowFor<&Controls::CmdPrint>(Ctl::CmdPrint, "CmdPrint"),
    boxRow(Ctl::PBL, "PBL"),
    boxRow(Ctl::PB, "PB"),
    boxRow(Ctl::PP, "PP"),
    rowFor<&Controls::ChkFast>(Ctl::ChkFast, "ChkFast"),
}};

// A forgotten last row would be value-initialised with the first enumerator, so the comparison
// catches gaps as well as swapped rows.
constexpr bool rowsInCtlOrder() {
  for (int i = 0; i < kCtlCount; ++i) {
    if (static_cast<int>(kRows[i].ctl) != i) return false;
  }
  return true;
}
static_assert(rowsInCtlOrder(), "the control table lists every control once, in Ctl order");

// The cast from void* is valid only when T is the type the row was built from, so each caller must
// pass the kind that belongs to its T. The kind test comes first and turns a mismatch into null;
// the row's own function then checks the index.
template <typename T>
T* find(Controls& c, CtlId id, ControlKind kind) {
  const int at = static_cast<int>(id.ctl);
  if (at < 0 || at >= kCtlCount || kRows[at].kind != kind) return nullptr;
  return static_cast<T*>(kRows[at].element(c, id.index));
}

}  // namespace

const std::array<ControlRow, kCtlCount>& controlRows() {
  return kRows;
}

// Unlike find, this does no range check: the id must be one of the enumerators of Ctl.
const ControlRow& rowOf(Ctl ctl) {
  return kRows[static_cast<std::size_t>(ctl)];
}

TextField* findTextField(Controls& c, CtlId id) {
  return find<TextField>(c, id, ControlKind::Text);
}
ListBox* findListBox(Controls& c, CtlId id) {
  return find<ListBox>(c, id, ControlKind::List);
}
Label* findLabel(Controls& c, CtlId id) {
  return find<Label>(c, id, ControlKind::Label);
}
Button* findButton(Controls& c, CtlId id) {
  return find<Button>(c, id, ControlKind::Button);
}
CheckBox* findCheckBox(Controls& c, CtlId id) {
  return find<CheckBox>(c, id, ControlKind::Check);
}
// The const overloads reuse the lookup that takes a mutable reference. Casting const away is
// harmless here because the lookup only computes an address, and the result becomes a pointer to
// const again.
const CheckBox* findCheckBox(const Controls& c, CtlId id) {
  return findCheckBox(const_cast<Controls&>(c), id);
}
const TextField* findTextField(const Controls& c, CtlId id) {
  return findTextField(const_cast<Controls&>(c), id);
}
const ListBox* findListBox(const Controls& c, CtlId id) {
  return findListBox(const_cast<Controls&>(c), id);
}
const Label* findLabel(const Controls& c, CtlId id) {
  return findLabel(const_cast<Controls&>(c), id);
}
const Button* findButton(const Controls& c, CtlId id) {
  return findButton(const_cast<Controls&>(c), id);
}

// The index is written as given, without a check against the array's range; for a single control
// it is dropped.
std::string controlName(CtlId id) {
  const ControlRow& row = rowOf(id.ctl);
  if (row.count == 0) return std::string(row.name);
  return std::string(row.name) + "(" + std::to_string(id.index) + ")";
}

std::optional<CtlId> parseControlName(std::string_view name) {
  const std::size_t open = name.find('(');
  // Without a parenthesis, open is npos and substr takes the whole name.
  const std::string_view base = name.substr(0, open);
  for (const ControlRow& row : kRows) {
    if (row.name != base) continue;
    if (open == std::string_view::npos) {
      // An array's bare name is refused, because it does not say which element is meant.
      if (row.count != 0) return std::nullopt;
      return CtlId{row.ctl, 0};
    }
    if (row.count == 0 || !name.ends_with(')')) return std::nullopt;
    // For "Txt2(13)", open is 4 and the size 8, so two characters from position 5 are taken: "13".
    // The closing parenthesis checked above keeps the length from going below zero; "Txt2()" gives
    // 0.
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the parentheses must be consumed, so "1x" fails, as does a number too
    // large for int.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    // from_chars accepts a minus sign, so the lower bound also turns away negative indexes,
    // besides index 0 of Txt0.
    if (index < row.first || index >= row.count) return std::nullopt;
    return CtlId{row.ctl, index};
  }
  return std::nullopt;
}

}  // namespace qlx
