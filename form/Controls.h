#pragma once

#include <array>

#include "form/ControlTypes.h"
#include "form/LogTable.h"

namespace qlx {

/// Every control of the main window, indexed as the handlers index them.
struct Controls {
  Label Caption;
  ListBox Tab1;  ///< entries are the page captions, the index the page showing
  std::array<Label, 2> Label0;
  ListBox CboPort;
  Label PortNotice;
  ListBox CmbLang;
  Label Label1;
  ListBox Cmb0NV;
  ListBox CmbPN;
  Label Image1;  ///< caption: the profile number whose picture is shown
  ListBox Cmb2Total;
  std::array<TextField, 6> Txt0;  ///< 1 to 5 are used
  std::array<TextField, 5> Txt1;
  std::array<TextField, 14> Txt2;
  std::array<TextField, 56> Txt3;
  std::array<TextField, 56> Txt4;
  std::array<ListBox, 56> Cmb3Type;
  std::array<ListBox, 56> Cmb4Type;
  std::array<ListBox, 7> Cmb4SN;
  std::array<Label, 7> LabStage;
  std::array<Label, 7> LabNext;
  std::array<Label, 7> LabAny;
  std::array<Label, 13> Lab0;  ///< (0) and (12) are the notes under the editor
  Button CmdOK;
  std::array<Button, 5> CmdOKPage;
  Button CmdSaveProfile;
  Button CmdLoadProfile;
  std::array<Button, 3> CmdGetOK;
  std::array<TextField, 2> TxtGet;
  Label LabDownDisp;
  Label LabTime;
  std::array<TextField, 2> TxtRow;
  TextField TxtGetDesc;
  Button CmdGetSave;
  Button CmdGetOpen;
  Button CmdPrint;
  LogTable FG1;
  CheckBox ChkFast;
};

}  // namespace qlx
