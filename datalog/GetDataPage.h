#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datalog/LogArchiving.h"
#include "form/ChargerIdentity.h"
#include "form/Form.h"
#include "form/Twips.h"

namespace qlx {

/// The log time stamp's caption before any log.
inline constexpr std::string_view kTimeCaption = "Time :";

class Calendar;
class ChargerLink;
class Dialogs;
class LogArchive;
class Printer;
class Surface;
class TextFiles;

/// The Get Data page: run time and readings, the log download, the log table with its
/// amp-hours, CSV files, the chart and its printout.
class GetDataPage {
 public:
  /// What the page draws, prints and files on.
  struct Devices {
    TextFiles& textFiles;
    Calendar& calendar;
    Surface* chartSurface = nullptr;
    Printer* printer = nullptr;
    /// Where every download is merged; without one nothing is archived and every download
    /// reads the whole ring.
    LogArchive* archive = nullptr;
    /// The connected charger, which the archive knows by its model on the selected port.
    const ChargerIdentity* charger = nullptr;
  };

  /// What the last download did with the archive.
  struct ArchiveReport {
    bool archived = false;     ///< it was merged
    bool incremental = false;  ///< only the records after the archived ones were read
    long long added = 0;       ///< records new to the archive
    std::string charger;       ///< the name the archive knows the charger by
    std::string fallback;      ///< why the whole ring was read where the archive knew the charger
    std::string failure;       ///< why it could not be archived
    std::string notice;        ///< what opening the archive said, such as a damaged file set aside
  };

  /// `tab1` is the outer tab's place, which the window owns; the chart boxes follow it.
  GetDataPage(Form& form, ChargerLink& link, Dialogs& dialogs, Devices devices, const Twips& tab1);

  /// Controls of other pages that a download holds disabled (Form::holdDisabled); the
  /// window names them.
  void holdDuringDownload(std::vector<CtlId> ids) { heldByOthers_ = std::move(ids); }

  void CmdGetOK_Click(int index);
  void DownloadLog();
  void FutCommLog_Old_Ver();
  void ComputeAmpHours();
  void TxtRow_LostFocus(int index);
  void TxtGetDesc_LostFocus();
  void TxtGetDesc_KeyUp(int keyCode);
  void CmdGetSave_Click();
  void CmdGetOpen_Click();
  /// Ends a running download after the exchange under way, as a download that stopped early
  /// ends: the rows so far stay. The "Stop" that "Data Log" becomes during a download.
  void stopDownload();
  /// True while the log is being downloaded.
  bool downloading() const { return downloading_; }
  /// Opens a saved log as "Open" does once its dialog has named the file.
  void openLog(const std::string& path);

  void LayoutChart();
  void DrawChart();
  void CmdPrint_Click();
  /// Where a printout goes: the printer, or a file such as a PDF.
  enum class PrintTarget { Printer, File };
  /// Prints the page "Print" prints on this printer, and says where it went.
  void printOn(Printer& printer, PrintTarget target);
  /// The name "Save" proposes now, with the extension given instead of ".csv".
  std::string proposedName(const std::string& extension) const;
  /// Keeps the Print button 20 mm from the chart surface's right edge.
  void placePrintButton();

  /// The place of FG1, LabTime, PBL or PB on the page, or of PP inside PB.
  Twips chartBox(Ctl ctl) const;
  /// True for the controls the page lays out: FG1, LabTime, PBL, PB and PP.
  bool hasChartBox(Ctl ctl) const { return boxOf(ctl) != nullptr; }
  /// The Print button's left edge in the chart's millimetres.
  double cmdPrintLeftMm() const { return cmdPrintLeftMm_; }
  /// How often the page has been laid out.
  int chartLayouts() const { return chartLayouts_; }
  /// The cumulative amp-hours of each log table row (0 for the header row and the first
  /// record).
  const std::vector<float>& ampHours() const { return ampHours_; }
  /// Told after every exchange: once the charger stops answering, the run time and readings
  /// shown are no longer its present ones, and their fields say "no answer" instead.
  void exchangeEnded(bool answered);
  /// True when the last press of "Total Run Time" (0) or "Charger V I" (1) got no answer, so
  /// its empty field means "no answer" rather than "not asked yet".
  bool unanswered(int index) const {
    return index >= 0 && index < 2 && unanswered_[static_cast<std::size_t>(index)];
  }
  /// The older firmware's number of ten-minute records, kept between downloads.
  int M() const { return m_; }
  /// How many records the last download expected and how many of them it kept; equal for a
  /// complete download.
  int missedRecords() const { return missedPlaces_; }
  /// Makes the downloads read the whole ring even where the archive could give the older
  /// records ("Whole log"); they are merged all the same.
  void setWholeLog(bool whole) { wholeLog_ = whole; }
  bool wholeLog() const { return wholeLog_; }
  /// What the last download did with the archive.
  const ArchiveReport& archiveReport() const { return archiveReport_; }
  /// The archive downloads are merged into, or null.
  LogArchive* archive() const { return devices_.archive; }
  /// Shows archived records (a period of a charger's history) as "Open" shows a file: the
  /// table, the time stamp of the last record, the description, the chart; Save and Print
  /// then work on them.
  void showArchived(const std::vector<ArchivedRecord>& records, const std::string& description);
  /// Why the last download ended early, naming the block ("block 12: the charger answered
  /// for another block"); empty when it read every place or was stopped.
  const std::string& downloadProblem() const { return downloadProblem_; }
  /// The run time in minutes of the last "Total Run Time" answered; nothing before or after
  /// one unanswered.
  std::optional<std::uint32_t> runTimeMinutes() const { return runTimeMinutes_; }
  /// The eight readings (volts and amperes, in hundredths as the charger sends them) of the
  /// last "Charger V I" answered: charger V, charger A, bat1 V, bat2 V, -, bat1 A, bat2 A, -.
  const std::optional<std::array<float, 8>>& readings() const { return readings_; }

