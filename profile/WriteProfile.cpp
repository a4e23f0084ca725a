#include <optional>
#include <string>
#include <vector>

#include "form/ControlTable.h"
#include "link/Delay.h"
#include "link/FutComm.h"
#include "link/Requests.h"
#include "link/Val.h"
#include "platform/Dialogs.h"
#include "profile/ProfileEditor.h"
#include "profile/ReadBack.h"
#include "profile/WriteFrames.h"

namespace qlx {

namespace {

constexpr const char* kFail = "Fail !";
constexpr const char* kWriteCopyBack = "Write the copy back";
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
    writer_.failed(build.ok() ? "general settings were not acknowledged." : build.error + ".");
    return;
  }
  writer_.acknowledged(1);
  // The list shows the voltage just written; selecting it again is a no-op on the model.
  selectNominal(Val(c_.Cmb0NV.text()));
}

void ProfileEditor::CmdOK1_Click() {
  const FrameBuild build = protectFrame(profileIndex(), texts(c_.Txt1));
  if (!acknowledged(build, kAckProtect)) {
    writer_.failed(build.ok() ? "protection conditions were not acknowledged." : build.error + ".");
  } else {
    writer_.acknowledged(2);
  }
}

void ProfileEditor::CmdOK2_Click() {
  std::string why;
  if (!writeStagesPage(&why)) {
    writer_.refused(why);
    dialogs_.warning(kFail);
  }
}

bool ProfileEditor::writeStagesPage(std::string* why) {
  // The window says the field in words; qlxctl adds the control.
  const auto control = [this](CtlId id) {
    return naming_ == FieldNaming::Script ? " (" + controlName(id) + ")" : std::string{};
  };
  if (c_.Cmb2Total.index < 0) {
    *why = "charge stages: no number of stages is selected" + control({Ctl::Cmb2Total}) + ".";
    form_.setFocus({Ctl::Cmb2Total});
    return false;
  }
  const int n = static_cast<int>(Val(c_.Cmb2Total.text()));
  for (int s = 1; s <= n; ++s) {
    if (Val(c_.Txt2[2 * s - 2].text) == 0.0f) {
      *why = "charge stages: stage " + std::to_string(s) + " has no voltage" +
             control({Ctl::Txt2, 2 * s - 2}) + ".";
      form_.setFocus({Ctl::Txt2, 2 * s - 2});
      return false;
    }
  }
  // Recorded like pages 1 and 2, so that a refused stage table is never reported as written.
  const FrameBuild build = stagesFrame(profileIndex(), n, texts(c_.Txt2));
  if (!acknowledged(build, kAckStages)) {
    writer_.failed(build.ok() ? "charge stages were not acknowledged." : build.error + ".");
  } else {
    writer_.acknowledged(3);
  }
  return true;
}

void ProfileEditor::CmdOK3_Click() {
  form_.setEnabled({Ctl::CmdOKPage, 3}, false);
  // A table stopped part-way is not refused: the stop is the write's outcome.
  if (!writeConditionRows(false)) {
    if (!writer_.stopRequested()) writer_.failed("stage conditions were not acknowledged.");
  } else {
    writer_.acknowledged(4);
  }
}

