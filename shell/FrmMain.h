#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "link/FutComm.h"
#include "profile/ProfileStore.h"
#include "shell/ControlId.h"
#include "shell/ControlLookup.h"
#include "shell/WindowControls.h"

namespace qlx {

class Dialogs;
class EventPump;
class Calendar;
class Files;
class TextFiles;
class SerialLink;
class Printer;
class Surface;

/// The program's own version numbers, for the caption.
struct Version {
  int major = 0;
  int minor = 0;
  int revision = 0;
};

/// A rectangle in twips.
struct Twips {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

/// The main window as a headless model: its controls, the profile store, the window
/// quantities and the handlers. Every change of a control goes through one setter, which runs
/// the control's handler at once when the value really changed and then tells the observers.
class FrmMain {
 public:
  using Observer = std::function<void(CtlId, Prop)>;

  static constexpr int kFirstPort = 1;
  static constexpr int kLastPort = 32;

  FrmMain(SerialLink& serial, EventPump& pump, Dialogs& dialogs, Files& files, Version version);

  /// Adds an observer told of every change of a control property.
  void observe(Observer observer) { observers_.push_back(std::move(observer)); }
  /// The files that Save and Open of the log use; until set, every file operation fails.
  void setTextFiles(TextFiles& files) { textFiles_ = &files; }
  /// The calendar for log file names and time stamps; until set, the system's.
  void setCalendar(Calendar& calendar) { calendar_ = &calendar; }
  /// All controls, for reading.
  const Controls& controls() const { return c_; }

  // The one path for every change. Each runs the control's handler when the value changed.
  void SetText(CtlId id, std::string text);
  void SelectEntry(CtlId id, int index);
  void SetEntries(CtlId id, std::vector<std::string> entries);
  void AddEntry(CtlId id, std::string entry);
  void SetEnabled(CtlId id, bool enabled);
  void SetVisible(CtlId id, bool visible);
  void SetFore(CtlId id, Colour colour);
  void SetBack(CtlId id, Colour colour);
  /// Moves the focus to a control; false (and nothing happens) when it is hidden or disabled.
  bool SetFocus(CtlId id);
  /// The control that has the focus.
  CtlId focus() const { return focus_; }

  // The doors of the user's other actions, by control: each runs that control's handler, if it
  // has one. Typing is SetText and picking an entry is SelectEntry.
  void UserFocus(CtlId id);
  void UserKeyUp(CtlId id, int keyCode);
  void UserLeave(CtlId id);
  void UserPress(CtlId id);

  // Start-up, layout and close.
  void Form_Load();
  void Form_Resize(int outerWidthTwips, int outerHeightTwips);
  void Tab1_Click();
  void Form_Unload();

  // Connection.
  void CboPort_Click();
  std::string FutRating();

  // Profile editor.
  void CmbPN_Click();
  void Cmb0NV_Click();
  void Cmb2Total_Click();
  void Cmb3Type_Click(int i);
  void Cmb4Type_Click(int i);
  void Txt0_Change(int i);
  void Txt1_Change(int i);
  void Txt2_Change(int i);
  void Txt3_Change(int i);
  void Txt4_Change(int i);
  void CheckProfile();

  // Profile editor: entering and leaving fields, keys, and writing the profile.
  void Txt1_GotFocus(int i);
  void Txt2_GotFocus(int i);
  void Txt3_GotFocus(int i);
  void Txt1_KeyUp(int i, int keyCode);
  void Txt2_KeyUp(int i, int keyCode);
  void Txt3_KeyUp(int i, int keyCode);
  void Txt1_LostFocus(int i);
  void Txt2_LostFocus(int i);
  void Txt3_LostFocus(int i);
  void CmdOK_Click();
  void CmdOK0_Click();
  void CmdOK1_Click();
  void CmdOK2_Click();
  void CmdOK3_Click();
  void CmdOK4_Click();

  // Get Data page: run time, readings, log download, log table and files.
  void CmdGetOK_Click(int index);
  void DownloadLog();
  void FutCommLog_Old_Ver();
  void ComputeAmpHours();
  void TxtRow_LostFocus(int index);
  void TxtGetDesc_LostFocus();
  void TxtGetDesc_KeyUp(int keyCode);
  void CmdGetSave_Click();
  void CmdGetOpen_Click();

