/*
 * Identifies the charger on a newly chosen port and fills the window from it. The model reply
 * comes first, because ModelCode decides the nominal voltage, the rating text and how the profile
 * reply is read. FutRating and ReadProfiles pass their results on through the form's shared
 * RatedCurrent and store.
 */
#include "connection/ProfileReply.h"
#include "connection/Rating.h"
#include "link/Requests.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "platform/SerialLink.h"
#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::CboPort_Click() {
  dialogs_.setBusy(true);
  if (serial_.isOpen()) serial_.close();
  const std::string entry = c_.CboPort.text();
  // The number starts at the fourth character, so "COM12" selects port 12.
  serial_.selectPort(static_cast<int>(Val(entry.size() > 3 ? entry.substr(3) : "")));

  ModelCode.clear();
  const std::string reply = FutComm(kModelRequest);
  if (reply.find("0D") != std::string::npos) {
    ModelCode = ModelCodeOf(reply);
    SelectEntry({Ctl::Cmb0NV}, NominalEntryOf(ModelCode));
  }

  // A known charger fixes the nominal voltage; without a model code the user must choose it.
  SetEnabled({Ctl::Cmb0NV}, ModelCode.empty());
  if (c_.Cmb0NV.enabled) {
    SetText({Ctl::Label1},
            "Warning : The selected nominal battery voltage must be same as the charger's.");
    SetFore({Ctl::Label1}, Colour::Red);
  } else {
    SetText({Ctl::Label1}, FutRating());
    SetFore({Ctl::Label1}, Colour::ButtonText);
  }

  // The two handlers run last, once the store holds the new profiles and the nominal entry is set.
  ReadProfiles();
  CmbPN_Click();
  Cmb0NV_Click();
  dialogs_.setBusy(false);
}

std::string FrmMain::FutRating() {
  Rating rating = RatingOf(ModelCode);
  RatedCurrent = rating.current;
  return std::move(rating.text);
}

void FrmMain::ReadProfiles() {
  const std::string reply = FutComm(kProfileRequest);
  if (reply.size() >= kConnectionReplyChars) {
    SetText({Ctl::Label0, 1}, "Connection OK");
    SetFore({Ctl::Label0, 1}, Colour::DarkGreen);
  } else {
    SetText({Ctl::Label0, 1}, "No Connection");
    SetFore({Ctl::Label0, 1}, Colour::Red);
  }
  // A reply too short to count as a connection is parsed as well.
  ReadProfileReply(reply, !ModelCode.empty(), store);
}

}  // namespace qlx
