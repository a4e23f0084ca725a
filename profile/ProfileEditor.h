#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "form/ChargerIdentity.h"
#include "form/FieldText.h"
#include "form/Form.h"
#include "form/ProfileFields.h"
#include "form/ProfileStore.h"
#include "profile/ProfileFileFormat.h"
#include "profile/ProfileFindings.h"
#include "profile/ProfileWriter.h"

namespace qlx {

class Calendar;
class ChargerLink;
class Dialogs;
class ProfileFiles;
struct FrameBuild;

/// The profile page: the profile store and the fields that show one profile, entry and its
/// corrections, the stage and condition controls, the consistency check and writing.
class ProfileEditor {
 public:
  /// The quantities the editor keeps beside its fields.
  struct Quantities {
    float VoltMargin = 0.0f;
    float CondVoltMin = 0.0f;
    float CondVoltMax = 0.0f;
    /// True while a profile is put into the fields: their changes are not stored.
    bool Loading = false;
  };

  /// The editor reads the connected charger from `charger`, which the connection page owns.
  /// Without profile files it can neither save nor load one, nor keep the copy that every
  /// write needs, so it writes nothing.
  ProfileEditor(Form& form, ChargerLink& link, Dialogs& dialogs, const ChargerIdentity& charger,
                ProfileFiles* files, const Calendar& calendar);

  /// What loading a profile file did.
  struct LoadOutcome {
    bool loaded = false;
    /// Why nothing was loaded (empty when the user said No to another model's file).
    std::string refusal;
    /// Every value a limit changed, "Stage 1 charging voltage: 99 → 16 V", in the order
    /// they were entered.
    std::vector<std::string> corrections;
  };

  /// Reads both profiles from the charger again, for the check after a write; nothing when
  /// they could not be read whole.
  using ReadBack = ProfileWriter::ReadBack;

  // The window's doors into the editor.
  /// How the editor reads the charger back after a write: the profile request is the
  /// connection page's.
  void setReadBack(ReadBack readBack) { writer_.setReadBack(std::move(readBack)); }
  /// Controls of other pages that a write of all pages holds disabled besides the editor's.
  void holdDuringWrite(std::vector<CtlId> ids) { heldByOthers_ = std::move(ids); }
  /// Both profiles as read from a charger, or the initial contents at start-up.
  void replaceStore(ProfileStore store) {
    store_ = std::move(store);
    writer_.setLastRead(store_);
    clearHeldMarks();
  }
  void setLoading(bool loading) { q_.Loading = loading; }
  /// How the editor's messages, corrections and read-back differences name a field.
  void setFieldNaming(FieldNaming naming) { naming_ = naming; }
  FieldNaming fieldNaming() const { return naming_; }
  /// What identifying the charger says of the nominal voltage: the entry its model gives
  /// (selected when there is one, -1 selecting none), and whether the model fixes it, which
  /// locks the list.
  void takeNominal(std::optional<int> entry, bool fixed);
  /// Selects profile p (0 or 1) in the profile list, which puts it into the fields.
  void showProfile(int p) { form_.selectEntry({Ctl::CmbPN}, p); }
  /// Empties every field and puts every combiner and target list back to its first entry.
  void emptyProfileFields();

  // Lists.
  void CmbPN_Click();
  void Cmb0NV_Click();
  void Cmb2Total_Click();
  void Cmb3Type_Click(int i);
  void Cmb4Type_Click(int i);

  // Field changes keep the store in step.
  void Txt0_Change(int i);
  void Txt1_Change(int i);
  void Txt2_Change(int i);
  void Txt3_Change(int i);
  void Txt4_Change(int i);

  // Entering and leaving fields, and keys.
  void Txt1_GotFocus(int i);
  void Txt2_GotFocus(int i);
  void Txt3_GotFocus(int i);
  void Txt1_KeyUp(int i, int keyCode);
  void Txt2_KeyUp(int i, int keyCode);
  void Txt3_KeyUp(int i, int keyCode);
  void Txt1_LostFocus(int i);
  void Txt2_LostFocus(int i);
  void Txt3_LostFocus(int i);

  /// Colours wrong and conflicting entries and enables "OK" only for a consistent profile.
  void CheckProfile();
  /// What the consistency check finds in the fields now, without applying it.
  ProfileFindings findings() const;

  // Writing the profile.
  void CmdOK_Click();
  void CmdOK0_Click();
  void CmdOK1_Click();
  void CmdOK2_Click();
  void CmdOK3_Click();
  void CmdOK4_Click();

  // Profile files.
  /// "Save profile…": the shown profile to a file the user names.
  void saveProfileFile();
  /// "Load profile…": a file the user names into the shown profile, through the doors of
  /// typing; says what was corrected.
  void loadProfileFile();
  /// Profile p (0 or 1) as a profile file would hold it; the shown profile as its fields are.
  ProfileFile profileFile(int p) const;
  /// Enters a profile file's values into the shown profile as a user would type and choose
  /// them, so that every correction and the check apply. Refuses a file for another nominal
  /// voltage, and asks before taking one of another model.
  LoadOutcome enterProfileFile(const ProfileFile& file);

