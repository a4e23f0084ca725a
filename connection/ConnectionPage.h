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
/// locks the nominal voltage to its model, shows its rating and reads both profiles. The page
/// owns the connection label Label0(1) and the rating line Label1.
class ConnectionPage {
 public:
  /// Takes both profiles as the connection procedure read them.
  using ProfilesRead = std::function<void(ProfileStore)>;
  /// Takes what identifying the charger says of the nominal voltage, whose list the editor
  /// owns: the entry a model reply gave (-1 for none the list knows; nothing without a model
  /// reply), and whether the charger's model fixes it.
  using NominalFound = std::function<void(std::optional<int> entry, bool fixed)>;
  /// Shows why the line fails in the port strip's notice, which the window owns; the empty
  /// text takes the notice down.
  using LineTrouble = std::function<void(const std::string& trouble)>;
  /// What the page hands to the window, which gives it to the owners of the controls.
  struct Doors {
    ProfilesRead profilesRead;
    NominalFound nominalFound;
    LineTrouble lineTrouble;
  };

  ConnectionPage(Form& form, ChargerLink& link, Dialogs& dialogs, Doors doors);

  void CboPort_Click();
  /// Start-up's detection is asking the ports; the connection that follows sets the label
  /// again.
  void showLookingForCharger();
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
  // Has the port strip's notice name why the line fails, where the platform knows (a network
  // port: refused, no route, name not found, timed out, in use, closed by the server); takes
  // the notice down again once the line works.
  void showLineTrouble(bool failing);

  Form& form_;
  ChargerLink& link_;
  Dialogs& dialogs_;
  Doors doors_;
  ChargerIdentity charger_;
  bool connected_ = false;
  bool silent_ = false;
  bool connecting_ = false;
  bool troubleShown_ = false;
};

}  // namespace qlx
