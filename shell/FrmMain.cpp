#include "shell/FrmMain.h"

#include "link/Delay.h"

namespace qlx {

namespace {

const std::vector<std::string> kCombiners{"none", "and", "or"};

}  // namespace

FrmMain::FrmMain(SerialLink& serial, EventPump& pump, Dialogs& dialogs, Files& files,
                 Version version)
    : serial_(serial),
      pump_(pump),
      dialogs_(dialogs),
      files_(files),
      version_(version),
      link_(serial, pump) {
  store = ProfileStore::Initial();
  c_.Tab1.entries = {"Profile", "Get Data"};
  c_.Tab1.index = 0;
  c_.Label0[0].caption = "COM Ports :";
  c_.Label0[1] = {"No Connection", Colour::Red, true};
  c_.PortNotice = {"", Colour::Red, false};
  c_.CmbLang.visible = false;
  c_.Label1 = {"Warning : The selected nominal battery voltage must be same as the charger's.",
               Colour::Red, true};
  c_.Cmb0NV.entries = {"12V", "24V", "48V"};
  c_.CmbPN.entries = {"1", "2"};
  c_.Cmb2Total.entries = {"1", "2", "3", "4"};
  for (int e = 0; e < 56; ++e) {
    c_.Cmb3Type[e].entries = kCombiners;
    c_.Cmb4Type[e].entries = kCombiners;
    // Only the voltage, temperature, current and time conditions ever show.
    const int kind = e % 8;
    const bool shown = kind == 0 || kind == 2 || kind == 4 || kind == 5;
    c_.Cmb3Type[e].visible = shown;
    c_.Txt3[e].visible = shown;
  }
  for (int s = 0; s < 7; ++s) {
    c_.LabStage[s].caption =
        s < 4 ? "Stage " + std::to_string(s + 1) : "Stage " + std::to_string(s + 1) + " :";
    c_.LabAny[s].caption = "For " + std::to_string(s + 1) + " to";
  }
  c_.Lab0[0].caption =
      "Red color means wrong entry or conflict of previous setting .Recheck just entered "
      "setting .";
  c_.Lab0[12].caption =
      "**  Stage 1 to 2 charging current condition cannot be used  due to conflict with self "
      "check on power up .";
  c_.CmdOK = {"OK", false, true};
  for (auto& b : c_.CmdOKPage) b.caption = "OK";
  c_.CmdGetOK[0].caption = "Total Run Time";
  c_.CmdGetOK[1].caption = "Charger V I";
  c_.CmdGetOK[2].caption = "Data Log";
  c_.LabDownDisp.visible = false;
  c_.LabTime.caption = "Time :";
  c_.CmdGetSave = {"Save", false, true};
  c_.CmdGetOpen = {"Open", true, true};
  c_.CmdPrint = {"Print", true, false};
}

void FrmMain::notify(CtlId id, Prop prop) {
  for (const auto& observer : observers_) observer(id, prop);
}

void FrmMain::SetText(CtlId id, std::string text) {
  if (auto* field = textField(id)) {
    if (field->text == text) return;
    field->text = std::move(text);
    runTextHandler(id);
  } else if (auto* l = label(id)) {
    if (l->caption == text) return;
    l->caption = std::move(text);
  } else if (auto* b = button(id)) {
    if (b->caption == text) return;
    b->caption = std::move(text);
  } else {
    return;
  }
  notify(id, Prop::Text);
}

void FrmMain::SelectEntry(CtlId id, int index) {
  auto* list = listBox(id);
  if (list == nullptr) return;
  if (index < -1 || index >= static_cast<int>(list->entries.size())) return;
  if (list->index == index) return;
  list->index = index;
  runListHandler(id);
  notify(id, Prop::Index);
}

void FrmMain::SetEntries(CtlId id, std::vector<std::string> entries) {
  auto* list = listBox(id);
  if (list == nullptr) return;
  list->entries = std::move(entries);
  list->index = -1;
  notify(id, Prop::Entries);
}

void FrmMain::AddEntry(CtlId id, std::string entry) {
  auto* list = listBox(id);
  if (list == nullptr) return;
  list->entries.push_back(std::move(entry));
  notify(id, Prop::Entries);
}

void FrmMain::SetEnabled(CtlId id, bool enabled) {
  bool* flag = nullptr;
  if (auto* f = textField(id)) flag = &f->enabled;
  if (auto* l = listBox(id)) flag = &l->enabled;
  if (auto* b = button(id)) flag = &b->enabled;
  if (flag == nullptr || *flag == enabled) return;
  *flag = enabled;
  notify(id, Prop::Enabled);
}

void FrmMain::SetVisible(CtlId id, bool visible) {
  bool* flag = nullptr;
  if (auto* f = textField(id)) flag = &f->visible;
  if (auto* l = listBox(id)) flag = &l->visible;
  if (auto* l = label(id)) flag = &l->visible;
  if (auto* b = button(id)) flag = &b->visible;
  if (flag == nullptr || *flag == visible) return;
  *flag = visible;
  notify(id, Prop::Visible);
}

void FrmMain::SetFore(CtlId id, Colour colour) {
  Colour* slot = nullptr;
  if (auto* f = textField(id)) slot = &f->fore;
  if (auto* l = listBox(id)) slot = &l->fore;
  if (auto* l = label(id)) slot = &l->colour;
  if (slot == nullptr || *slot == colour) return;
  *slot = colour;
  notify(id, Prop::Fore);
}

void FrmMain::SetBack(CtlId id, Colour colour) {
  Colour* slot = nullptr;
  if (auto* f = textField(id)) slot = &f->back;
  if (auto* l = listBox(id)) slot = &l->back;
  if (slot == nullptr || *slot == colour) return;
  *slot = colour;
  notify(id, Prop::Back);
}

bool FrmMain::SetFocus(CtlId id) {
  bool canTake = false;
  if (auto* f = textField(id)) canTake = f->visible && f->enabled;
  if (auto* l = listBox(id)) canTake = l->visible && l->enabled;
  if (auto* b = button(id)) canTake = b->visible && b->enabled;
  if (!canTake) return false;
  if (focus_ == id) return true;
  focus_ = id;
  if (auto* f = textField(id)) {
    // Entering a field selects its whole text, so typing replaces it.
    f->selStart = 0;
    f->selLength = static_cast<int>(f->text.size());
  }
  notify(id, Prop::Focus);
  return true;
}

void FrmMain::runTextHandler(CtlId id) {
  switch (id.ctl) {
    case Ctl::Txt0:
      return Txt0_Change(id.index);
    case Ctl::Txt1:
      return Txt1_Change(id.index);
    case Ctl::Txt2:
      return Txt2_Change(id.index);
    case Ctl::Txt3:
      return Txt3_Change(id.index);
    case Ctl::Txt4:
      return Txt4_Change(id.index);
    default:
      return;
  }
}

void FrmMain::runListHandler(CtlId id) {
  switch (id.ctl) {
    case Ctl::Tab1:
      return Tab1_Click();
    case Ctl::CboPort:
      return CboPort_Click();
    case Ctl::CmbPN:
      return CmbPN_Click();
    case Ctl::Cmb0NV:
      return Cmb0NV_Click();
    case Ctl::Cmb2Total:
      return Cmb2Total_Click();
    case Ctl::Cmb3Type:
      return Cmb3Type_Click(id.index);
    case Ctl::Cmb4Type:
      return Cmb4Type_Click(id.index);
    default:
      return;
  }
}

void FrmMain::Delay(double seconds) {
  qlx::Delay(pump_, seconds);
}

}  // namespace qlx
