/*
 * Tidies the record range and description fields when the user leaves them, so that saving and the
 * chart work from cleaned text.
 */
#include "datalog/GetDataPage.h"
#include "form/Keys.h"
#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

void GetDataPage::TxtRow_LostFocus(int index) {
  if (index < 0 || index > 1) return;
  const float value = Val(c_.TxtRow[static_cast<std::size_t>(index)].text);
  // Record numbers start at 1, so an entry that Val reads as 0 becomes "1".
  form_.setText({Ctl::TxtRow, index}, value == 0.0f ? "1" : numberText(shortestDouble(value)));
}

void GetDataPage::TxtGetDesc_LostFocus() {
  const std::string& text = c_.TxtGetDesc.text;
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  form_.setText({Ctl::TxtGetDesc},
                first == std::string::npos ? std::string{} : text.substr(first, last - first + 1));
  DrawChart();
}

void GetDataPage::TxtGetDesc_KeyUp(int keyCode) {
  if (keyCode == kKeyEnter) TxtGetDesc_LostFocus();
}

}  // namespace qlx
