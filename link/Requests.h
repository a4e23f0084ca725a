#pragma once

#include <cstddef>
#include <string_view>

namespace qlx {

// Every request the tool sends, as hexadecimal text.
//
//   offset  size    field
//   0       1       start byte 0x85
//   1       1       L: bytes after this one and before the end byte
//   2       1       command
//   3       L - 2   data
//   L + 1   1       checksum position: 0x00 in every request (the charger accepts it so)
//   L + 2   1       end byte 0x0D
//
// Replies carry the low byte of the sum of length, command and data as checksum; no caller
// tests it.

inline constexpr std::string_view kModelRequest = "850350AA000D";      ///< 0x50 model code
inline constexpr std::string_view kProfileRequest = "850359AA000D";    ///< 0x59 both profiles
inline constexpr std::string_view kRunTimeRequest = "850357AA000D";    ///< 0x57 total run time
inline constexpr std::string_view kReadingsRequest = "850358AA000D";   ///< 0x58 voltages, currents
inline constexpr std::string_view kLogStatusRequest = "850375AA000D";  ///< 0x75 log status
inline constexpr std::string_view kOldLogRequest = "850356AA000D";     ///< 0x56 older-firmware log

/// The reply to the profile request, start to end byte; longer than its length byte can count.
inline constexpr std::size_t kProfileReplyBytes = 802;

// The log's block request (0x78) and its reply:
//   85 06 78 AA first(2) last(2) 0D     the record places first..last, at most 10
//   85 L 88 k, k records of 12 bytes, checksum, 0D
// The older generation's stream (0x56) carries records of the same 12 bytes.

/// The block request's bytes before the first place; logBlockRequest (Frame.h) builds one.
inline constexpr std::string_view kLogBlockRequestHead = "850678AA";
/// A block request's size: its head, the first and the last place (two bytes each), 0D.
inline constexpr std::size_t kLogBlockRequestBytes = kLogBlockRequestHead.size() / 2 + 5;
/// Most records one block request asks for.
inline constexpr int kRecordsPerBlock = 10;
/// Bytes of one log record.
inline constexpr std::size_t kLogRecordBytes = 12;
/// The bytes of a block reply before its records (85 L 88 k) and after them (checksum, 0D).
inline constexpr std::size_t kBlockLeadBytes = 4;
inline constexpr std::size_t kBlockCloseBytes = 2;

/// Fixed acknowledgements of the write commands 0x51 to 0x55.
inline constexpr std::string_view kAckGeneral = "85036101650D";
inline constexpr std::string_view kAckProtect = "85036201660D";
inline constexpr std::string_view kAckStages = "85036301670D";
inline constexpr std::string_view kAckNext = "85036401680D";
inline constexpr std::string_view kAckAny = "85036501690D";

/// Reply command of the run-time request.
inline constexpr int kRunTimeReplyCommand = 0x67;

}  // namespace qlx
