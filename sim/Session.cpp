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

void Session::Tick(double now) {
  if (lastTick_ && !holdTime_ && now > *lastTick_) model_.AdvanceSeconds(now - *lastTick_);
  lastTick_ = now;
}

std::vector<Burst> Session::OnReceived(const std::uint8_t* data, std::size_t size, double now) {
  // A request arrives in one piece; leftovers of an earlier one would only corrupt this one.
  if (framer_.HasPartial() && now - lastReceived_ > kStaleRequestSeconds) framer_.Clear();
  lastReceived_ = now;
  Tick(now);
  framer_.Push(data, size);
  nextNoiseAt_.reset();

  std::vector<Burst> out;
  while (auto request = framer_.Next()) {
    if (faults_.Vanished()) break;
    const bool wasFlooding = faults_.Flooding();
    const std::uint8_t command = (*request)[2];
    const Verdict verdict = faults_.Judge(command);
    if (wasFlooding) continue;  // a flooding charger no longer answers
    Bytes reply;
    if (verdict == Verdict::kServe) {
      reply =
          faults_.Transmitted(command, model_.Reply(faults_.Stored(faults_.Answered(*request))));
    }
    if (verdict == Verdict::kRefuse) reply = WriteRefusal(command);
    for (auto& burst : faults_.Shape(command, reply, turnaroundMs_)) out.push_back(burst);
  }
  return out;
}

std::optional<double> Session::NextIdleEvent(double idleSince) const {
  if (faults_.Vanished()) return std::nullopt;
  if (faults_.Flooding()) return idleSince;
  if (faults_.Noisy()) return nextNoiseAt_;
  return std::nullopt;
}

std::vector<Burst> Session::OnIdle(double idleSince, double now) {
  if (faults_.Vanished()) return {};
  if (faults_.Flooding()) return {{faults_.FloodBytes(kFloodPiece), kFloodGapMs}};
  if (!faults_.Noisy()) return {};
  if (!nextNoiseAt_) {
    nextNoiseAt_ = idleSince + faults_.NoiseGapMs() / 1000;
    return {};
  }
  if (now < *nextNoiseAt_) return {};
  nextNoiseAt_ = now + faults_.NoiseGapMs() / 1000;
  return {{faults_.NoiseBytes(), 0}};
}

}  // namespace qlx::sim
