/*
 * Bends the exchanges of a simulated charger according to configured rules: a request can be
 * altered or swapped, ignored or refused, and a reply damaged, cut, delayed, doubled or split into
 * timed bursts. Rules are matched by command, block swaps also by first place. Rules marked kOnce
 * remember in a flag beside them that they have struck, so the methods that set these flags change
 * later results. Noise and flood bytes come from one seeded generator.
 */
#include "sim/Faults.h"

#include <algorithm>

namespace qlx::sim {

// Each flag list has one entry per rule, so index i means the same rule in both.
Faults::Faults(const FaultConfig& config)
    : config_(config),
      wrongFired_(config.wrongAck.size(), false),
      noAckFired_(config.noAck.size(), false),
      corruptFired_(config.corrupt.size(), false),
      strayFired_(config.strayBlock.size(), false),
      random_(config.seed) {}

bool Faults::strikes(std::vector<AckFault>& faults, std::vector<bool>& fired,
                     std::uint8_t command) {
  for (std::size_t i = 0; i < faults.size(); ++i) {
    if (faults[i].command != command) continue;
    // A spent rule is passed over, not final: two kOnce rules for one command hit its first two
    // requests, and the third goes through.
    if (faults[i].repeat == FaultRepeat::kOnce && fired[i]) continue;
    fired[i] = true;
    return true;
  }
  return false;
}

Bytes Faults::stored(const Bytes& request) const {
  Bytes stored = request;
  // Data starts after the start byte, the length and the command.
  constexpr std::size_t kData = 3;
  for (const StoreSkew& skew : config_.storeOffBy) {
    if (stored.size() < 3 || stored[2] != skew.command) continue;
    // In a six-byte frame only dataByte 0 (index 3) passes the check below; dataByte 1 would be
    // the checksum position.
    const std::size_t at = kData + skew.dataByte;
    // The checksum position and the end byte are not data.
    if (at + 2 >= stored.size()) continue;
    // The sum wraps within the byte: 0xFF with a delta of 1 is stored as 0x00. Skews on the same
    // byte add up.
    stored[at] = static_cast<std::uint8_t>((stored[at] + skew.delta) & 0xFF);
  }
  return stored;
}

Bytes Faults::answered(const Bytes& request) {
  if (request.size() < 3) return request;
  const std::uint8_t command = request[2];
  for (const StandIn& rule : config_.otherFrame) {
    if (rule.command != command) continue;
    // The zero stands at the checksum position, which ChargerModel::reply does not check for read
    // requests.
    return {kStartByte, 0x03, static_cast<std::uint8_t>(rule.with), 0xAA, 0x00, kEndByte};
  }
  // Block request: 85 06 78 AA first(2) last(2) 0D.
  if (command != kCmdLogBlock || request.size() != 9) return request;
  const int first = (request[4] << 8) | request[5];
  const int last = (request[6] << 8) | request[7];
  for (std::size_t i = 0; i < config_.strayBlock.size(); ++i) {
    const StandIn& rule = config_.strayBlock[i];
    if (rule.from != first) continue;
    if (rule.repeat == FaultRepeat::kOnce && strayFired_[i]) continue;
    strayFired_[i] = true;
    Bytes other = request;
    const int otherLast = rule.with + (last - first);
    other[4] = static_cast<std::uint8_t>(rule.with >> 8);
    other[5] = static_cast<std::uint8_t>(rule.with & 0xFF);
    other[6] = static_cast<std::uint8_t>(otherLast >> 8);
    other[7] = static_cast<std::uint8_t>(otherLast & 0xFF);
    return other;
  }
  return request;
}

Bytes Faults::transmitted(std::uint8_t command, Bytes reply) {
  for (std::size_t i = 0; i < config_.corrupt.size(); ++i) {
    const Corruption& rule = config_.corrupt[i];
    // Tested before the flag is set, so a reply too short for the rule does not use it up. Every
    // matching rule strikes, not just the first.
    if (rule.command != command || rule.byte >= reply.size()) continue;
    if (rule.repeat == FaultRepeat::kOnce && corruptFired_[i]) continue;
    corruptFired_[i] = true;
    // Two bits flipped in one byte: 91 becomes 93. The checksum stays the one of the true bytes.
    reply[rule.byte] = static_cast<std::uint8_t>(reply[rule.byte] ^ 0x02);
  }
  return reply;
}

Verdict Faults::judge(std::uint8_t command) {
  ++exchanges_;
  // The order matters: a command ignored here spends no kOnce rule, and a withheld acknowledgement
  // leaves the wrong one for a later request.
  if (config_.noAnswer.count(command) != 0) return Verdict::kIgnore;
  if (strikes(config_.noAck, noAckFired_, command)) return Verdict::kIgnore;
  if (strikes(config_.wrongAck, wrongFired_, command)) return Verdict::kRefuse;
  return Verdict::kServe;
}

std::vector<Burst> Faults::shape(std::uint8_t command, const Bytes& reply,
                                 double turnaroundMs) const {
  if (reply.empty()) return {};
  std::size_t keep = reply.size();
  // When both cuts apply, the shorter one wins.
  if (config_.cutAfter) keep = std::min(keep, *config_.cutAfter);
  if (const auto it = config_.cutByCommand.find(command); it != config_.cutByCommand.end()) {
    keep = std::min(keep, it->second);
  }
  if (keep == 0) return {};
  if (const auto late = config_.lateMs.find(command); late != config_.lateMs.end()) {
    turnaroundMs += late->second;
  }
  const Bytes sent(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(keep));
  if (const auto again = config_.duplicateMs.find(command); again != config_.duplicateMs.end()) {
    // Returns before the pause is looked at, so a doubled reply is never split.
    return {{sent, turnaroundMs}, {sent, static_cast<double>(again->second)}};
  }
  if (config_.pauseMs <= 0) return {{sent, turnaroundMs}};
  // Without pauseAt the split falls in the middle: 7 bytes go as 3 and 4.
  const std::size_t at = std::min(config_.pauseAt.value_or(sent.size() / 2), sent.size());
  if (at == 0 || at == sent.size()) {
    // A pause before the first byte or after the last is only a longer silence.
    return {{sent, turnaroundMs + (at == 0 ? config_.pauseMs : 0)}};
  }
  const auto split = sent.begin() + static_cast<std::ptrdiff_t>(at);
  return {{Bytes(sent.begin(), split), turnaroundMs},
          {Bytes(split, sent.end()), static_cast<double>(config_.pauseMs)}};
}

Bytes Faults::noiseBytes() {
  std::uniform_int_distribution<int> count(1, 4);
  std::uniform_int_distribution<int> value(0, 255);
  Bytes out(static_cast<std::size_t>(count(random_)));
  for (auto& b : out) b = static_cast<std::uint8_t>(value(random_));
  return out;
}

double Faults::noiseGapMs() {
  // Long enough after an exchange that the client has finished collecting its reply.
  std::uniform_int_distribution<int> gap(300, 1200);
  return gap(random_);
}

// Draws from the same generator as the noise, so a flood changes the noise that follows it.
Bytes Faults::floodBytes(std::size_t count) {
  std::uniform_int_distribution<int> value(0, 255);
  Bytes out(count);
  for (auto& b : out) b = static_cast<std::uint8_t>(value(random_));
  return out;
}

}  // namespace qlx::sim
