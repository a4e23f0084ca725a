#include <algorithm>

#include "link/Frame.h"
#include "link/Requests.h"
#include "platform/PortMap.h"
#include "platform/SerialLink.h"
#include "shell/Caption.h"
#include "shell/FrmMain.h"
#include "shell/LanguageList.h"

namespace qlx {

void FrmMain::Form_Load() {
  // The caption first: the window may be on screen while the ports are scanned.
  form_.setText({Ctl::Caption}, windowCaption(version_.major, version_.minor, version_.revision));
  form_.selectEntry({Ctl::Tab1}, 0);
  loadLanguageList();
  profile_.setLoading(true);
  profile_.replaceStore(ProfileStore::initial());
  profile_.emptyProfileFields();

  serial_.close();
  serial_.applySettings();
  serial_.clearReceive();
  serial_.clearSend();

  scanPorts();
  chooseDetectedOrLast();
  profile_.showProfile(0);
  form_.resetLog();
  profile_.setLoading(false);
}

void FrmMain::loadLanguageList() {
  const LanguageList list = prepareLanguageList(files_);
  form_.setEntries({Ctl::CmbLang}, list.entries);
  form_.selectEntry({Ctl::CmbLang}, list.selected);
  if (!list.notWritten.empty()) note(list.notWritten);
}

void FrmMain::chooseDetectedOrLast() {
  detectCharger();
  const Controls& c = form_.controls();
  if (c.CboPort.index < 0 && !c.CboPort.entries.empty()) {
    form_.selectEntry({Ctl::CboPort}, static_cast<int>(c.CboPort.entries.size()) - 1);
  }
}

void FrmMain::rescanPorts() {
  const Controls& c = form_.controls();
  if (!c.CboPort.enabled) return;
  const std::string chosen = c.CboPort.text();
  // The scan opens every port, so the line is closed first; the connection is made again
  // below, as the user asked for the ports anew.
  serial_.close();
  serial_.refreshPorts();
  scanPorts();
  const auto& entries = c.CboPort.entries;
  const auto again = std::find(entries.begin(), entries.end(), chosen);
  if (!chosen.empty() && again != entries.end()) {
    form_.selectEntry({Ctl::CboPort}, static_cast<int>(again - entries.begin()));
  } else {
    chooseDetectedOrLast();
  }
}

PortDescription FrmMain::portDescription(const std::string& entry) const {
  const auto n = PortMap::portNumber(entry);
  return n ? serial_.describe(*n) : PortDescription{};
}

void FrmMain::scanPorts() {
  // The list holds exactly the ports that can be opened, in increasing order. A device that
  // exists but refuses us for lack of permission is named once, so the user knows why. The
  // list shown stays until the new one is whole, and then changes at once.
  std::vector<std::string> entries;
  refusedDevices_.clear();
  for (int n = PortMap::kFirstPort; n <= PortMap::kLastPort; ++n) {
    // A network port is listed without connecting: the scan would wait out the connect bound
    // of every unreachable server in turn, and the detection that follows asks them together.
    if (serial_.kindOf(n) == LineKind::Network) {
      entries.push_back(PortMap::entryName(n));
      continue;
    }
    serial_.selectPort(n);
    const OpenResult result = serial_.open();
    if (result.ok()) {
      entries.push_back(PortMap::entryName(n));
      serial_.close();
    } else if (result.error == OpenError::PermissionDenied) {
      refusedDevices_.push_back(result.device.empty() ? serial_.deviceOf(n) : result.device);
    }
  }
  form_.setEntries({Ctl::CboPort}, entries);
  refusalNotice_.clear();
  if (!refusedDevices_.empty()) {
    std::string devices;
    for (const auto& d : refusedDevices_) devices += (devices.empty() ? "" : ", ") + d;
    refusalNotice_ = "Access refused to " + devices +
                     ". Add your user to the group that owns the device (ls -l shows it, often "
                     "dialout), then log in again.";
  }
  showPortNotice();
}

void FrmMain::detectCharger() {
  detected_ = false;
  if (form_.controls().CboPort.entries.empty()) return;
  connection_.showLookingForCharger();
  if (probe_ != nullptr) {
    detectAtOnce();
  } else {
    detectInTurn();
  }
}

void FrmMain::detectInTurn() {
  // Any well-formed run-time reply identifies the charger: its run time grows every minute,
  // so no fixed reply frame could ever match for long.
  const Controls& c = form_.controls();
  for (int entry = 0; entry < static_cast<int>(c.CboPort.entries.size()); ++entry) {
    const std::string& text = c.CboPort.entries[entry];
    serial_.selectPort(PortMap::portNumber(text).value_or(0));
    if (!serial_.open().ok()) continue;
    const std::string reply = link_.FutComm(kRunTimeRequest);
    if (isRunTimeReply(reply)) {
      detected_ = true;
      form_.selectEntry({Ctl::CboPort}, entry);
      return;
    }
    serial_.close();
  }
}

}  // namespace qlx
