#include "sim/Frames.h"

namespace qlx::sim {

namespace {

void put16(Bytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

std::uint16_t get16(const Bytes& in, std::size_t at) {
  return static_cast<std::uint16_t>((in[at] << 8) | in[at + 1]);
}

// General settings, 11 bytes:
//   0-1  nominal battery voltage, V x 100
//   2-3  nominal capacity, Ah
//   4-5  temperature compensation, mV per degree
//   6-7  reference temperature for voltage, degrees C x 10
//   8    temperature derating, A per degree
//   9-10 reference temperature for derating, degrees C x 10
void appendGeneral(Bytes& out, const Profile& p) {
  put16(out, p.nominalVoltage);
  put16(out, p.capacityAh);
  put16(out, p.tempCompMv);
  put16(out, p.voltRefTemp);
  out.push_back(p.deratingAPerC);
  put16(out, p.deratingRefTemp);
}

// Protection settings, 9 bytes:
//   0-1  battery temperature, kelvin
//   2-3  battery voltage, V x 100
//   4-5  charge amount, Ah
//   6    stage
//   7-8  maximum total charging time, h
void appendProtect(Bytes& out, const Profile& p) {
  put16(out, p.protectTempK);
  put16(out, p.protectVoltage);
  put16(out, p.protectChargeAh);
  out.push_back(p.protectStage);
  put16(out, p.maxTotalTimeH);
}

// Stages, 28 bytes: for stage s = 1..7 its voltage (V x 100) then its current (A x 10).
void appendStages(Bytes& out, const Profile& p) {
  for (int s = 0; s < kStageCount; ++s) {
    put16(out, p.stageVoltage[static_cast<std::size_t>(s)]);
    put16(out, p.stageCurrent[static_cast<std::size_t>(s)]);
  }
}

// Condition block, 7 rows of 25 bytes:
//   0          lead byte (target stage, 0-based, in an any-stage block)
//   1 + 3c     combiner of entry c = 0..7 (0 none, 1 and, 2 or)
//   2 + 3c     value of entry c, two bytes; FFFF: no value
void appendRows(Bytes& out, const std::array<ConditionRow, kStageCount>& rows) {
  for (const auto& row : rows) {
    out.push_back(row.lead);
    for (const auto& entry : row.entries) {
      out.push_back(entry.combiner);
      put16(out, entry.value);
    }
  }
}

std::size_t readRows(const Bytes& in, std::size_t at, std::array<ConditionRow, kStageCount>& rows) {
  for (auto& row : rows) {
    row.lead = in[at++];
    for (auto& entry : row.entries) {
      entry.combiner = in[at];
      entry.value = get16(in, at + 1);
      at += 3;
    }
  }
  return at;
}

void closeFrame(Bytes& frame) {
  frame.push_back(checksum(frame, 1, frame.size()));
  frame.push_back(kEndByte);
}

}  // namespace

std::uint8_t checksum(const Bytes& frame, std::size_t first, std::size_t last) {
  unsigned sum = 0;
  for (std::size_t i = first; i < last && i < frame.size(); ++i) sum += frame[i];
  return static_cast<std::uint8_t>(sum & 0xFF);
}

Bytes buildFrame(std::uint8_t command, const Bytes& data) {
  Bytes frame;
  frame.reserve(data.size() + 5);
  frame.push_back(kStartByte);
  frame.push_back(static_cast<std::uint8_t>(data.size() + 2));
  frame.push_back(command);
  frame.insert(frame.end(), data.begin(), data.end());
  closeFrame(frame);
  return frame;
}

// 85 04 60 | code high, code low | checksum 0D
Bytes modelReply(std::uint16_t modelCode) {
  Bytes data;
  put16(data, modelCode);
  return buildFrame(kCmdModel + kReplyOffset, data);
}

// 85 06 67 | d0 d1 d2 d3 (least significant first) | checksum 0D
Bytes runTimeReply(std::uint32_t minutes) {
  Bytes data;
  for (int i = 0; i < 4; ++i)
    data.push_back(static_cast<std::uint8_t>((minutes >> (8 * i)) & 0xFF));
  return buildFrame(kCmdRunTime + kReplyOffset, data);
}

// 85 12 68 | eight signed 16-bit values, most significant byte first | checksum 0D
//   0-1 charging voltage, 2-3 charging current, 4-5 battery 1 voltage, 6-7 battery 2 voltage,
//   8-9 battery temperature, 10-11 battery 1 current, 12-13 battery 2 current, 14-15 reserved
Bytes readingsReply(const std::array<std::int16_t, 8>& values) {
  Bytes data;
  for (auto v : values) put16(data, static_cast<std::uint16_t>(v));
  return buildFrame(kCmdReadings + kReplyOffset, data);
}

// Both profiles, 802 bytes:
//   0        85
//   1        FF: the frame is longer than a length byte can count
//   2        69
//   3        00
//   4-14     profile 1 general settings      15-25    profile 2 general settings
//   26-34    profile 1 protection settings   35-43    profile 2 protection settings
//   44-71    profile 1 stages                72-99    profile 2 stages
//   100-274  profile 1 next-stage rows       275-449  profile 1 any-stage rows
//   450-624  profile 2 next-stage rows       625-799  profile 2 any-stage rows
//   800      checksum over bytes 1-799
//   801      0D
Bytes profileReply(const Profile& first, const Profile& second) {
  Bytes frame{kStartByte, 0xFF, kCmdProfiles + kReplyOffset, 0x00};
  frame.reserve(kProfileReplySize);
  appendGeneral(frame, first);
  appendGeneral(frame, second);
  appendProtect(frame, first);
  appendProtect(frame, second);
  appendStages(frame, first);
  appendStages(frame, second);
  appendRows(frame, first.next);
  appendRows(frame, first.any);
  appendRows(frame, second.next);
  appendRows(frame, second.any);
  closeFrame(frame);
  return frame;
}

// 85 04 | N high, N low | wrap flag (01 once the ring was written over) | checksum 0D
// The record count stands where other replies carry their command byte.
Bytes logStatusReply(int count, bool wrapped) {
  Bytes frame{kStartByte, 0x04};
  put16(frame, static_cast<std::uint16_t>(count));
  frame.push_back(wrapped ? 0x01 : 0x00);
  closeFrame(frame);
  return frame;
}

// Record, 12 bytes, each value most significant byte first:
//   0-1 record number, 2-3 charger V x 100, 4-5 current x 100, 6-7 battery 1 V x 100,
//   8-9 battery 2 V x 100, 10-11 unused
void appendRecord(Bytes& out, const LogRecord& record) {
  put16(out, record.number);
  put16(out, record.chargerV);
  put16(out, record.current);
  put16(out, record.bat1V);
  put16(out, record.bat2V);
  put16(out, record.unused);
}

// 85, L = 3 + 12k, 88, k | k records | checksum 0D
Bytes logBlockReply(const std::vector<LogRecord>& records) {
  Bytes frame{kStartByte, static_cast<std::uint8_t>(3 + 12 * records.size()),
              kCmdLogBlock + kReplyOffset, static_cast<std::uint8_t>(records.size())};
  for (const auto& r : records) appendRecord(frame, r);
  closeFrame(frame);
  return frame;
}

// Older generation's stream:
//   0-14   header: 85 FF 66, record count (2 bytes), ten bytes 00
//   15...  the records, numbered 0001, 0002, ... in the order they were written
//   last 2 checksum over everything after the start byte, 0D
// A reader that drops the first 29 hexadecimal digits and then everything before the first
// "0001" lands on record 1: one digit of the header is left, and it cannot start "0001".
Bytes oldLogStream(const std::vector<LogRecord>& records) {
  Bytes frame{kStartByte, 0xFF, kCmdOldLog + kReplyOffset};
  put16(frame, static_cast<std::uint16_t>(records.size()));
  frame.resize(kOldLogHeaderBytes, 0x00);
  std::uint16_t number = 1;
  for (auto r : records) {
    r.number = number++;
    appendRecord(frame, r);
  }
  closeFrame(frame);
  return frame;
}

// 85 03 | command + 10 | 01 accepted | checksum 0D
Bytes writeAck(std::uint8_t command) {
  return buildFrame(static_cast<std::uint8_t>(command + kReplyOffset), {0x01});
}

Bytes writeRefusal(std::uint8_t command) {
  return buildFrame(static_cast<std::uint8_t>(command + kReplyOffset), {0x00});
}

Bytes profileToBytes(const Profile& profile) {
  Bytes out;
  out.reserve(kProfileBytes);
  appendGeneral(out, profile);
  appendProtect(out, profile);
  appendStages(out, profile);
  appendRows(out, profile.next);
  appendRows(out, profile.any);
  return out;
}

bool profileFromBytes(const Bytes& in, Profile& p) {
  if (in.size() != kProfileBytes) return false;
  p.nominalVoltage = get16(in, 0);
  p.capacityAh = get16(in, 2);
  p.tempCompMv = get16(in, 4);
  p.voltRefTemp = get16(in, 6);
  p.deratingAPerC = in[8];
  p.deratingRefTemp = get16(in, 9);
  p.protectTempK = get16(in, 11);
  p.protectVoltage = get16(in, 13);
  p.protectChargeAh = get16(in, 15);
  p.protectStage = in[17];
  p.maxTotalTimeH = get16(in, 18);
  std::size_t at = 20;
  for (int s = 0; s < kStageCount; ++s) {
    p.stageVoltage[static_cast<std::size_t>(s)] = get16(in, at);
    p.stageCurrent[static_cast<std::size_t>(s)] = get16(in, at + 2);
    at += 4;
  }
  at = readRows(in, at, p.next);
  readRows(in, at, p.any);
  return true;
}

}  // namespace qlx::sim
