#include "sim/Session.h"

namespace qlx::sim {

namespace {

// The flood comes in pieces so that the reading side and the trace keep up.
constexpr std::size_t kFloodPiece = 64;
// Keeps an unpaced flood from spinning; at 9600 baud the line itself is the limit.
constexpr double kFloodGapMs = 5;

}  // namespace

Session::Session(ChargerModel& model, Faults& faults, double turnaroundMs, bool holdTime)
    : model_(model), faults_(faults), turnaroundMs_(turnaroundMs), holdTime_(holdTime) {}

void Session::tick(double now) {
  if (lastTick_ && !holdTime_ && now > *lastTick_) model_.advanceSeconds(now - *lastTick_);
  lastTick_ = now;
}

std::vector<Burst> Session::onReceived(const std::uint8_t* data, std::size_t size, double now) {
  // A request arrives in one piece; leftovers of an earlier one would only corrupt this one.
  if (framer_.hasPartial() && now - lastReceived_ > kStaleRequestSeconds) framer_.clear();
  lastReceived_ = now;
  tick(now);
  framer_.push(data, size);
  nextNoiseAt_.reset();

  std::vector<Burst> out;
  while (auto request = framer_.next()) {
    if (faults_.vanished()) break;
    const bool wasFlooding = faults_.flooding();
    const std::uint8_t command = (*request)[2];
    const Verdict verdict = faults_.judge(command);
    if (wasFlooding) continue;  // a flooding charger no longer answers
    Bytes reply;
    if (verdict == Verdict::kServe) {
      reply =
          faults_.transmitted(command, model_.reply(faults_.stored(faults_.answered(*request))));
    }
    if (verdict == Verdict::kRefuse) reply = writeRefusal(command);
    for (auto& burst : faults_.shape(command, reply, turnaroundMs_)) out.push_back(burst);
  }
  return out;
}

std::optional<double> Session::nextIdleEvent(double idleSince) const {
  if (faults_.vanished()) return std::nullopt;
  if (faults_.flooding()) return idleSince;
  if (faults_.noisy()) return nextNoiseAt_;
  return std::nullopt;
}

std::vector<Burst> Session::onIdle(double idleSince, double now) {
  if (faults_.vanished()) return {};
  if (faults_.flooding()) return {{faults_.floodBytes(kFloodPiece), kFloodGapMs}};
  if (!faults_.noisy()) return {};
  if (!nextNoiseAt_) {
    nextNoiseAt_ = idleSince + faults_.noiseGapMs() / 1000;
    return {};
  }
  if (now < *nextNoiseAt_) return {};
  nextNoiseAt_ = now + faults_.noiseGapMs() / 1000;
  return {{faults_.noiseBytes(), 0}};
}

}  // namespace qlx::sim
