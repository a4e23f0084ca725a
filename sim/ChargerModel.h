#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/Frames.h"
#include "sim/LogRing.h"
#include "sim/ModelTable.h"
#include "sim/Profile.h"

namespace qlx::sim {

/// How the simulated charger is built.
struct ModelConfig {
  std::optional<std::uint16_t> modelCode = 6801;  ///< nothing: the model request goes unanswered
  int records = 144;         ///< log records at start (with wrap: the place of the latest one)
  bool wrap = false;         ///< the ring has been filled and written over
  bool oldFirmware = false;  ///< older generation: no log status, whole log on 0x56
};

/// The charger without its line: stored profiles, run time, live readings and the log ring.
/// Requests go in as whole frames, replies come out as bytes.
class ChargerModel {
 public:
  /// A charger with the factory profiles for its model and a log of config.records records.
  explicit ChargerModel(const ModelConfig& config);

  /// The reply to one complete request frame; empty when the charger does not answer it.
  Bytes reply(const Bytes& request);

  /// Lets time pass: the run time grows by a minute per minute, and every ten minutes of run
  /// time a log record is written.
  void advanceSeconds(double seconds);

  /// Total run time in minutes.
  std::uint32_t runTimeMinutes() const { return runTimeMinutes_; }
  /// Sets the run time (restoring a saved charger).
  void setRunTimeMinutes(std::uint32_t minutes) { runTimeMinutes_ = minutes; }
  /// The two stored profiles.
  const std::array<Profile, 2>& profiles() const { return profiles_; }
  /// Replaces the stored profiles (restoring a saved charger).
  void setProfiles(const std::array<Profile, 2>& profiles) { profiles_ = profiles; }
  /// The log ring.
  const LogRing& log() const { return log_; }
  /// The log ring, for restoring a saved charger.
  LogRing& mutableLog() { return log_; }
  /// Counts accepted writes, so a caller can tell when the profiles changed.
  std::uint64_t writeCount() const { return writeCount_; }
  /// The present readings as the 0x58 reply carries them (hundredths).
  std::array<std::int16_t, 8> readings() const;
  /// The rating the model code gives.
  const ModelRating& rating() const { return rating_; }

 private:
  Bytes readReply(std::uint8_t command) const;
  Bytes blockReply(const Bytes& request) const;
  void writeRecord();

  ModelConfig config_;
  ModelRating rating_;
  std::array<Profile, 2> profiles_;
  LogRing log_;
  std::uint32_t runTimeMinutes_ = 0;
  double pendingSeconds_ = 0;
  std::uint64_t writeCount_ = 0;
};

}  // namespace qlx::sim
