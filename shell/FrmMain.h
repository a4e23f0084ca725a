#pragma once

#include <functional>
#include <string>
#include <vector>

#include "connection/ConnectionPage.h"
#include "datalog/GetDataPage.h"
#include "form/Form.h"
#include "form/Twips.h"
#include "link/FutComm.h"
#include "platform/Platform.h"
#include "platform/SerialLink.h"
#include "profile/ProfileEditor.h"

namespace qlx {

/// The program's own version numbers, for the caption.
struct Version {
  int major = 0;
  int minor = 0;
  int revision = 0;
};

/// The main window as a headless model: the form of its controls and the three pages that
/// own their parts of it, composed with start-up, layout and close. The faces and the tests
/// change it only through the form's doors and the pages' handlers.
class FrmMain {
 public:
  FrmMain(const Platform& platform, Version version);

  FrmMain(const FrmMain&) = delete;
  FrmMain& operator=(const FrmMain&) = delete;

  /// The controls and the doors of every change and user action.
  Form& form() { return form_; }
  const Form& form() const { return form_; }
  /// All controls, for reading.
  const Controls& controls() const { return form_.controls(); }
  /// The control that has the focus.
  CtlId focus() const { return form_.focus(); }
  /// Adds an observer told of every change of a control property.
  void observe(Form::Observer observer) { form_.observe(std::move(observer)); }

  ConnectionPage& connection() { return connection_; }
  const ConnectionPage& connection() const { return connection_; }
  ProfileEditor& profile() { return profile_; }
  const ProfileEditor& profile() const { return profile_; }
  GetDataPage& getData() { return getData_; }
  const GetDataPage& getData() const { return getData_; }

  // Start-up, layout and close.
  void Form_Load();
  void Form_Resize(int outerWidthTwips, int outerHeightTwips);
  void Tab1_Click();
  void Form_Unload();
  /// Whether the window may close now: while a download runs the user is asked first, and a
  /// yes stops it. During a profile write it may not: the user is asked whether to stop the
  /// write, whose message then tells where the charger stands.
  bool queryUnload();

  /// True when the connection procedure last read the profiles of a charger.
  bool connected() const { return connection_.connected(); }
  /// How the last "OK" ended: pages acknowledged, read-back differences, the copy, the text.
  const WriteReport& lastWrite() const { return profile_.lastWrite(); }
  /// The port scan of start-up alone: lists the ports that can be opened, and names a device
  /// refused for lack of permission, without detection or connection.
  void scanPorts();
  /// The port strip's rescan (and F5): reads the system's ports again, so adapters plugged in
  /// since start-up are listed and the ones listed keep their entries, then connects again:
  /// to the entry chosen before when it is still listed, else as start-up chooses. Does
  /// nothing while the port list is disabled.
  void rescanPorts();
  /// What the system knows of the device behind a port list entry ("Com3"); empty texts for
  /// a text that is no entry.
  PortDescription portDescription(const std::string& entry) const;
  /// True when start-up's detection found a charger; false when it fell back to the last
  /// entry or found no port.
  bool chargerDetected() const { return detected_; }
  /// Devices the port scan could not open for lack of permission.
  const std::vector<std::string>& refusedDevices() const { return refusedDevices_; }
  /// Tab1's rectangle.
  const Twips& tab1Geometry() const { return tab1_; }
  /// Told of every note the port strip shows besides refused devices (a charger that does not
  /// fill its checksums, a language file that cannot be written), for a face without the strip
  /// in view.
  void observeNotes(std::function<void(const std::string&)> observer) {
    noteObserver_ = std::move(observer);
  }

 private:
  void noteUncheckedChecksums();
  /// Shows a note about the line or the program's files in the port strip, after any refusal,
  /// and tells the note observer.
  void note(const std::string& text);
  void showPortNotice();
  /// Why the connected line fails, from the connection page; empty once it works.
  void showLineTrouble(const std::string& trouble);
  void profilesRead(ProfileStore store);
  void loadLanguageList();
  void detectCharger();
  void detectInTurn();
  void detectAtOnce();
  void chooseDetectedOrLast();

  SerialLink& serial_;
  PortProbe* probe_;
  Files& files_;
  Dialogs& dialogs_;
  Version version_;
  Form form_;
  ChargerLink link_;
  Twips tab1_{120, 540, 13695, 7815};
  ConnectionPage connection_;
  ProfileEditor profile_;
  GetDataPage getData_;
  std::vector<std::string> refusedDevices_;
  bool detected_ = false;
  std::function<void(const std::string&)> noteObserver_;
  std::string refusalNotice_;
  std::string notes_;
};

}  // namespace qlx