void ProfileEditor::CmdOK4_Click() {
  form_.setEnabled({Ctl::CmdOKPage, 4}, false);
  // Recorded like page 4, so that the write of all pages does not report a refused table as
  // written.
  if (!writeConditionRows(true)) {
    if (!writer_.stopRequested()) writer_.failed("any-stage conditions were not acknowledged.");
  } else {
    writer_.acknowledged(5);
  }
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
    // Stopped between two frames: the one on the wire has had its answer, no other goes out.
    if (writer_.stopRequested()) return false;
    ConditionRow row;
    for (int k = 0; k < kConditionKinds; ++k) {
      row.combiners[k] = combiners[kConditionKinds * s + k].index;
      row.values[k] = values[kConditionKinds * s + k].text;
    }
    const ListBox& target = c_.Cmb4SN[s];
    const int lead = anyStage && target.index >= 0 ? static_cast<int>(Val(target.text())) - 1 : 0;
    const FrameBuild build =
        conditionFrame(table, profileIndex(), s, lead, row, !charger_.ModelCode.empty());
    if (!build.ok()) {
      // The rest of the table is not sent: a half-written table is what the charger has anyway
      // after a refusal, and the user learns which value is at fault (in the one message of a
      // write of all pages, when it is one).
      if (anyStage && !writer_.writing()) dialogs_.warning(build.error);
      writer_.refused(build.error + ".");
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

std::optional<std::string> ProfileEditor::whyNothingGoesOut(const ProfileFindings& found) const {
  if (!found.writeRefused()) return std::nullopt;
  // What would be written is not the charger's profile or not the fields.
  std::string why = found.profilesIncomplete
                        ? "the profiles read from the charger are incomplete (Profile read "
                          "incomplete); choose the port again to read them again."
                        : "nothing was written:";
  for (const Finding& j : found.notEncodable()) why += "\n" + j.text;
  return why;
}

void ProfileEditor::CmdOK_Click() {
  // The button is disabled for the whole write; only a direct call could arrive here twice.
  if (writer_.writing()) return;
  if (const std::optional<std::string> why = whyNothingGoesOut(findings())) {
    dialogs_.warning(
        writer_.refuse(profileName(), std::string(kFail) + "\n" + profileName() + ": " + *why)
            .text);
    return;
  }
  // The charger's profile as it was comes first: without a copy to go back to, nothing goes
  // out.
  std::string why;
  const std::optional<std::string> copy = saveCopyBeforeWrite(why);
  if (!copy) {
    dialogs_.message(
        writer_
            .refuse(profileName(), std::string(kFail) + "\n" + profileName() +
                                       ": nothing was written: the copy of the profile as last "
                                       "read could not be saved (" +
                                       why + ").")
            .text);
    return;
  }
  writeWithCopy(*copy, false, {});
}

void ProfileEditor::writeWithCopy(const std::string& copyPath, bool copyBack,
                                  const std::vector<std::string>& notes) {
  writer_.begin(profileName(), copyPath, copyBack);
  for (const std::string& line : notes) writer_.note(line);
  // The marks of an earlier read-back say nothing of what the charger holds from now on.
  clearHeldMarks();
  form_.setEnabled({Ctl::CmdOK}, false);
  dialogs_.setBusy(true);
  // Nothing the user can reach may change what is being written, or start an exchange of its
  // own between the frames; each control comes back as it was.
  // Decided before the list is held disabled with the rest.
  const bool general = c_.Cmb0NV.enabled;
  const std::vector<CtlId> holds = writeHeldControls();
  form_.holdDisabled(holds);
  const bool written = writeAllPages(general) && !writer_.stopRequested();
  std::optional<ProfileStore> held;
  std::vector<CtlId> differing;
  if (written) {
    writer_.readBackAgrees([&](const ProfileStore& store) {
      held = store;
      return readBackDifferences(
          c_, store, {profileIndex(), general, !charger_.ModelCode.empty(), naming_}, &differing);
    });
  }
  form_.releaseHeld(holds);
  const WriteReport& report = writer_.finish();
  // The fields show what the charger holds now, not what was sent; "OK" comes back as the
  // check judges them.
  if (held) {
    showHeld(*held, differing);
  } else {
    CheckProfile();
  }
  dialogs_.setBusy(false);
  tellWrite(report);
}

void ProfileEditor::tellWrite(const WriteReport& report) {
  if (report.succeeded) {
    dialogs_.message(report.text);
    return;
  }
  if (!report.partWay || files_ == nullptr) {
    dialogs_.warning(report.text);
    return;
  }
  // The charger may hold part of what was sent: the copy taken before is the way back, and
  // it stays on offer while writing it back ends part-way too.
  const std::string copy = report.copyPath;
  if (dialogs_.offer(report.text, kWriteCopyBack)) writeCopyBack(copy);
}

std::vector<CtlId> ProfileEditor::writeHeldControls() const {
  std::vector<CtlId> ids{
      {Ctl::CmbPN}, {Ctl::Cmb0NV}, {Ctl::Cmb2Total}, {Ctl::CmdSaveProfile}, {Ctl::CmdLoadProfile}};
  for (int i = 1; i < static_cast<int>(c_.Txt0.size()); ++i) ids.push_back({Ctl::Txt0, i});
  for (int i = 0; i < static_cast<int>(c_.Txt1.size()); ++i) ids.push_back({Ctl::Txt1, i});
  for (int i = 0; i < static_cast<int>(c_.Txt2.size()); ++i) ids.push_back({Ctl::Txt2, i});
  for (int e = 0; e < static_cast<int>(c_.Txt3.size()); ++e) {
    for (Ctl ctl : {Ctl::Txt3, Ctl::Cmb3Type, Ctl::Txt4, Ctl::Cmb4Type}) ids.push_back({ctl, e});
  }
  for (int s = 0; s < static_cast<int>(c_.Cmb4SN.size()); ++s) ids.push_back({Ctl::Cmb4SN, s});
  ids.insert(ids.end(), heldByOthers_.begin(), heldByOthers_.end());
  return ids;
}

bool ProfileEditor::writeAllPages(bool general) {
  // A stop ends the write between two pages, as a refusal does.
  const auto failed = [this] { return writer_.pageFailed() || writer_.stopRequested(); };
  // A charger with a known model fixes the nominal voltage, and its general settings with it.
  if (general) CmdOK0_Click();
  if (failed()) return false;
  CmdOK1_Click();
  if (failed()) return false;
  std::string refused;
  if (!writeStagesPage(&refused)) {
    writer_.refused(refused);
    return false;
  }
  if (failed()) return false;
  CmdOK3_Click();
  if (failed()) return false;

  // The any-stage conditions are not used by this editor: they go out cleared.
  for (int s = 0; s < static_cast<int>(c_.Cmb4SN.size()); ++s)
    form_.selectEntry({Ctl::Cmb4SN, s}, -1);
  for (int e = 0; e < static_cast<int>(c_.Cmb4Type.size()); ++e)
    form_.selectEntry({Ctl::Cmb4Type, e}, 0);
  CmdOK4_Click();
  return !failed();
}

}  // namespace qlx
