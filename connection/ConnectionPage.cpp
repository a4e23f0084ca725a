#include "connection/ConnectionPage.h"

#include "connection/ProfileReply.h"
#include "connection/Rating.h"
#include "link/FutComm.h"
#include "link/Requests.h"
#include "platform/Dialogs.h"
#include "platform/PortMap.h"
#include "platform/SerialLink.h"

namespace qlx {

namespace {

constexpr const char* kNominalWarning =
    "Warning : The selected nominal battery voltage must be same as the charger's.";

}  // namespace

ConnectionPage::ConnectionPage(Form& form, ChargerLink& link, Dialogs& dialogs, Doors doors)
    : form_(form), link_(link), dialogs_(dialogs), doors_(std::move(doors)) {
  form_.setText({Ctl::Label0, 0}, "COM Ports :");
  form_.setText({Ctl::Label0, 1}, "No Connection");
  form_.setFore({Ctl::Label0, 1}, Colour::Red);
  form_.setText({Ctl::Label1}, kNominalWarning);
  form_.setFore({Ctl::Label1}, Colour::Red);
  form_.bind(Ctl::CboPort, {.change = [this](int) { CboPort_Click(); }});
}

void ConnectionPage::CboPort_Click() {
  connecting_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{connecting_};
  dialogs_.setBusy(true);
  SerialLink& serial = link_.serial();
  if (serial.isOpen()) serial.close();
  const std::string entry = form_.controls().CboPort.text();
  serial.selectPort(PortMap::portNumber(entry).value_or(0));

  charger_.ModelCode.clear();
  // The model code sets the rating and so every current limit: it is taken only from the
  // model reply whole, with its checksum matching or sent twice alike. Noise, a flood, another
  // request's frame or one corrupted byte would otherwise identify a model that is not there.
  const Answer model = link_.ask(kModelRequest);
  std::optional<int> nominal;
  if (model.counts()) {
    charger_.ModelCode = modelCodeOf(model.text);
    nominal = nominalEntryOf(charger_.ModelCode);
  }

  // A known charger fixes the nominal voltage; without a model code the user must choose it.
  doors_.nominalFound(nominal, !charger_.ModelCode.empty());
  if (form_.controls().Cmb0NV.enabled) {
    form_.setText({Ctl::Label1}, kNominalWarning);
    form_.setFore({Ctl::Label1}, Colour::Red);
  } else {
    form_.setText({Ctl::Label1}, FutRating());
    form_.setFore({Ctl::Label1}, Colour::ButtonText);
  }

  readProfiles();
  showLineTrouble(!connected_);
  dialogs_.setBusy(false);
}

void ConnectionPage::showLookingForCharger() {
  form_.setText({Ctl::Label0, 1}, "Looking for the charger…");
  form_.setFore({Ctl::Label0, 1}, Colour::ButtonText);
}

std::string ConnectionPage::FutRating() {
  Rating rating = ratingOf(charger_.ModelCode);
  charger_.RatedCurrent = rating.current;
  return std::move(rating.text);
}

void ConnectionPage::readProfiles() {
  const Answer answer = link_.ask(kProfileRequest);
  const std::string& reply = answer.text;
  connected_ = reply.size() >= kConnectionReplyChars;
  silent_ = false;
  charger_.profilesIncomplete = !answer.counts();
  const char* label = !connected_                   ? "No Connection"
                      : charger_.profilesIncomplete ? "Profile read incomplete"
                                                    : "Connection OK";
  form_.setText({Ctl::Label0, 1}, label);
  form_.setFore({Ctl::Label0, 1},
                connected_ && !charger_.profilesIncomplete ? Colour::DarkGreen : Colour::Red);
  ProfileStore store;
  readProfileReply(reply, !charger_.ModelCode.empty(), store);
  // The editor shows the selected profile and derives its limits from the nominal voltage.
  doors_.profilesRead(std::move(store));
}

void ConnectionPage::exchangeEnded(bool answered) {
  // Only a connection the label shows as good can be lost; choosing a port says its own.
  if (connecting_ || !connected_ || charger_.profilesIncomplete) return;
  if (answered == !silent_) return;
  silent_ = !answered;
  form_.setText({Ctl::Label0, 1}, silent_ ? "The charger stopped answering" : "Connection OK");
  form_.setFore({Ctl::Label0, 1}, silent_ ? Colour::Red : Colour::DarkGreen);
  showLineTrouble(silent_);
}

void ConnectionPage::showLineTrouble(bool failing) {
  const std::string trouble = failing ? link_.serial().lineTrouble() : std::string{};
  if (trouble.empty() && !troubleShown_) return;
  troubleShown_ = !trouble.empty();
  doors_.lineTrouble(trouble);
}

std::optional<ProfileStore> ConnectionPage::readProfilesBack() {
  const Answer answer = link_.ask(kProfileRequest);
  if (!answer.counts()) return std::nullopt;
  ProfileStore store;
  readProfileReply(answer.text, !charger_.ModelCode.empty(), store);
  return store;
}

}  // namespace qlx
