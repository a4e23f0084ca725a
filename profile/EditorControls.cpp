#include "profile/EditorControls.h"

#include <array>
#include <charconv>
#include <utility>

namespace qlx {

namespace {

struct Named {
  std::string_view name;
  Ctl ctl;
  int count;  ///< array length; 0 for a single control
};

constexpr std::array<Named, 11> kEditorControls{{
    {"CmbPN", Ctl::CmbPN, 0},
    {"Cmb0NV", Ctl::Cmb0NV, 0},
    {"Cmb2Total", Ctl::Cmb2Total, 0},
    {"Txt0", Ctl::Txt0, 6},
    {"Txt1", Ctl::Txt1, 5},
    {"Txt2", Ctl::Txt2, 14},
    {"Txt3", Ctl::Txt3, 56},
    {"Txt4", Ctl::Txt4, 56},
    {"Cmb3Type", Ctl::Cmb3Type, 56},
    {"Cmb4Type", Ctl::Cmb4Type, 56},
    {"Cmb4SN", Ctl::Cmb4SN, 7},
}};

const Named* ByCtl(Ctl ctl) {
  for (const auto& n : kEditorControls) {
    if (n.ctl == ctl) return &n;
  }
  return nullptr;
}

bool DisplayedCondition(int e) {
  const int c = e % 8;
  return e / 8 < 4 && (c == 0 || c == 4 || c == 5);
}

}  // namespace

std::optional<CtlId> ParseEditorControl(std::string_view name) {
  const std::size_t open = name.find('(');
  const std::string_view base = name.substr(0, open);
  for (const auto& n : kEditorControls) {
    if (n.name != base) continue;
    if (open == std::string_view::npos) {
      if (n.count != 0) return std::nullopt;
      return CtlId{n.ctl, 0};
    }
    if (n.count == 0 || !name.ends_with(')')) return std::nullopt;
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    // Txt0 starts at 1.
    const int first = n.ctl == Ctl::Txt0 ? 1 : 0;
    if (index < first || index >= n.count) return std::nullopt;
    return CtlId{n.ctl, index};
  }
  return std::nullopt;
}

std::string EditorControlName(CtlId id) {
  const Named* n = ByCtl(id.ctl);
  if (n == nullptr) return "?";
  if (n->count == 0) return std::string(n->name);
  return std::string(n->name) + "(" + std::to_string(id.index) + ")";
}

bool UserEditable(CtlId id) {
  switch (id.ctl) {
    case Ctl::Cmb0NV:
    case Ctl::Cmb2Total:
      return true;
    case Ctl::Txt1:
      return id.index == 4;
    case Ctl::Txt2:
      return id.index >= 0 && id.index < 8;
    case Ctl::Txt3:
    case Ctl::Cmb3Type:
      return id.index >= 0 && id.index < 56 && DisplayedCondition(id.index);
    default:
      return false;
  }
}

std::vector<CtlId> RedEditorControls(const Controls& c) {
  std::vector<CtlId> red;
  if (c.Txt1[4].visible && c.Txt1[4].fore == Colour::Red) red.push_back({Ctl::Txt1, 4});
  if (c.Cmb2Total.visible && c.Cmb2Total.back == Colour::Red) red.push_back({Ctl::Cmb2Total});
  for (int i = 0; i < static_cast<int>(c.Txt2.size()); ++i) {
    if (c.Txt2[i].visible && c.Txt2[i].fore == Colour::Red) red.push_back({Ctl::Txt2, i});
  }
  for (int e = 0; e < static_cast<int>(c.Txt3.size()); ++e) {
    if (c.Txt3[e].visible && c.Txt3[e].fore == Colour::Red) red.push_back({Ctl::Txt3, e});
    if (c.Cmb3Type[e].visible && c.Cmb3Type[e].fore == Colour::Red) {
      red.push_back({Ctl::Cmb3Type, e});
    }
  }
  return red;
}

}  // namespace qlx
