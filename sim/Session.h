#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/ChargerModel.h"
#include "sim/Faults.h"
#include "sim/RequestFramer.h"

namespace qlx::sim {

/// The conversation on the line, without the line: received bytes in, bursts to send out.
/// Times are seconds on a monotonic clock chosen by the caller.
class Session {
 public:
  /// Quiet time after which an unfinished request is given up.
  static constexpr double kStaleRequestSeconds = 0.1;

  /// A session over a charger with the given failure modes; turnaroundMs is the charger's
  /// thinking time before each reply; holdTime stops its clock.
  Session(ChargerModel& model, Faults& faults, double turnaroundMs, bool holdTime);

  /// Feeds bytes received at time now; returns what goes back, in order.
  std::vector<Burst> onReceived(const std::uint8_t* data, std::size_t size, double now);
  /// Lets the charger's clock run up to now.
  void tick(double now);
  /// Output when the line has been idle since idleSince: flood or noise bursts once due.
  std::vector<Burst> onIdle(double idleSince, double now);
  /// When onIdle() next has something to send, if ever.
  std::optional<double> nextIdleEvent(double idleSince) const;
  /// True when the charger should disappear once its output is sent.
  bool vanished() const { return faults_.vanished(); }
  /// True when the charger hangs up without waiting for its last reply to be read.
  bool hangsUp() const { return faults_.hangsUp(); }

 private:
  ChargerModel& model_;
  Faults& faults_;
  RequestFramer framer_;
  double turnaroundMs_;
  bool holdTime_;
  std::optional<double> lastTick_;
  double lastReceived_ = 0;
  std::optional<double> nextNoiseAt_;
};

}  // namespace qlx::sim
