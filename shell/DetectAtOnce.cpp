#include <optional>
#include <vector>

#include "link/Delay.h"
#include "link/Frame.h"
#include "link/HexText.h"
#include "link/ReplyWatch.h"
#include "link/Requests.h"
#include "platform/EventPump.h"
#include "platform/PortMap.h"
#include "platform/PortProbe.h"
#include "shell/DetectionChoice.h"
#include "shell/FrmMain.h"

namespace qlx {

// Every listed port gets the run-time request at the same moment, and each reply ends by the
// exchange's own rule, so detection costs about one exchange however many ports are silent.
// The outcome is the one asking in turn gives: the first port in list order that identifies.
void FrmMain::detectAtOnce() {
  const Controls& c = form_.controls();
  std::vector<int> ports;
  for (const std::string& text : c.CboPort.entries) {
    ports.push_back(PortMap::portNumber(text).value_or(0));
  }
  const std::vector<std::uint8_t> request = *ChargerLink::requestBytes(kRunTimeRequest);
  EventPump& pump = link_.pump();

  const std::vector<OpenResult> opened = probe_->open(ports);
  std::vector<PortAnswer> answers(ports.size(), PortAnswer::NoCharger);
  std::vector<std::optional<ReplyWatch>> watches(ports.size());
  const double started = pump.now();
  for (std::size_t i = 0; i < ports.size(); ++i) {
    if (i < opened.size() && opened[i].ok() && probe_->write(ports[i], request)) {
      watches[i].emplace(request, link_.fastExchanges(), started, serial_.kindOf(ports[i]));
      answers[i] = PortAnswer::Waiting;
    }
  }

  // The first poll comes directly after the writes, as in an exchange.
  DetectionChoice choice;
  for (;;) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
      if (answers[i] != PortAnswer::Waiting) continue;
      const int port = ports[i];
      const ReplyWatch::TakeBytes take = [this, port] { return probe_->readAll(port); };
      if (!watches[i]->poll(probe_->waitingBytes(port), take, pump.now())) continue;
      const bool identifies = isRunTimeReply(toHexText(watches[i]->finish(take)));
      answers[i] = identifies ? PortAnswer::Charger : PortAnswer::NoCharger;
      probe_->close(port);
    }
    choice = chooseDetected(answers);
    if (choice.settled) break;
    Delay(pump, ChargerLink::kPollIntervalSeconds);
  }
  // Later ports may still be answering; none of them can change the choice.
  probe_->closeAll();
  if (!choice.entry) return;
  detected_ = true;
  form_.selectEntry({Ctl::CboPort}, static_cast<int>(*choice.entry));
}

}  // namespace qlx
