#include "shell/FrmMain.h"

namespace qlx {

FrmMain::FrmMain(const Platform& platform, Version version)
    : serial_(platform.serial),
      probe_(platform.portProbe),
      files_(platform.files),
      dialogs_(platform.dialogs),
      version_(version),
      link_(platform.serial, platform.pump),
      connection_(
          form_, link_, platform.dialogs,
          {.profilesRead = [this](ProfileStore store) { profilesRead(std::move(store)); },
           .nominalFound = [this](std::optional<int> entry,
                                  bool fixed) { profile_.takeNominal(entry, fixed); },
           .lineTrouble = [this](const std::string& trouble) { showLineTrouble(trouble); }}),
      profile_(form_, link_, platform.dialogs, connection_.charger(), platform.profileFiles,
               platform.calendar),
      getData_(form_, link_, platform.dialogs,
               {platform.textFiles, platform.calendar, platform.chartSurface, platform.printer,
                platform.archive, &connection_.charger()},
               tab1_) {
  form_.setFore({Ctl::PortNotice}, Colour::Red);
  form_.setVisible({Ctl::PortNotice}, false);
  form_.setEntries({Ctl::Tab1}, {"Profile", "Get Data"});
  form_.selectEntry({Ctl::Tab1}, 0);
  form_.setVisible({Ctl::CmbLang}, false);
  form_.bind(Ctl::Tab1, {.change = [this](int) { Tab1_Click(); }});
  link_.observeAnswers([this](bool answered) {
    connection_.exchangeEnded(answered);
    getData_.exchangeEnded(answered);
  });
  link_.observeUncheckedChecksums([this] { noteUncheckedChecksums(); });
  // A write of all pages reads the charger back through the connection page. The holds on
  // other pages' controls are named here alone: a write holds the port list and the Get Data
  // buttons, whose exchanges would come between its frames; a download holds the port list
  // and the profile's page buttons.
  profile_.setReadBack([this] { return connection_.readProfilesBack(); });
  profile_.holdDuringWrite({{Ctl::CboPort},
                            {Ctl::CmdGetOK, 0},
                            {Ctl::CmdGetOK, 1},
                            {Ctl::CmdGetOK, 2},
                            {Ctl::CmdGetSave},
                            {Ctl::CmdGetOpen}});
  std::vector<CtlId> downloadHolds{{Ctl::CboPort}};
  for (int i = 0; i < 5; ++i) downloadHolds.push_back({Ctl::CmdOKPage, i});
  getData_.holdDuringDownload(std::move(downloadHolds));
}

// Connecting loads the profile page: the selected profile goes into the fields, and the
// nominal voltage gives its limits.
void FrmMain::profilesRead(ProfileStore store) {
  profile_.replaceStore(std::move(store));
  profile_.CmbPN_Click();
  profile_.Cmb0NV_Click();
}

void FrmMain::noteUncheckedChecksums() {
  note("The charger on " + form_.controls().CboPort.text() +
       " does not fill its checksums: its replies count only when they come twice alike.");
}

void FrmMain::note(const std::string& text) {
  notes_ += (notes_.empty() ? "" : " ") + text;
  showPortNotice();
  if (noteObserver_) noteObserver_(text);
}

void FrmMain::showLineTrouble(const std::string& trouble) {
  // The line's trouble stands alone in the notice while it lasts.
  form_.setText({Ctl::PortNotice}, trouble);
  form_.setVisible({Ctl::PortNotice}, !trouble.empty());
}

void FrmMain::showPortNotice() {
  const std::string text =
      refusalNotice_ + (refusalNotice_.empty() || notes_.empty() ? "" : " ") + notes_;
  form_.setText({Ctl::PortNotice}, text);
  form_.setVisible({Ctl::PortNotice}, !text.empty());
}

}  // namespace qlx
