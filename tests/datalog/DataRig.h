#pragma once

#include <string>
#include <vector>

#include "shell/FrmMain.h"
#include "tests/support/FakeSerialLink.h"
#include "tests/support/FixedCalendar.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryTextFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/VirtualPump.h"
#include "tests/support/WindowRig.h"

namespace qlx::test {

/// A charger's log as the tests script it: both firmware generations, from the reply layouts.
struct LogCharger {
  int count = 25;        ///< the status reply's N
  bool wrapped = false;  ///< the status reply's wrap flag
  bool oldFirmware = false;
  std::uint32_t runTimeMinutes = 125;
  int streamRecords = 13;      ///< records the older generation's stream carries
  std::size_t chunkBytes = 0;  ///< the stream in chunks of this size, 0.1 s apart (0: whole)
  /// Answers to the block request of these first places instead of the log ("" no answer).
  std::map<int, std::string> blockOverrides;
  /// How many times an override answers before the charger answers that block as it should
  /// (absent: every time).
  std::map<int, int> overrideTimes;

  /// The 24 digits of a record: number, then 13.50 + place/100 V, 2.30 A, 12.80 V, 12.75 V.
  static std::string Record(int number, int place);
  /// The running number of the record at a place: place + 1, or, in a ring written over
  /// once, 4320 more up to the latest place.
  int numberAt(int place) const;
  /// "85 L 88 k", the records of places first..last, checksum and end byte.
  std::string blockReply(int first, int last) const;
  /// The older generation's stream of the given number of records.
  static std::string oldStream(int records);

  Responder responder() const;
  /// The same charger answering the block request of place first with reply.
  LogCharger withBlock(int first, std::string reply, int times = -1) const {
    LogCharger changed = *this;
    changed.blockOverrides[first] = std::move(reply);
    if (times >= 0) changed.overrideTimes[first] = times;
    return changed;
  }
};

/// The frame's text with its checksum (the low byte of the sum after the start byte) and the
/// end byte appended.
std::string sealedFrame(const std::string& hexWithoutChecksum);

/// A current-generation charger whose status says count and wrapped.
inline LogCharger currentLog(int count, bool wrapped = false) {
  LogCharger charger;
  charger.count = count;
  charger.wrapped = wrapped;
  return charger;
}

/// An older-generation charger with this run time and stream.
inline LogCharger olderLog(std::uint32_t runTimeMinutes, int streamRecords = 13,
                           std::size_t chunkBytes = 0) {
  LogCharger charger;
  charger.oldFirmware = true;
  charger.runTimeMinutes = runTimeMinutes;
  charger.streamRecords = streamRecords;
  charger.chunkBytes = chunkBytes;
  return charger;
}

/// A fresh window on a scripted line, the virtual clock, scripted dialogs, files in memory
/// and a calendar that stands at 14:30:05 on 17 December 2026.
struct DataRig {
  /// A window whose downloads are merged into archive (none: nothing is archived).
  explicit DataRig(LogArchive* logArchive = nullptr) : archive(logArchive) {}
  /// Puts a charger on port 1 and selects it, as a connected window has.
  void connect(const LogCharger& charger) { connect(charger.responder()); }
  void connect(Responder responder) {
    serial.addPort(1, std::move(responder));
    serial.selectPort(1);
  }
  /// The request texts written so far.
  std::vector<std::string> requests() const;
  /// The table's rows as tab-separated lines, header first.
  std::vector<std::string> table() const;

  const Controls& c() const { return window.controls(); }

  FakePlatform fake;
  VirtualPump& pump = fake.pump;
  FakeSerialLink& serial = fake.serial;
  ScriptedDialogs& dialogs = fake.dialogs;
  MemoryFiles& files = fake.files;
  MemoryTextFiles& logs = fake.logFiles;
  FixedCalendar& calendar = fake.calendar;
  LogArchive* archive = nullptr;
  FrmMain window{platformWithArchive(), Version{1, 6, 0}};

 private:
  Platform platformWithArchive() {
    Platform platform = fake.platform();
    platform.archive = archive;
    return platform;
  }
};

}  // namespace qlx::test
