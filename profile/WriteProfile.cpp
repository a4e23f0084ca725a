#include <string>

#include "link/Requests.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "profile/WriteFrames.h"
#include "shell/FrmMain.h"

namespace qlx {

namespace {

constexpr const char* kFail = "Fail !";
constexpr const char* kDone = "OK !";
/// The charger needs a pause between the frames of a condition table.
constexpr double kRowPauseSeconds = 0.1;
constexpr int kRowAttempts = 3;

template <std::size_t N>
std::array<std::string, N> Texts(const std::array<TextField, N>& fields) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N; ++i) texts[i] = fields[i].text;
  return texts;
}

/// One frame, sent once; a frame that could not be built is not sent and counts as refused.
bool Acknowledged(FrmMain& window, const FrameBuild& build, std::string_view ack) {
  return build.ok() && window.FutComm(build.frame) == ack;
}

}  // namespace

void FrmMain::CmdOK0_Click() {
  const FrameBuild build = GeneralFrame(profileIndex(), c_.Cmb0NV.text(), Texts(c_.Txt0));
  if (!Acknowledged(*this, build, kAckGeneral)) {
    WriteMessage = kFail;
    return;
  }
  // The list shows the voltage just written; selecting it again is a no-op on the model.
  const float nominal = Val(c_.Cmb0NV.text());
  if (nominal == 12.0f) SelectEntry({Ctl::Cmb0NV}, 0);
  if (nominal == 24.0f) SelectEntry({Ctl::Cmb0NV}, 1);
  if (nominal == 48.0f) SelectEntry({Ctl::Cmb0NV}, 2);
}

void FrmMain::CmdOK1_Click() {
  if (!Acknowledged(*this, ProtectFrame(profileIndex(), Texts(c_.Txt1)), kAckProtect)) {
    WriteMessage = kFail;
  }
}

void FrmMain::CmdOK2_Click() {
  WriteStagesPage();
}

bool FrmMain::WriteStagesPage() {
  if (c_.Cmb2Total.index < 0) {
    dialogs_.message(kFail);
    SetFocus({Ctl::Cmb2Total});
    return false;
  }
  const int n = static_cast<int>(Val(c_.Cmb2Total.text()));
  for (int s = 1; s <= n; ++s) {
    if (Val(c_.Txt2[2 * s - 2].text) == 0.0f) {
      dialogs_.message(kFail);
      SetFocus({Ctl::Txt2, 2 * s - 2});
      return false;
    }
  }
  // Recorded like pages 1 and 2, so that a refused stage table is never reported as written.
  if (!Acknowledged(*this, StagesFrame(profileIndex(), n, Texts(c_.Txt2)), kAckStages)) {
    WriteMessage = kFail;
  }
  return true;
}

void FrmMain::CmdOK3_Click() {
  SetEnabled({Ctl::CmdOKPage, 3}, false);
  if (!WriteConditionRows(false)) WriteMessage = kFail;
}

void FrmMain::CmdOK4_Click() {
  SetEnabled({Ctl::CmdOKPage, 4}, false);
  // Recorded like page 4, so that the write of all pages does not report a refused table as
  // written.
  if (!WriteConditionRows(true)) WriteMessage = kFail;
  SetEnabled({Ctl::CmdOKPage, 4}, true);
}

bool FrmMain::WriteConditionRows(bool anyStage) {
  const ConditionTable table = anyStage ? ConditionTable::Any : ConditionTable::Next;
  const auto& combiners = anyStage ? c_.Cmb4Type : c_.Cmb3Type;
  const auto& values = anyStage ? c_.Txt4 : c_.Txt3;
  const std::string_view ack = anyStage ? kAckAny : kAckNext;
  const int n = static_cast<int>(Val(c_.Cmb2Total.text()));

  bool allAcknowledged = true;
  for (int s = 0; s < n; ++s) {
    ConditionRow row;
    for (int k = 0; k < 8; ++k) {
      row.combiners[k] = combiners[8 * s + k].index;
      row.values[k] = values[8 * s + k].text;
    }
    const ListBox& target = c_.Cmb4SN[s];
    const int lead = anyStage && target.index >= 0 ? static_cast<int>(Val(target.text())) - 1 : 0;
    const FrameBuild build =
        ConditionFrame(table, profileIndex(), s, lead, row, !ModelCode.empty());
    if (!build.ok()) {
      // The rest of the table is not sent: a half-written table is what the charger has anyway
      // after a refusal, and the user learns which value is at fault.
      if (anyStage) dialogs_.message(build.error);
      return false;
    }
    bool acknowledged = false;
    for (int attempt = 0; attempt < kRowAttempts && !acknowledged; ++attempt) {
      Delay(kRowPauseSeconds);
      acknowledged = FutComm(build.frame) == ack;
    }
    // A stage that stays refused does not stop the others.
    if (!acknowledged) allAcknowledged = false;
  }
  return allAcknowledged;
}

void FrmMain::CmdOK_Click() {
  // The button is disabled for the whole write; only a direct call could arrive here twice.
  if (writingAll_) return;
  writingAll_ = true;
  SetEnabled({Ctl::CmdOK}, false);
  dialogs_.setBusy(true);
  WriteMessage.clear();
  WriteAllPages();
  writingAll_ = false;
  // "OK" comes back as the check judges the fields now: the user may have edited them while
  // the exchanges waited.
  CheckProfile();
  dialogs_.setBusy(false);
}

void FrmMain::WriteAllPages() {
  auto failed = [this] {
    if (WriteMessage.empty()) return false;
    dialogs_.message(WriteMessage);
    return true;
  };
  // A charger with a known model fixes the nominal voltage, and its general settings with it.
  if (c_.Cmb0NV.enabled) CmdOK0_Click();
  if (failed()) return;
  CmdOK1_Click();
  if (failed()) return;
  // Entries refused by page 3 have shown their own message.
  if (!WriteStagesPage() || failed()) return;
  CmdOK3_Click();
  if (failed()) return;

  // The any-stage conditions are not used by this editor: they go out cleared.
  for (int s = 0; s < static_cast<int>(c_.Cmb4SN.size()); ++s) SelectEntry({Ctl::Cmb4SN, s}, -1);
  for (int e = 0; e < static_cast<int>(c_.Cmb4Type.size()); ++e) SelectEntry({Ctl::Cmb4Type, e}, 0);
  CmdOK4_Click();
  dialogs_.message(WriteMessage.empty() ? kDone : WriteMessage);
}

}  // namespace qlx
