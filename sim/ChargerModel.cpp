#include "sim/ChargerModel.h"

#include <algorithm>
#include <cmath>

#include "sim/ChargeCurve.h"
#include "sim/DefaultProfiles.h"
#include "sim/WriteFrames.h"

namespace qlx::sim {

namespace {

constexpr std::uint8_t kReadData = 0xAA;
constexpr std::uint32_t kRecordMinutes = 10;

std::uint16_t hundredths(double value) {
  return static_cast<std::uint16_t>(std::clamp(std::lround(value * 100), 0L, 0xFFFEL));
}

std::int16_t signedHundredths(double value) {
  return static_cast<std::int16_t>(std::clamp(std::lround(value * 100), -32768L, 32767L));
}

// Record q (counted from 1) is taken ten minutes after record q - 1; record 1 at the start of a
// charge cycle.
double cycleMinutesOfRecord(std::uint64_t q) {
  return static_cast<double>((q - 1) * kRecordMinutes);
}

}  // namespace

ChargerModel::ChargerModel(const ModelConfig& config)
    : config_(config),
      rating_(config.modelCode ? ratingOf(*config.modelCode) : ModelRating{}),
      profiles_(defaultProfiles(rating_)) {
  const int records = std::clamp(config.records, 0, kLogPlaces);
  // With wrap, the latest record was written at place `records`, so the ring went round once.
  const std::uint64_t total =
      config.wrap ? static_cast<std::uint64_t>(kLogPlaces) + std::min(records, kLogPlaces - 1) + 1
                  : static_cast<std::uint64_t>(records);
  for (std::uint64_t q = 0; q < total; ++q) writeRecord();
  // Half-way to the next record, so the older generation's count (run time / 10) matches.
  runTimeMinutes_ = static_cast<std::uint32_t>(total * kRecordMinutes + kRecordMinutes / 2);
}

void ChargerModel::writeRecord() {
  const std::uint64_t q = log_.written() + 1;
  const ChargeSample s =
      ChargeCurve(profiles_[0], rating_.nominalVolts).at(cycleMinutesOfRecord(q));
  LogRecord r;
  r.number = static_cast<std::uint16_t>(q & 0xFFFF);
  r.chargerV = hundredths(s.chargerVolts);
  r.current = hundredths(s.amps);
  r.bat1V = hundredths(s.bat1Volts);
  r.bat2V = hundredths(s.bat2Volts);
  r.unused = 0;
  log_.append(r);
}

void ChargerModel::advanceSeconds(double seconds) {
  pendingSeconds_ += seconds;
  while (pendingSeconds_ >= 60) {
    pendingSeconds_ -= 60;
    ++runTimeMinutes_;
    if (runTimeMinutes_ % kRecordMinutes == 0) writeRecord();
  }
}

std::array<std::int16_t, 8> ChargerModel::readings() const {
  // The log's record q stands at run time 10q, so "now" on the charge cycle is 10 minutes less.
  const double minutes = runTimeMinutes_ + pendingSeconds_ / 60 - kRecordMinutes;
  const ChargeSample s = ChargeCurve(profiles_[0], rating_.nominalVolts).at(minutes);
  return {signedHundredths(s.chargerVolts), signedHundredths(s.amps),
          signedHundredths(s.bat1Volts),    signedHundredths(s.bat2Volts),
          signedHundredths(s.batteryTempC), signedHundredths(s.bat1Amps),
          signedHundredths(s.bat2Amps),     0};
}

Bytes ChargerModel::readReply(std::uint8_t command) const {
  switch (command) {
    case kCmdModel:
      return config_.modelCode ? modelReply(*config_.modelCode) : Bytes{};
    case kCmdRunTime:
      return runTimeReply(runTimeMinutes_);
    case kCmdReadings:
      return readingsReply(readings());
    case kCmdProfiles:
      return profileReply(profiles_[0], profiles_[1]);
    case kCmdLogStatus:
      return config_.oldFirmware ? Bytes{} : logStatusReply(log_.statusCount(), log_.wrapped());
    case kCmdOldLog:
      return config_.oldFirmware ? oldLogStream(log_.chronological()) : Bytes{};
    default:
      return {};
  }
}

// Block request, 9 bytes without a checksum: 85 06 78 AA, first place (2), last place (2), 0D.
Bytes ChargerModel::blockReply(const Bytes& request) const {
  if (config_.oldFirmware || request[1] != 0x06 || request[3] != kReadData) return {};
  const int first = (request[4] << 8) | request[5];
  const int last = (request[6] << 8) | request[7];
  if (first > last || last >= kLogPlaces || last - first + 1 > kMaxBlockRecords) return {};
  std::vector<LogRecord> records;
  for (int place = first; place <= last; ++place) records.push_back(log_.place(place));
  return logBlockReply(records);
}

Bytes ChargerModel::reply(const Bytes& request) {
  if (request.size() < 5 || request.front() != kStartByte || request.back() != kEndByte ||
      request.size() != static_cast<std::size_t>(request[1]) + 3) {
    return {};
  }
  const std::uint8_t command = request[2];
  if (command == kCmdLogBlock) return blockReply(request);
  if (command >= kCmdWriteGeneral && command <= kCmdWriteAny) {
    if (!applyWrite(request, profiles_)) return {};
    ++writeCount_;
    return writeAck(command);
  }
  // Every read request is 85 03, command, AA, checksum position, 0D.
  if (request[1] != 0x03 || request[3] != kReadData) return {};
  return readReply(command);
}

}  // namespace qlx::sim
