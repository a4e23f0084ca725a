#include "link/Frame.h"
#include "link/Requests.h"
#include "link/Val.h"
#include "platform/SerialLink.h"
#include "shell/Caption.h"
#include "shell/FrmMain.h"
#include "shell/LanguageList.h"

namespace qlx {

void FrmMain::Form_Load() {
  TempMin = 0;
  TempMax = 59;
  SelectEntry({Ctl::Tab1}, 0);
  LoadLanguageList();
  Loading = true;
  store = ProfileStore::Initial();
  EmptyProfileFields();

  serial_.close();
  serial_.applySettings();
  serial_.clearReceive();
  serial_.clearSend();

  ScanPorts();
  DetectCharger();
  if (c_.CboPort.index < 0 && !c_.CboPort.entries.empty()) {
    SelectEntry({Ctl::CboPort}, static_cast<int>(c_.CboPort.entries.size()) - 1);
  }
  SelectEntry({Ctl::CmbPN}, 0);
  PrepareLogGrid();
  Loading = false;
  SetText({Ctl::Caption}, WindowCaption(version_.major, version_.minor, version_.revision));
}

void FrmMain::PrepareLogGrid() {
  c_.FG1.ResetToHeader();
  notify({Ctl::FG1}, Prop::Entries);
}

void FrmMain::LoadLanguageList() {
  const LanguageList list = PrepareLanguageList(files_);
  SetEntries({Ctl::CmbLang}, list.entries);
  SelectEntry({Ctl::CmbLang}, list.selected);
}

void FrmMain::EmptyProfileFields() {
  for (int i = 1; i < 6; ++i) SetText({Ctl::Txt0, i}, "");
  for (int i = 0; i < 5; ++i) SetText({Ctl::Txt1, i}, "");
  for (int i = 0; i < 14; ++i) SetText({Ctl::Txt2, i}, "");
  for (int e = 0; e < 56; ++e) {
    SelectEntry({Ctl::Cmb3Type, e}, 0);
    SetText({Ctl::Txt3, e}, "");
    SelectEntry({Ctl::Cmb4Type, e}, 0);
    SetText({Ctl::Txt4, e}, "");
  }
  for (int s = 0; s < 7; ++s) {
    if (!c_.Cmb4SN[s].entries.empty()) SelectEntry({Ctl::Cmb4SN, s}, 0);
  }
}

void FrmMain::ScanPorts() {
  // The list holds exactly the ports that can be opened, in increasing order. A device that
  // exists but refuses us for lack of permission is named once, so the user knows why.
  refusedDevices_.clear();
  for (int n = kFirstPort; n <= kLastPort; ++n) {
    serial_.selectPort(n);
    const OpenResult result = serial_.open();
    if (result.ok()) {
      AddEntry({Ctl::CboPort}, "Com" + std::to_string(n));
      serial_.close();
    } else if (result.error == OpenError::PermissionDenied) {
      refusedDevices_.push_back(result.device.empty() ? serial_.deviceOf(n) : result.device);
    }
  }
  if (refusedDevices_.empty()) return;
  std::string devices;
  for (const auto& d : refusedDevices_) devices += (devices.empty() ? "" : ", ") + d;
  SetText({Ctl::PortNotice},
          "Access refused to " + devices +
              ". Add your user to the group that owns the device (ls -l shows it, often "
              "dialout), then log in again.");
  SetVisible({Ctl::PortNotice}, true);
}

void FrmMain::DetectCharger() {
  // Any well-formed run-time reply identifies the charger: its run time grows every minute,
  // so no fixed reply frame could ever match for long.
  for (int entry = 0; entry < static_cast<int>(c_.CboPort.entries.size()); ++entry) {
    const std::string& text = c_.CboPort.entries[entry];
    serial_.selectPort(static_cast<int>(Val(text.size() > 3 ? text.substr(3) : "")));
    if (!serial_.open().ok()) continue;
    const std::string reply = FutComm(kRunTimeRequest);
    if (IsRunTimeReply(reply)) {
      SelectEntry({Ctl::CboPort}, entry);
      return;
    }
    serial_.close();
  }
}

}  // namespace qlx
