#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/LogRing.h"
#include "sim/Profile.h"

namespace qlx::sim {

/// A frame or a piece of one, as bytes on the wire.
using Bytes = std::vector<std::uint8_t>;

/// Frame start byte.
inline constexpr std::uint8_t kStartByte = 0x85;
/// Frame end byte.
inline constexpr std::uint8_t kEndByte = 0x0D;

/// Command codes the charger understands.
enum Command : std::uint8_t {
  kCmdModel = 0x50,
  kCmdWriteGeneral = 0x51,
  kCmdWriteProtect = 0x52,
  kCmdWriteStages = 0x53,
  kCmdWriteNext = 0x54,
  kCmdWriteAny = 0x55,
  kCmdOldLog = 0x56,
  kCmdRunTime = 0x57,
  kCmdReadings = 0x58,
  kCmdProfiles = 0x59,
  kCmdLogStatus = 0x75,
  kCmdLogBlock = 0x78,
};

/// Replies answer with the request's command plus this offset.
inline constexpr std::uint8_t kReplyOffset = 0x10;

/// Size of the 0x59 reply in bytes, header, checksum and end byte included.
inline constexpr std::size_t kProfileReplySize = 802;
/// Bytes of one profile in the stored order: general, protection, stages, next rows, any rows.
inline constexpr std::size_t kProfileBytes = 11 + 9 + 28 + 175 + 175;
/// Most records one block reply carries.
inline constexpr int kMaxBlockRecords = 10;
/// Leading bytes of the older generation's log stream before record 1.
inline constexpr std::size_t kOldLogHeaderBytes = 15;

/// Low byte of the sum of bytes [first, last) of a frame.
std::uint8_t checksum(const Bytes& frame, std::size_t first, std::size_t last);
/// 85, L, command, data, checksum over L..data, 0D; L counts command, data and checksum.
Bytes buildFrame(std::uint8_t command, const Bytes& data);

/// Reply to 0x50: the model code in data bytes 3-4.
Bytes modelReply(std::uint16_t modelCode);
/// Reply to 0x57: 85 06 67, run time in minutes least significant byte first, checksum, 0D.
Bytes runTimeReply(std::uint32_t minutes);
/// Reply to 0x58: 85 12 68, eight signed 16-bit values in hundredths, checksum, 0D.
Bytes readingsReply(const std::array<std::int16_t, 8>& values);
/// Reply to 0x59: both profiles from offset 4, see the layout in Frames.cpp.
Bytes profileReply(const Profile& first, const Profile& second);
/// Reply to 0x75: record count in bytes 2-3, wrap flag in byte 4.
Bytes logStatusReply(int count, bool wrapped);
/// Reply to 0x78: 85, L, 88, record count, the records, checksum, 0D.
Bytes logBlockReply(const std::vector<LogRecord>& records);
/// Answer to 0x56 of the older generation: a 15-byte header, records numbered from 1, checksum,
/// 0D.
Bytes oldLogStream(const std::vector<LogRecord>& records);
/// The fixed acknowledgement of a write command: 85 03, command + 0x10, 01, checksum, 0D.
Bytes writeAck(std::uint8_t command);
/// A refusal that differs from the acknowledgement only in its status byte (00).
Bytes writeRefusal(std::uint8_t command);

/// Appends one record's 12 bytes.
void appendRecord(Bytes& out, const LogRecord& record);
/// One profile in the stored order (kProfileBytes), the sections laid out as in the 0x59 reply.
Bytes profileToBytes(const Profile& profile);
/// Reads a profile back from profileToBytes' layout; false when the size is wrong.
bool profileFromBytes(const Bytes& bytes, Profile& profile);

}  // namespace qlx::sim