  // Get Data page: the chart and its printout.
  void LayoutChart();
  void DrawChart();
  void CmdPrint_Click();
  /// The surface the chart is drawn on; until one is given the chart is drawn nowhere.
  void setChartSurface(Surface& surface) { chartSurface_ = &surface; }
  /// The printer "Print" prints on; until one is given printing reports that there is none.
  void setPrinter(Printer& printer) { printer_ = &printer; }
  /// The place of FG1, LabTime, PBL or PB on the Get Data page, or of PP inside PB.
  Twips chartBox(Ctl ctl) const;

  // The charger link.
  std::string FutComm(std::string_view request) { return link_.FutComm(request); }
  void Delay(double seconds);

  /// Devices the port scan could not open for lack of permission.
  const std::vector<std::string>& refusedDevices() const { return refusedDevices_; }
  /// Tab1's rectangle and the Print button's left edge in the chart's millimetres.
  const Twips& tab1Geometry() const { return tab1_; }
  double cmdPrintLeftMm() const { return cmdPrintLeftMm_; }
  /// How often the Get Data page has been laid out.
  int chartLayouts() const { return chartLayouts_; }

  // Window quantities.
  std::string ModelCode;
  int RatedCurrent = 0;
  float VoltMargin = 0.0f;
  float CondVoltMin = 0.0f;
  float CondVoltMax = 0.0f;
  bool Loading = false;
  std::string WriteMessage;
  int TempMin = 0;
  int TempMax = 0;

  ProfileStore store;
  /// The cumulative amp-hours of each log table row (0 for the header row and the first record).
  std::vector<float> AmpHours;
  /// The older firmware's number of ten-minute records, kept between downloads.
  int M = 0;

 private:
  TextField* textField(CtlId id) { return FindTextField(c_, id); }
  ListBox* listBox(CtlId id) { return FindListBox(c_, id); }
  Label* label(CtlId id) { return FindLabel(c_, id); }
  Button* button(CtlId id) { return FindButton(c_, id); }
  void notify(CtlId id, Prop prop);
  void runTextHandler(CtlId id);
  void runListHandler(CtlId id);

  void ScanPorts();
  void DetectCharger();
  void LoadLanguageList();
  void EmptyProfileFields();
  void ReadProfiles();
  void SelectStoredTargets(int p);
  void ApplyCombiner(Ctl combiners, Ctl values, int i);
  // Profile editor: the text selection, and the steps of writing the profile.
  void SetSelection(CtlId id, int start, int length);
  bool WriteStagesPage();
  bool WriteConditionRows(bool anyStage);
  void WriteAllPages();
  bool writingAll_ = false;
  void LoadConditions(Ctl combiners, Ctl values, const std::array<std::string, 56>& stored);
  // Get Data page: the chart's surface, printer and boxes.
  struct ChartBoxes {
    Twips FG1{360, 1860, LogTable::kWidthTwips, 2415};
    Twips LabTime{360, 4380, 3675, 195};
    Twips PBL{360, 4740, 3675, 975};
    Twips PB{4260, 1860, 6195, 3975};
    Twips PP{120, 120, 5895, 3615};
  } chartBoxes_;
  Surface* chartSurface_ = nullptr;
  Printer* printer_ = nullptr;
  void PrepareLogGrid();
  // Get Data page: the end step of a download, and the log file sources.
  void EndDownload();
  bool ReadBlocks(int count, bool wrapped);
  TextFiles& textFiles();
  Calendar& calendar();
  TextFiles* textFiles_ = nullptr;
  Calendar* calendar_ = nullptr;
  int profileIndex() const { return c_.CmbPN.index; }

  SerialLink& serial_;
  EventPump& pump_;
  Dialogs& dialogs_;
  Files& files_;
  Version version_;
  ChargerLink link_;
  Controls c_;
  std::vector<Observer> observers_;
  CtlId focus_{Ctl::Caption, 0};
  std::vector<std::string> refusedDevices_;
  Twips tab1_{120, 540, 13695, 7815};
  double cmdPrintLeftMm_ = 0.0;
  int chartLayouts_ = 0;
};

}  // namespace qlx
