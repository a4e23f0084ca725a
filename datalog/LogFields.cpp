#include "link/NumberText.h"
#include "link/Val.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr int kEnterKey = 13;

}  // namespace

void FrmMain::TxtRow_LostFocus(int index) {
  if (index < 0 || index > 1) return;
  const float value = Val(c_.TxtRow[static_cast<std::size_t>(index)].text);
  SetText({Ctl::TxtRow, index}, value == 0.0f ? "1" : NumberText(ShortestDouble(value)));
}

void FrmMain::TxtGetDesc_LostFocus() {
  const std::string& text = c_.TxtGetDesc.text;
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  SetText({Ctl::TxtGetDesc},
          first == std::string::npos ? std::string{} : text.substr(first, last - first + 1));
  DrawChart();
}

void FrmMain::TxtGetDesc_KeyUp(int keyCode) {
  if (keyCode == kEnterKey) TxtGetDesc_LostFocus();
}

}  // namespace qlx
