#include "datalog/GetDataPage.h"

#include "datalog/AmpHours.h"
#include "datalog/GetDataReplies.h"
#include "link/FutComm.h"
#include "link/Requests.h"
#include "platform/Dialogs.h"

namespace qlx {

namespace {

constexpr const char* kDataLogCaption = "Data Log";
constexpr const char* kStopCaption = "Stop";

}  // namespace

GetDataPage::GetDataPage(Form& form, ChargerLink& link, Dialogs& dialogs, Devices devices,
                         const Twips& tab1)
    : form_(form),
      c_(form.controls()),
      link_(link),
      dialogs_(dialogs),
      devices_(devices),
      tab1_(tab1) {
  form_.setText({Ctl::CmdGetOK, 0}, "Total Run Time");
  form_.setText({Ctl::CmdGetOK, 1}, "Charger V I");
  form_.setText({Ctl::CmdGetOK, 2}, kDataLogCaption);
  form_.setVisible({Ctl::LabDownDisp}, false);
  form_.setText({Ctl::LabTime}, std::string(kTimeCaption));
  form_.setText({Ctl::CmdGetSave}, "Save");
  form_.setEnabled({Ctl::CmdGetSave}, false);
  form_.setText({Ctl::CmdGetOpen}, "Open");
  form_.setText({Ctl::CmdPrint}, "Print");
  form_.setText({Ctl::ChkFast}, "Fast exchanges");
  form_.setVisible({Ctl::CmdPrint}, false);
  bindHandlers();
}

// The page's rows of the control table's handlers.
void GetDataPage::bindHandlers() {
  form_.bind(Ctl::CmdGetOK, {.click = [this](int i) { CmdGetOK_Click(i); }});
  form_.bind(Ctl::ChkFast, {.change = [this](int) { fastExchangesChanged(); }});
  form_.bind(Ctl::TxtRow, {.lostFocus = [this](int i) { TxtRow_LostFocus(i); }});
  form_.bind(Ctl::TxtGetDesc, {.keyUp = [this](int, int key) { TxtGetDesc_KeyUp(key); },
                               .lostFocus = [this](int) { TxtGetDesc_LostFocus(); }});
  form_.bind(Ctl::CmdGetSave, {.click = [this](int) { CmdGetSave_Click(); }});
  form_.bind(Ctl::CmdGetOpen, {.click = [this](int) { CmdGetOpen_Click(); }});
  form_.bind(Ctl::CmdPrint, {.click = [this](int) { CmdPrint_Click(); }});
}

void GetDataPage::exchangeEnded(bool answered) {
  if (answered) return;
  for (int i = 0; i < 2; ++i) {
    if (c_.TxtGet[i].text.empty()) continue;
    unanswered_[static_cast<std::size_t>(i)] = true;
    form_.setText({Ctl::TxtGet, i}, std::string{});
  }
}

std::string GetDataPage::answerTo(std::string_view request) {
  // Only the reply of the request's own kind counts: another request's frame of the same
  // size would show its bytes as values.
  Answer answer = link_.ask(request);
  return answer.counts() ? std::move(answer.text) : std::string{};
}

void GetDataPage::CmdGetOK_Click(int index) {
  if (index < 0 || index > 2) return;
  // While a download runs its button reads "Stop".
  if (index == 2 && downloading_) return stopDownload();
  form_.setEnabled({Ctl::CmdGetOK, index}, false);
  dialogs_.setBusy(true);

  if (index == 0) {
    // A reply too short for its four data bytes is as good as none: the field is emptied
    // rather than left showing an earlier charger's run time.
    const auto minutes = decodeRunTime(answerTo(kRunTimeRequest));
    unanswered_[0] = !minutes.has_value();
    runTimeMinutes_ = minutes;
    form_.setText({Ctl::TxtGet, 0}, minutes ? runTimeText(*minutes) : std::string{});
    // An empty field that stays empty is no change of its text, but it now means "no answer".
    form_.notify({Ctl::TxtGet, 0}, Prop::Text);
  } else if (index == 1) {
    const auto readings = decodeReadings(answerTo(kReadingsRequest));
    unanswered_[1] = !readings.has_value();
    readings_ = readings;
    form_.setText({Ctl::TxtGet, 1}, readings ? readingsText(*readings) : std::string{});
    form_.notify({Ctl::TxtGet, 1}, Prop::Text);
  } else {
    form_.setText({Ctl::TxtRow, 0}, "");
    form_.setText({Ctl::TxtRow, 1}, "");
    const auto lockOwnButtons = [this](bool enabled) {
      for (int i = 0; i < 3; ++i) form_.setEnabled({Ctl::CmdGetOK, i}, enabled);
    };
    form_.holdDisabled(heldByOthers_);
    lockOwnButtons(false);
    downloading_ = true;
    stopRequested_ = false;
    form_.setText({Ctl::CmdGetOK, 2}, kStopCaption);
    form_.setEnabled({Ctl::CmdGetOK, 2}, true);
    DownloadLog();
    downloading_ = false;
    form_.setText({Ctl::CmdGetOK, 2}, kDataLogCaption);
    // Every way out of the download comes back here, so the port list and the buttons can
    // never stay locked after a failed download.
    form_.releaseHeld(heldByOthers_);
    lockOwnButtons(true);
  }

  form_.setEnabled({Ctl::CmdGetOK, index}, true);
  form_.setFocus({Ctl::CmdGetOK, index});
  dialogs_.setBusy(false);
}

// Every exchange of the window, not only the page's own, ends as the setting says.
void GetDataPage::fastExchangesChanged() {
  link_.setFastExchanges(c_.ChkFast.checked);
}

void GetDataPage::stopDownload() {
  if (downloading_) stopRequested_ = true;
}

void GetDataPage::ComputeAmpHours() {
  ampHours_ = cumulativeAmpHours(c_.FG1);
}

}  // namespace qlx
