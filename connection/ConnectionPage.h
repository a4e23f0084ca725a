#pragma once

#include <functional>
#include <optional>
#include <string>

#include "form/ChargerIdentity.h"
#include "form/Form.h"
#include "form/ProfileStore.h"

namespace qlx {

class ChargerLink;
class Dialogs;

/// The port strip and the connection procedure: choosing a port identifies the charger,
/// locks the nominal voltage to its model, shows its rating and reads both profiles.
class ConnectionPage {
 public:
  /// Takes both profiles as the connection procedure read them.
  using ProfilesRead = std::function<void(ProfileStore)>;

  ConnectionPage(Form& form, ChargerLink& link, Dialogs& dialogs, ProfilesRead profilesRead);

  void CboPort_Click();
  /// The rating text of the identified model; sets RatedCurrent.
  std::string FutRating();

  /// Both profiles as the charger holds them now, for comparing with a write; nothing when
  /// the reply is not complete. The window's store and labels stay as they are.
  std::optional<ProfileStore> readProfilesBack();

  /// The identified charger.
  const ChargerIdentity& charger() const { return charger_; }
  const std::string& ModelCode() const { return charger_.ModelCode; }
  int RatedCurrent() const { return charger_.RatedCurrent; }
  /// After every exchange: a connected charger that stops answering turns the connection
  /// label red with the reason, and the next answer brings "Connection OK" back.
  void exchangeEnded(bool answered);
  /// True when the last profile read was long enough to count as a connection.
  bool connected() const { return connected_; }
  /// True when the charger's two profiles were read whole: what a connection is good for.
  bool profilesComplete() const { return connected_ && !charger_.profilesIncomplete; }

 private:
  void readProfiles();
  // Names in the port strip's notice why the line fails, where the platform knows (a network
  // port: refused, no route, name not found, timed out, in use, closed by the server); takes
  // the notice down again once the line works.
  void showLineTrouble(bool failing);

  Form& form_;
  ChargerLink& link_;
  Dialogs& dialogs_;
  ProfilesRead profilesRead_;
  ChargerIdentity charger_;
  bool connected_ = false;
  bool silent_ = false;
  bool connecting_ = false;
  bool troubleShown_ = false;
};

}  // namespace qlx
