/*
 * Checks how the size of a reply is worked out while its bytes are still arriving, and when the
 * reply counts as complete. Small builders make whole block and profile frames, and helpers cut,
 * extend or alter them into the faulty variants. Each table row pairs a request with the bytes
 * received so far, and one parameterized test puts both to expectedReplyBytes and isCompleteReply.
 * Some sizes follow from the request, others from the length byte of the reply, and for some
 * requests no size is known at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "link/HexText.h"
#include "link/ReplyLength.h"
#include "tests/support/FakeSerialLink.h"

namespace qlx {
namespace {

using test::Bytes;
using test::fromHex;

// 85, L = 3 + 12k, 88, k, k records, checksum, 0D: the block reply as the charger frames it.
Bytes blockReply(int records) {
  // The whole frame is L + 3 bytes long, as L leaves out 85, itself and the closing 0D: ten
  // records give L = 123 and 126 bytes. L fits its byte up to 21 records.
  Bytes frame{0x85, static_cast<std::uint8_t>(3 + 12 * records), 0x88,
              static_cast<std::uint8_t>(records)};
  for (int i = 0; i < 12 * records; ++i) frame.push_back(static_cast<std::uint8_t>(0x30 + i % 7));
  unsigned sum = 0;
  // The sum starts at index 1, leaving out the start byte 85, and the cast below keeps its low
  // byte.
  for (std::size_t i = 1; i < frame.size(); ++i) sum += frame[i];
  frame.push_back(static_cast<std::uint8_t>(sum));
  frame.push_back(0x0D);
  return frame;
}

// 802 bytes: 85 FF 69 00, the profile data at offsets 4-799, checksum, 0D.
Bytes profileReply() {
  Bytes frame{0x85, 0xFF, 0x69, 0x00};
  // The 796 filler bytes bring the frame to 800. The bytes from index 1 add up to a value ending
  // in 60, while the frame carries 34, and the table still expects it to be complete: completeness
  // does not depend on the checksum.
  frame.resize(800, 0x12);
  frame.push_back(0x34);
  frame.push_back(0x0D);
  return frame;
}

// Works on a copy, so the caller's frame stays as it was. The index must lie inside the frame.
Bytes with(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// Stands for a reply of which only the first bytes have arrived. The size must not exceed the
// frame's, since resize would then pad it with zeros.
Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes extended(Bytes bytes, std::uint8_t extra) {
  bytes.push_back(extra);
  return bytes;
}

// The two expectations are separate: a cut block has the known size 126 but is not complete. In
// the rows below, a reply of unknown size is never complete.
struct Case {
  const char* name;
  std::string request;
  Bytes received;
  std::optional<std::size_t> expected;  // the reply's size as far as it is known
  bool complete;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ReplyLength : public ::testing::TestWithParam<Case> {};

// Both functions see the same bytes. The hexadecimal text is printed on failure, because PrintTo
// shows just the name of the case.
TEST_P(ReplyLength, KnowsTheSizeAndTellsACompleteReply) {
  const Case& c = GetParam();
  const Bytes request = fromHex(c.request);
  EXPECT_EQ(expectedReplyBytes(request, c.received), c.expected) << toHexText(c.received);
  EXPECT_EQ(isCompleteReply(request, c.received), c.complete) << toHexText(c.received);
}

const std::string kModel = "850350AA000D";
const std::string kRunTime = "850357AA000D";
const std::string kReadings = "850358AA000D";
const std::string kProfiles = "850359AA000D";
const std::string kStatus = "850375AA000D";
// After AA come the first and the last record, two bytes each with the high byte first. Both ends
// are included: 0000 to 0009 is ten records, and 0064 to 0066 is records 100 to 102, three in all.
const std::string kBlock0To9 = "850678AA000000090D";
const std::string kBlock5To5 = "850678AA000500050D";
const std::string kBlock100To102 = "850678AA006400660D";
const std::string kWriteStages = "851E53" + std::string(54, '0') + "000D";
const Bytes kReadingsReply = fromHex("8512680550012C054605460BB80000000000000F0D");

// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyLength,
    ::testing::Values(
        // The request fixes the size; the length byte must agree.
        Case{"BlockOfTen", kBlock0To9, blockReply(10), 126, true},
        Case{"BlockOfOne", kBlock5To5, blockReply(1), 18, true},
        Case{"BlockOfThree", kBlock100To102, blockReply(3), 42, true},
        Case{"BlockCut", kBlock0To9, cut(blockReply(10), 60), 126, false},
        Case{"BlockWithFewerRecordsThanAsked", kBlock0To9, blockReply(9), std::nullopt, false},
        Case{"BlockEndingWithoutTheEndByte", kBlock0To9, with(blockReply(10), 125, 0x0A), 126,
             false},
        Case{"BlockWithAByteAfterItsEnd", kBlock0To9, extended(blockReply(10), 0x55), 126, false},
        Case{"BlockNotStartingWithTheStartByte", kBlock0To9, with(blockReply(10), 0, 0x05), 126,
             false},
        Case{"BlockLengthByteOnlySoFar", kBlock0To9, cut(blockReply(10), 2), 126, false},
        Case{"BlockStartByteOnly", kBlock0To9, cut(blockReply(10), 1), std::nullopt, false},
        Case{"NothingYet", kBlock0To9, Bytes{}, std::nullopt, false},
        Case{"BlockOfMoreThanTenAsked", "850678AA0000000A0D", blockReply(10), std::nullopt, false},
        Case{"BlockBackwards", "850678AA000900000D", blockReply(10), std::nullopt, false},
        Case{"RunTime", kRunTime, fromHex("8506672D0100009B0D"), 9, true},
        Case{"RunTimeWrongLengthByte", kRunTime, fromHex("8505672D01009B0D"), std::nullopt, false},
        Case{"Profiles", kProfiles, profileReply(), 802, true},
        Case{"ProfilesCut", kProfiles, cut(profileReply(), 801), 802, false},
        Case{"ProfilesWithACountedLength", kProfiles, with(profileReply(), 1, 0x7F), std::nullopt,
             false},
        Case{"WriteAcknowledged", kWriteStages, fromHex("85036301670D"), 6, true},
        Case{"WriteRefused", kWriteStages, fromHex("85036300660D"), 6, true},
        Case{"WriteAcknowledgedGeneral", "850E51" + std::string(22, '0') + "000D",
             fromHex("85036101650D"), 6, true},
        // The reply's own length byte fixes the size.
        Case{"Model", kModel, fromHex("8504601A910F0D"), 7, true},
        Case{"Status", kStatus, fromHex("850401F400F90D"), 7, true},
        Case{"StatusWrapped", kStatus, fromHex("85040FA001B40D"), 7, true},
        Case{"Readings", kReadings, kReadingsReply, 21, true},
        Case{"ReadingsCut", kReadings, cut(kReadingsReply, 20), 21, false},
        Case{"ModelLengthByteFF", kModel, fromHex("85FF601A910F0D"), std::nullopt, false},
        Case{"ModelLengthByteTooSmall", kModel, fromHex("8501600D"), std::nullopt, false},
        // No rule: these end by the quiet polls only.
        Case{"OlderFirmwareLog", "850356AA000D", fromHex("85FF660000000D"), std::nullopt, false},
        Case{"UnknownCommand", "850340AA000D", fromHex("85035001540D"), std::nullopt, false},
        Case{"NotAFrame", "0102", fromHex("85036101650D"), std::nullopt, false},
        Case{"EmptyRequest", "", fromHex("85036101650D"), std::nullopt, false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qlx