  /// The limits a field or list is held to now, for the connected charger and the shown
  /// profile: "12 to 16, one decimal".
  std::string limitsText(CtlId id) const;

  const ProfileStore& store() const { return store_; }
  const Quantities& quantities() const { return q_; }
  float VoltMargin() const { return q_.VoltMargin; }
  float CondVoltMin() const { return q_.CondVoltMin; }
  float CondVoltMax() const { return q_.CondVoltMax; }
  bool Loading() const { return q_.Loading; }
  /// "Fail !" after a page was not acknowledged, until the next write of all pages.
  const std::string& WriteMessage() const { return writer_.WriteMessage(); }
  /// True while "OK" writes all pages.
  bool writing() const { return writer_.writing(); }
  /// How the last write of all pages ended, or why it sent nothing.
  const WriteReport& lastWrite() const { return writer_.report(); }
  /// "Write the copy back": enters the copy at `path`, taken before an earlier write, into
  /// its profile as loading a profile file does, and writes it as "OK" does, without a copy
  /// of its own (the copy is the one written). Reports like any write; when it fails, the
  /// message says where the copy still is.
  void writeCopyBack(const std::string& path);
  /// Ends a write of all pages after the frame on the wire (ProfileWriter::stop).
  void stopWrite() { writer_.stop(); }

 private:
  void bindHandlers();
  /// The OK button of one group page, by its index.
  void clickPage(int page);
  int profileIndex() const { return form_.controls().CmbPN.index; }
  void loadConditions(Ctl combiners, Ctl values, const std::array<std::string, 56>& stored);
  void selectStoredTargets(int p);
  /// Selects the nominal-voltage entry of 12, 24 or 48 V; any other voltage selects nothing.
  void selectNominal(float volts);
  void applyCombiner(Ctl combiners, Ctl values, int i);
  void selectWholeText(CtlId id);
  /// Keeps the store in step with a field of a setting or a stage (not while loading).
  void storeFieldText(CtlId id);
  /// What the limits of a field of a stage (0-based; -1 for none) depend on now.
  LimitInputs limitInputs(int stage) const;
  /// Holds a field to a range, writing a limit as a whole number or with one decimal.
  void holdTo(CtlId id, const FieldRange& range, bool wholeLimits);
  /// Page 3; false when its entries are refused (the reason in why), true when it was sent.
  bool writeStagesPage(std::string* why);
  bool writeConditionRows(bool anyStage);
  /// Pages 1 (when general) to 5; false when one failed, the reason in the writer's report.
  bool writeAllPages(bool general);
  /// Why a write of the shown profile would send nothing; nothing when it may go out.
  std::optional<std::string> whyNothingGoesOut(const ProfileFindings& found) const;
  /// Writes all pages, the copy before the write at copyPath (the copy written back, with
  /// copyBack), reads the charger back and tells the outcome with the notes.
  void writeWithCopy(const std::string& copyPath, bool copyBack,
                     const std::vector<std::string>& notes);
  /// The one message of a write; a write that ended part-way offers its copy back.
  void tellWrite(const WriteReport& report);
  std::vector<CtlId> writeHeldControls() const;
  std::string profileName() const { return "Profile " + c_.CmbPN.text(); }
  /// The number of stages shown, 0 for none: the last transition's name depends on it.
  int shownStages() const;
  /// Tells the user about values of the shown profile that cannot be written back.
  void tellNotEncodable();
  bool acknowledged(const FrameBuild& build, std::string_view ack);
  /// Saves the shown profile as last read into the data folder; its path, or nothing and
  /// the reason in why.
  std::optional<std::string> saveCopyBeforeWrite(std::string& why);
  /// After a write's read-back: the written profile as the charger holds it goes into the
  /// store and the fields, as a profile read puts it there, and each control it holds
  /// otherwise than was sent stays red until it changes or a profile is read again.
  void showHeld(const ProfileStore& held, const std::vector<CtlId>& differing);
  /// True while a control is marked as held otherwise than was sent.
  bool heldOtherwise(CtlId id) const;
  /// Drops a control's mark once it changes, giving back the colour it had before it.
  void unmarkHeld(CtlId id);
  void clearHeldMarks();

  /// A control the charger held otherwise, and its colour before it was marked.
  struct HeldMark {
    CtlId id;
    Colour before;
  };

  Form& form_;
  const Controls& c_;
  ChargerLink& link_;
  Dialogs& dialogs_;
  const ChargerIdentity& charger_;
  ProfileFiles* files_;
  const Calendar& calendar_;
  ProfileStore store_ = ProfileStore::initial();
  Quantities q_;
  FieldNaming naming_ = FieldNaming::Window;
  std::vector<CtlId> heldByOthers_;
  std::vector<HeldMark> heldMarks_;
  ProfileWriter writer_;
};

}  // namespace qlx