 private:
  void bindHandlers();
  void fastExchangesChanged();
  const Twips* boxOf(Ctl ctl) const;
  /// Reads the blocks of plan into the table after rowsBefore rows; false when it ended early.
  /// A wrapped read whose first place's running number is not known (`firstNumber`) learns it
  /// from its first blocks (firstBlocks).
  bool readBlocks(const std::vector<LogBlock>& plan, bool wrapped, int rowsBefore,
                  std::optional<int> firstNumber = std::nullopt);
  /// The start of a wrapped read: the records of its first blocks that agree on the numbers
  /// every later record must carry, and those numbers.
  struct FirstBlocks {
    std::vector<std::string> records;  ///< the records to keep, of the first `blocks` blocks
    std::size_t blocks = 0;
    int failedBlock = 0;  ///< the block (from 1) the read ends at; 0 when it goes on
    std::string problem;  ///< why it ends there
  };
  FirstBlocks firstBlocks(const std::vector<LogBlock>& plan, RecordNumbering& numbering);
  /// The records of one block, the index-th place of its reading on, asked twice when the
  /// first answer cannot be used; nothing and why when neither can.
  std::optional<std::vector<std::string>> askBlock(const LogBlock& block, int index,
                                                   const RecordNumbering& numbering,
                                                   std::string& problem);
  /// Reads the ring for this status: the new blocks after a check when the archive knows the
  /// charger and its log, else the whole ring. False when it ended early.
  bool readLog(const LogStatus& status);
  /// Merges what the download received, complete or not.
  void archiveDownload(const LogStatus& status, bool older);
  std::string archivePort() const;
  /// The reply to a read request when it counts (link's Answer), else the empty text.
  std::string answerTo(std::string_view request);
  void endDownload();
  /// The end step of a download and of Open: Save, the amp-hours, the chart, the range.
  void showLog();

  struct ChartBoxes {
    Twips FG1{360, 1860, LogTable::kWidthTwips, 2415};
    Twips LabTime{360, 4380, 3675, 195};
    Twips PBL{360, 4740, 3675, 975};
    Twips PB{4260, 1860, 6195, 3975};
    Twips PP{120, 120, 5895, 3615};
  };

  Form& form_;
  const Controls& c_;
  ChargerLink& link_;
  Dialogs& dialogs_;
  Devices devices_;
  const Twips& tab1_;
  ChartBoxes chartBoxes_;
  std::vector<float> ampHours_;
  int m_ = 0;
  std::array<bool, 2> unanswered_{};
  std::optional<std::uint32_t> runTimeMinutes_;
  std::optional<std::array<float, 8>> readings_;
  /// Places of the ring a download ended before, counted after the last row it kept.
  int missedPlaces_ = 0;
  /// Why the last download ended before its last place ("block 12: …"); empty when it did not.
  std::string downloadProblem_;
  bool downloading_ = false;
  bool wholeLog_ = false;
  /// The records the blocks of the download brought, in table order (24 digits each).
  std::vector<std::string> receivedRecords_;
  /// The archive's tip of this charger when the download began, and the plan it followed.
  std::optional<ArchiveTip> tip_;
  std::optional<IncrementalPlan> incremental_;
  ArchiveReport archiveReport_;
  std::vector<CtlId> heldByOthers_;
  bool stopRequested_ = false;
  double cmdPrintLeftMm_ = 0.0;
  int chartLayouts_ = 0;
};

}  // namespace qlx
