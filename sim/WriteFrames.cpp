#include "sim/WriteFrames.h"

namespace qlx::sim {

namespace {

// Every write frame: 85, L, command, data, checksum position (not tested: the client sends 00),
// 0D. Data starts at offset 3.
constexpr std::size_t kData = 3;

std::uint16_t get16(const Bytes& f, std::size_t at) {
  return static_cast<std::uint16_t>((f[at] << 8) | f[at + 1]);
}

// Data byte 0 of every write: profile number 00 or 01.
Profile* addressed(const Bytes& f, std::array<Profile, 2>& profiles) {
  const auto number = f[kData];
  if (number > 1) return nullptr;
  return &profiles[number];
}

// General settings, L = 0x0E:
//   0 profile, 1-2 nominal V x 100, 3-4 capacity, 5-6 temperature compensation,
//   7-8 reference temperature x 10, 9 derating (one byte), 10-11 derating temperature x 10
bool writeGeneral(const Bytes& f, Profile& p) {
  if (f[1] != 0x0E) return false;
  p.nominalVoltage = get16(f, kData + 1);
  p.capacityAh = get16(f, kData + 3);
  p.tempCompMv = get16(f, kData + 5);
  p.voltRefTemp = get16(f, kData + 7);
  p.deratingAPerC = f[kData + 9];
  p.deratingRefTemp = get16(f, kData + 10);
  return true;
}

// Protection settings, L = 0x0C:
//   0 profile, 1-2 temperature in kelvin, 3-4 voltage x 100, 5-6 charge amount (the client
//   always sends FFFF), 7 stage (always FF), 8-9 maximum total time in hours
// The charge amount and stage are stored as sent: FFFF and FF are the unset markers, so a
// profile written this way reads back with both unset.
bool writeProtect(const Bytes& f, Profile& p) {
  if (f[1] != 0x0C) return false;
  p.protectTempK = get16(f, kData + 1);
  p.protectVoltage = get16(f, kData + 3);
  p.protectChargeAh = get16(f, kData + 5);
  p.protectStage = f[kData + 7];
  p.maxTotalTimeH = get16(f, kData + 8);
  return true;
}

// Stages, L = 4(n + 1):
//   0 profile, 1 n (1 to 7), then per stage s = 1..n: voltage x 100 (2), current x 10 (2)
// Stages after the n-th are cleared to 0 V, 0 A, which is how a reader counts n again.
bool writeStages(const Bytes& f, Profile& p) {
  const int n = f[kData + 1];
  if (n < 1 || n > kStageCount || f[1] != 4 * (n + 1)) return false;
  for (int s = 0; s < kStageCount; ++s) {
    const auto at = kData + 2 + 4 * static_cast<std::size_t>(s);
    const bool sent = s < n;
    p.stageVoltage[static_cast<std::size_t>(s)] = sent ? get16(f, at) : 0;
    p.stageCurrent[static_cast<std::size_t>(s)] = sent ? get16(f, at + 2) : 0;
  }
  return true;
}

// Conditions of one stage, L = 0x1D:
//   0 profile, 1 stage s (0 to 6), 2 lead byte (next-stage: 00; any-stage: target stage,
//   0-based), then for k = 0..7: combiner (1), value (2)
bool writeRow(const Bytes& f, std::array<ConditionRow, kStageCount>& rows) {
  if (f[1] != 0x1D) return false;
  const auto stage = f[kData + 1];
  if (stage >= kStageCount) return false;
  ConditionRow& row = rows[stage];
  row.lead = f[kData + 2];
  for (std::size_t k = 0; k < kConditionKinds; ++k) {
    const auto at = kData + 3 + 3 * k;
    row.entries[k] = {f[at], get16(f, at + 1)};
  }
  return true;
}

}  // namespace

bool applyWrite(const Bytes& frame, std::array<Profile, 2>& profiles) {
  if (frame.size() < 6 || frame.size() != static_cast<std::size_t>(frame[1]) + 3) return false;
  std::array<Profile, 2> updated = profiles;
  Profile* p = addressed(frame, updated);
  if (p == nullptr) return false;
  bool ok = false;
  switch (frame[2]) {
    case kCmdWriteGeneral:
      ok = writeGeneral(frame, *p);
      break;
    case kCmdWriteProtect:
      ok = writeProtect(frame, *p);
      break;
    case kCmdWriteStages:
      ok = writeStages(frame, *p);
      break;
    case kCmdWriteNext:
      ok = writeRow(frame, p->next);
      break;
    case kCmdWriteAny:
      ok = writeRow(frame, p->any);
      break;
    default:
      break;
  }
  if (ok) profiles = updated;
  return ok;
}

}  // namespace qlx::sim
