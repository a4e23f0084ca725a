#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "sim/Frames.h"

namespace qlx::sim {

/// How often an acknowledgement fault strikes.
enum class FaultRepeat { kOnce, kAlways };

/// An acknowledgement fault for one write command.
struct AckFault {
  std::uint8_t command = 0;
  FaultRepeat repeat = FaultRepeat::kAlways;
};

/// A write that the charger acknowledges but stores otherwise: one data byte changed.
struct StoreSkew {
  std::uint8_t command = 0;
  std::size_t dataByte = 0;  ///< 0 is the profile number byte
  int delta = 1;             ///< added to the byte, modulo 256
};

/// A reply of the charger's own that stands in for another: requests matching `command` (and,
/// for a block request, starting at place `from`) are answered as the request `with` would be.
struct StandIn {
  std::uint8_t command = 0;
  int from = -1;  ///< a block's first place; -1 for any request of the command
  int with = 0;   ///< the command whose reply goes out, or the block's first place
  FaultRepeat repeat = FaultRepeat::kAlways;  ///< a stray block's: once, or every time
};

/// One byte of every reply to a command changed on the way, its checksum left as it was.
struct Corruption {
  std::uint8_t command = 0;
  std::size_t byte = 0;  ///< offset in the reply frame
  FaultRepeat repeat = FaultRepeat::kOnce;
};

/// The named failure modes, all off by default.
struct FaultConfig {
  std::set<std::uint8_t> noAnswer;                   ///< NoAnswer: these commands get no reply
  std::optional<std::size_t> cutAfter;               ///< CutAfter: every reply ends after K bytes
  std::map<std::uint8_t, std::size_t> cutByCommand;  ///< Cut: replies to CMD end after K bytes
  int pauseMs = 0;                                   ///< Pause: a gap of T ms inside each reply
  std::optional<std::size_t> pauseAt;                ///< ... after K bytes (default: half-way)
  bool noise = false;                                ///< Noise: stray bytes between exchanges
  std::vector<AckFault> wrongAck;                    ///< WrongAck: a refusal instead of the ack
  std::vector<AckFault> noAck;                       ///< NoAck: the write is ignored
  bool flood = false;                                ///< Flood: endless bytes after the 1st request
  int vanishAfter = 0;                               ///< Vanish: gone after K exchanges (0: never)
  std::vector<StoreSkew> storeOffBy;                 ///< StoreOffBy: acknowledged, stored skewed
  std::map<std::uint8_t, int> lateMs;                ///< Late: replies to CMD come T ms late
  std::map<std::uint8_t, int> duplicateMs;           ///< Duplicate: each reply again T ms after
  std::vector<StandIn> otherFrame;                   ///< OtherFrame: another command's reply
  std::vector<StandIn> strayBlock;                   ///< StrayBlock: another block's records
  std::vector<Corruption> corrupt;                   ///< Corrupt: one byte changed in transit
  int hangUpAfter = 0;                               ///< HangUp: closed just after K replies
  std::uint32_t seed = 1;                            ///< seed of the noise and flood bytes
};

/// A run of bytes sent back to back after a gap.
struct Burst {
  Bytes bytes;
  double gapMs = 0;  ///< quiet time before the first byte
};

/// What to do with a request before the charger sees it.
enum class Verdict {
  kServe,   ///< the charger answers as usual
  kIgnore,  ///< silence; a write is not stored
  kRefuse,  ///< a write is not stored and a refusal goes back
};

/// Applies the failure modes to the exchanges of one run.
class Faults {
 public:
  /// Starts a run with the given modes.
  explicit Faults(const FaultConfig& config);

  /// Decides about a complete request with this command; counts the exchange.
  Verdict judge(std::uint8_t command);
  /// The request the charger answers: a block asked for by a StrayBlock rule becomes the block
  /// it names (counted as it strikes), a request with an OtherFrame rule the read request of
  /// the command it names.
  Bytes answered(const Bytes& request);
  /// A reply as it leaves: one byte changed by a Corrupt rule (counted as it strikes).
  Bytes transmitted(std::uint8_t command, Bytes reply);
  /// The request as the charger stores it: a write with a StoreOffBy rule has its data byte
  /// changed; the acknowledgement stays the normal one.
  Bytes stored(const Bytes& request) const;
  /// Splits a reply into the bursts that go on the wire: turnaround gap, cut, pause.
  std::vector<Burst> shape(std::uint8_t command, const Bytes& reply, double turnaroundMs) const;
  /// True once the vanishing point has been reached.
  bool vanished() const {
    return (config_.vanishAfter > 0 && exchanges_ >= config_.vanishAfter) || hangsUp();
  }
  /// True once the charger hangs up at once, without waiting for its last reply to be read.
  bool hangsUp() const { return config_.hangUpAfter > 0 && exchanges_ >= config_.hangUpAfter; }
  /// True once the flood has begun.
  bool flooding() const { return config_.flood && exchanges_ > 0; }
  /// Whether stray bytes are sent between exchanges.
  bool noisy() const { return config_.noise; }
  /// A few random bytes of line noise.
  Bytes noiseBytes();
  /// Delay before the next noise burst, in ms.
  double noiseGapMs();
  /// The next piece of the flood.
  Bytes floodBytes(std::size_t count);

 private:
  static bool strikes(std::vector<AckFault>& faults, std::vector<bool>& fired,
                      std::uint8_t command);

  FaultConfig config_;
  std::vector<bool> wrongFired_;
  std::vector<bool> noAckFired_;
  std::vector<bool> corruptFired_;
  std::vector<bool> strayFired_;
  int exchanges_ = 0;
  std::mt19937 random_;
};

}  // namespace qlx::sim
