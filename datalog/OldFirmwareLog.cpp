#include "datalog/GetDataPage.h"
#include "datalog/GetDataReplies.h"
#include "datalog/LogBlocks.h"
#include "datalog/OldLogStream.h"
#include "link/Delay.h"
#include "link/FutComm.h"
#include "link/HexText.h"
#include "link/Requests.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/SerialLink.h"

namespace qlx {

namespace {

constexpr double kPollSeconds = 0.2;
constexpr int kIdleLimitPolls = 5;  // six empty polls in a row end the stream
constexpr double kSettleSeconds = 0.1;
// A line that never falls quiet (noise, a flood) must not hold the download for ever. The
// stream may take twice as long as its records need at 9600 baud, plus a grace period.
constexpr double kBytesPerSecond = 960.0;
constexpr double kStreamGraceSeconds = 10.0;
constexpr int kStreamHeadBytes = 15;

}  // namespace

void GetDataPage::FutCommLog_Old_Ver() {
  form_.setText({Ctl::LabDownDisp}, "");
  form_.setVisible({Ctl::LabDownDisp}, true);

  const std::string runTime = answerTo(kRunTimeRequest);
  if (const auto minutes = decodeRunTime(runTime)) m_ = static_cast<int>(*minutes % 65536 / 10);
  if (m_ == 0) return;

  Delay(link_.pump(), kSettleSeconds);
  DrawChart();  // the table holds only its header, so this clears the chart
  form_.setVisible({Ctl::CmdPrint}, false);

  link_.serial().clearReceive();
  link_.serial().clearSend();
  const auto fail = [this] { form_.setVisible({Ctl::LabDownDisp}, false); };
  if (!link_.serial().isOpen()) {
    const OpenResult opened = link_.serial().open();
    if (!opened.ok()) {
      dialogs_.warning(opened.reason.empty() ? "Invalid port number" : opened.reason);
      return fail();
    }
  }
  const auto request = ChargerLink::requestBytes(kOldLogRequest);
  form_.resetLog();
  if (!request || !link_.serial().write(*request)) return fail();

  const double deadline =
      link_.pump().now() + kStreamGraceSeconds +
      2.0 * (kStreamHeadBytes + static_cast<int>(kLogRecordBytes) * (m_ + 1)) / kBytesPerSecond;
  OldLogStream stream(m_);
  int idle = 0;
  for (;;) {
    Delay(link_.pump(), kPollSeconds);
    if (stopRequested_) break;
    if (link_.serial().waitingBytes() == 0) {
      if (++idle > kIdleLimitPolls) break;
      continue;
    }
    idle = 0;
    std::vector<std::string> rows;
    const bool isLog = stream.add(toHexText(link_.serial().readAll()), rows);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      form_.addLogRow(rows[k]);
      form_.setText({Ctl::LabDownDisp},
                    progressText(stream.rows() - static_cast<int>(rows.size() - 1 - k), m_));
    }
    if (!isLog) return fail();
    if (link_.pump().now() >= deadline || stopRequested_) break;
  }
  // A stream that stopped early keeps its rows; their times count back from the last place
  // the charger holds.
  if (stream.rows() < m_) {
    missedPlaces_ = m_ - stream.rows();
    form_.setText({Ctl::LabDownDisp}, cutShortText(stream.rows(), m_));
  }
  endDownload();
}

}  // namespace qlx
