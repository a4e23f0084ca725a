#include "datalog/GetDataReplies.h"
#include "link/Requests.h"
#include "platform/Dialogs.h"
#include "shell/FrmMain.h"

namespace qlx {

void FrmMain::CmdGetOK_Click(int index) {
  if (index < 0 || index > 2) return;
  SetEnabled({Ctl::CmdGetOK, index}, false);
  dialogs_.setBusy(true);

  if (index == 0) {
    // A reply too short for its four data bytes is as good as none: the field is emptied
    // rather than left showing an earlier charger's run time.
    const auto minutes = DecodeRunTime(FutComm(kRunTimeRequest));
    SetText({Ctl::TxtGet, 0}, minutes ? RunTimeText(*minutes) : std::string{});
  } else if (index == 1) {
    const auto readings = DecodeReadings(FutComm(kReadingsRequest));
    SetText({Ctl::TxtGet, 1}, readings ? ReadingsText(*readings) : std::string{});
  } else {
    SetText({Ctl::TxtRow, 0}, "");
    SetText({Ctl::TxtRow, 1}, "");
    const auto lockDownload = [this](bool enabled) {
      SetEnabled({Ctl::CboPort}, enabled);
      for (int i = 0; i < 5; ++i) SetEnabled({Ctl::CmdOKPage, i}, enabled);
      for (int i = 0; i < 3; ++i) SetEnabled({Ctl::CmdGetOK, i}, enabled);
    };
    lockDownload(false);
    DownloadLog();
    // Every way out of the download comes back here, so the port list and the buttons can
    // never stay locked after a failed download.
    lockDownload(true);
  }

  SetEnabled({Ctl::CmdGetOK, index}, true);
  SetFocus({Ctl::CmdGetOK, index});
  dialogs_.setBusy(false);
}

}  // namespace qlx
