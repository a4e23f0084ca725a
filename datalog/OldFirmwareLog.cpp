#include "datalog/GetDataReplies.h"
#include "datalog/LogBlocks.h"
#include "datalog/OldLogStream.h"
#include "link/HexText.h"
#include "link/Requests.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/SerialLink.h"
#include "shell/FrmMain.h"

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
constexpr int kRecordBytes = 12;

}  // namespace

void FrmMain::FutCommLog_Old_Ver() {
  SetText({Ctl::LabDownDisp}, "");
  SetVisible({Ctl::LabDownDisp}, true);

  const std::string runTime = FutComm(kRunTimeRequest);
  if (const auto minutes = DecodeRunTime(runTime)) M = static_cast<int>(*minutes % 65536 / 10);
  if (M == 0) return;

  Delay(kSettleSeconds);
  DrawChart();  // the table holds only its header, so this clears the chart
  SetVisible({Ctl::CmdPrint}, false);

  serial_.clearReceive();
  serial_.clearSend();
  const auto fail = [this] { SetVisible({Ctl::LabDownDisp}, false); };
  if (!serial_.isOpen()) {
    const OpenResult opened = serial_.open();
    if (!opened.ok()) {
      dialogs_.message(opened.reason.empty() ? "Invalid port number" : opened.reason);
      return fail();
    }
  }
  const auto request = ChargerLink::RequestBytes(kOldLogRequest);
  c_.FG1.ResetToHeader();
  notify({Ctl::FG1}, Prop::Entries);
  if (!request || !serial_.write(*request)) return fail();

  const double deadline = pump_.now() + kStreamGraceSeconds +
                          2.0 * (kStreamHeadBytes + kRecordBytes * (M + 1)) / kBytesPerSecond;
  OldLogStream stream(M);
  int idle = 0;
  for (;;) {
    Delay(kPollSeconds);
    if (serial_.waitingBytes() == 0) {
      if (++idle > kIdleLimitPolls) break;
      continue;
    }
    idle = 0;
    std::vector<std::string> rows;
    const bool isLog = stream.add(ToHexText(serial_.readAll()), rows);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      c_.FG1.AddRow(rows[k]);
      notify({Ctl::FG1}, Prop::Entries);
      SetText({Ctl::LabDownDisp},
              ProgressText(stream.rows() - static_cast<int>(rows.size() - 1 - k), M));
    }
    if (!isLog) return fail();
    if (pump_.now() >= deadline) break;
  }
  EndDownload();
}

}  // namespace qlx
