#pragma once

namespace qlx {

/// The window's controls, by the names the handlers use; arrays are indexed as the window
/// indexes them (Txt3(8k + c), Cmb4SN(s), CmdGetOK(Index)).
enum class Ctl {
  Caption,         ///< the window's title
  Tab1,            ///< the outer tab: page 0 "Profile", page 1 "Get Data"
  Label0,          ///< (0) "COM Ports :", (1) the connection label
  CboPort,         ///< the port list
  PortNotice,      ///< why a device was refused at the port scan
  CmbLang,         ///< the hidden language list
  Label1,          ///< rating or nominal-voltage warning
  Cmb0NV,          ///< nominal battery voltage
  CmbPN,           ///< profile number
  Image1,          ///< the picture that follows the profile number
  Cmb2Total,       ///< number of stages
  Txt0,            ///< general settings (1 to 5)
  Txt1,            ///< protection settings (0 to 4)
  Txt2,            ///< stage voltages and currents (0 to 13)
  Txt3,            ///< next-stage condition values (0 to 55)
  Txt4,            ///< any-stage condition values (0 to 55)
  Cmb3Type,        ///< next-stage condition combiners
  Cmb4Type,        ///< any-stage condition combiners
  Cmb4SN,          ///< any-stage target stages (0 to 6)
  LabStage,        ///< stage captions with their unit labels (0 to 6)
  LabNext,         ///< transition column captions (0 to 6)
  LabAny,          ///< any-stage row captions (0 to 6)
  Lab0,            ///< the notes under the editor: (0) and (12)
  CmdOK,           ///< "OK": write all groups
  CmdOKPage,       ///< CmdOK0 to CmdOK4, the OK buttons of the group pages
  CmdSaveProfile,  ///< "Save profile…": the shown profile to a profile file
  CmdLoadProfile,  ///< "Load profile…": a profile file into the shown profile
  CmdGetOK,        ///< (0) "Total Run Time", (1) "Charger V I", (2) "Data Log"
  TxtGet,          ///< (0) run time, (1) readings
  LabDownDisp,     ///< download progress
  LabTime,         ///< log time stamp
  FG1,             ///< the log table
  TxtRow,          ///< (0) "For", (1) "To": the record range
  TxtGetDesc,      ///< log description
  CmdGetSave,      ///< "Save"
  CmdGetOpen,      ///< "Open"
  CmdPrint,        ///< "Print"
  PBL,             ///< the panel under the log table: range, description, Save, Open
  PB,              ///< the grey frame around the chart
  PP,              ///< the chart surface inside PB
  ChkFast,         ///< "Fast exchanges": an exchange ends as soon as its reply is complete
};

/// How many controls the window has: one row of the control table each.
inline constexpr int kCtlCount = static_cast<int>(Ctl::ChkFast) + 1;

/// The property of a control that changed.
/// The log table reports a row appended and a reset to its header row as changes of their own,
/// so a face appends rows instead of comparing the whole table.
enum class Prop {
  Text,
  Entries,
  Index,
  Enabled,
  Visible,
  Fore,
  Back,
  Focus,
  Geometry,
  RowAdded,
  RowsReset,
  Checked,
};

/// One control of an array, or a single control at index 0.
struct CtlId {
  Ctl ctl;
  int index = 0;
  bool operator==(const CtlId&) const = default;
};

}  // namespace qlx
