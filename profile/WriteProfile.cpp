#include <string>

#include "link/Delay.h"
#include "link/FutComm.h"
#include "link/Requests.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "profile/ProfileEditor.h"
#include "profile/WriteFrames.h"

namespace qlx {

namespace {

constexpr const char* kFail = "Fail !";
constexpr const char* kDone = "OK !";
/// The charger needs a pause between the frames of a condition table.
constexpr double kRowPauseSeconds = 0.1;
constexpr int kRowAttempts = 3;

template <std::size_t N>
std::array<std::string, N> texts(const std::array<TextField, N>& fields) {
  std::array<std::string, N> texts;
  for (std::size_t i = 0; i < N; ++i) texts[i] = fields[i].text;
  return texts;
}

}  // namespace

/// One frame, sent once; a frame that could not be built is not sent and counts as refused.
bool ProfileEditor::acknowledged(const FrameBuild& build, std::string_view ack) {
  return build.ok() && link_.FutComm(build.frame) == ack;
}

void ProfileEditor::CmdOK0_Click() {
  const FrameBuild build = generalFrame(profileIndex(), c_.Cmb0NV.text(), texts(c_.Txt0));
  if (!acknowledged(build, kAckGeneral)) {
    q_.WriteMessage = kFail;
    return;
  }
  // The list shows the voltage just written; selecting it again is a no-op on the model.
  selectNominal(Val(c_.Cmb0NV.text()));
}

void ProfileEditor::CmdOK1_Click() {
  if (!acknowledged(protectFrame(profileIndex(), texts(c_.Txt1)), kAckProtect)) {
    q_.WriteMessage = kFail;
  }
}

void ProfileEditor::CmdOK2_Click() {
  writeStagesPage();
}

bool ProfileEditor::writeStagesPage() {
  if (c_.Cmb2Total.index < 0) {
    dialogs_.message(kFail);
    form_.setFocus({Ctl::Cmb2Total});
    return false;
  }
  const int n = static_cast<int>(Val(c_.Cmb2Total.text()));
  for (int s = 1; s <= n; ++s) {
    if (Val(c_.Txt2[2 * s - 2].text) == 0.0f) {
      dialogs_.message(kFail);
      form_.setFocus({Ctl::Txt2, 2 * s - 2});
      return false;
    }
  }
  // Recorded like pages 1 and 2, so that a refused stage table is never reported as written.
  if (!acknowledged(stagesFrame(profileIndex(), n, texts(c_.Txt2)), kAckStages)) {
    q_.WriteMessage = kFail;
  }
  return true;
}

void ProfileEditor::CmdOK3_Click() {
  form_.setEnabled({Ctl::CmdOKPage, 3}, false);
  if (!writeConditionRows(false)) q_.WriteMessage = kFail;
}

void ProfileEditor::CmdOK4_Click() {
  form_.setEnabled({Ctl::CmdOKPage, 4}, false);
  // Recorded like page 4, so that the write of all pages does not report a refused table as
  // written.
  if (!writeConditionRows(true)) q_.WriteMessage = kFail;
  form_.setEnabled({Ctl::CmdOKPage, 4}, true);
}

bool ProfileEditor::writeConditionRows(bool anyStage) {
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
        conditionFrame(table, profileIndex(), s, lead, row, !charger_.ModelCode.empty());
    if (!build.ok()) {
      // The rest of the table is not sent: a half-written table is what the charger has anyway
      // after a refusal, and the user learns which value is at fault.
      if (anyStage) dialogs_.message(build.error);
      return false;
    }
    bool acknowledged = false;
    for (int attempt = 0; attempt < kRowAttempts && !acknowledged; ++attempt) {
      Delay(link_.pump(), kRowPauseSeconds);
      acknowledged = link_.FutComm(build.frame) == ack;
    }
    // A stage that stays refused does not stop the others.
    if (!acknowledged) allAcknowledged = false;
  }
  return allAcknowledged;
}

void ProfileEditor::CmdOK_Click() {
  // The button is disabled for the whole write; only a direct call could arrive here twice.
  if (writingAll_) return;
  writingAll_ = true;
  form_.setEnabled({Ctl::CmdOK}, false);
  dialogs_.setBusy(true);
  q_.WriteMessage.clear();
  lastWriteSucceeded_ = writeAllPages();
  writingAll_ = false;
  // "OK" comes back as the check judges the fields now: the user may have edited them while
  // the exchanges waited.
  CheckProfile();
  dialogs_.setBusy(false);
}

bool ProfileEditor::writeAllPages() {
  auto failed = [this] {
    if (q_.WriteMessage.empty()) return false;
    dialogs_.message(q_.WriteMessage);
    return true;
  };
  // A charger with a known model fixes the nominal voltage, and its general settings with it.
  if (c_.Cmb0NV.enabled) CmdOK0_Click();
  if (failed()) return false;
  CmdOK1_Click();
  if (failed()) return false;
  // Entries refused by page 3 have shown their own message.
  if (!writeStagesPage() || failed()) return false;
  CmdOK3_Click();
  if (failed()) return false;

  // The any-stage conditions are not used by this editor: they go out cleared.
  for (int s = 0; s < static_cast<int>(c_.Cmb4SN.size()); ++s)
    form_.selectEntry({Ctl::Cmb4SN, s}, -1);
  for (int e = 0; e < static_cast<int>(c_.Cmb4Type.size()); ++e)
    form_.selectEntry({Ctl::Cmb4Type, e}, 0);
  CmdOK4_Click();
  dialogs_.message(q_.WriteMessage.empty() ? kDone : q_.WriteMessage);
  return q_.WriteMessage.empty();
}

}  // namespace qlx
