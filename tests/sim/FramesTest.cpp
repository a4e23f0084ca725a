/*
 * Builds reply frames with the simulator's frame functions and compares them with hexadecimal text
 * or with byte positions worked out by hand. A reply starts with 85, then carries a length byte, a
 * command byte, the data, a checksum and the end byte 0D. Profile tests take their input from
 * defaultProfiles for a model's rating, so they check the defaults and the encoding together. No
 * process or serial line is involved.
 */
#include <gtest/gtest.h>

#include "ByteMatch.h"
#include "sim/DefaultProfiles.h"
#include "sim/Frames.h"

namespace qlx::sim {
namespace {

using test::Hex;
using test::SameBytes;
using test::Slice;

TEST(SimFrames, RunTimeReplyIsLeastSignificantFirstWithItsChecksum) {
  // 301 minutes: data 2D 01 00 00, checksum 06 + 67 + 2D + 01 = 9B.
  EXPECT_TRUE(SameBytes(runTimeReply(301), Hex("8506672D0100009B0D")));
}

TEST(SimFrames, ModelReplyCarriesTheCodeInDataBytesThreeAndFour) {
  const Bytes reply = modelReply(6801);
  // 6801 is 1A91 in hexadecimal, sent with the high byte first, the reverse of the run time's
  // order.
  EXPECT_TRUE(SameBytes(Slice(reply, 3, 2), Hex("1A91")));
  EXPECT_EQ(reply.back(), kEndByte);
}

TEST(SimFrames, ReadingsReplyHasSixteenSignedDataBytes) {
  const Bytes reply = readingsReply({1350, -50, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(reply.size(), 21u);
  // The length byte 12 is 18, the 21 bytes less start, length and end. 1350 becomes 0546, and -50
  // becomes FFCE in two's complement.
  EXPECT_TRUE(SameBytes(Slice(reply, 0, 7), Hex("8512680546FFCE")));
  EXPECT_EQ(reply[19], checksum(reply, 1, 19));
}

struct AckCase {
  std::uint8_t command;
  const char* text;
};

TEST(SimFrames, WriteAcknowledgementsAreTheFixedTexts) {
  // An acknowledgement's command is the write command plus 10, followed by the data byte 01. For
  // 51 the checksum is 03 + 61 + 01 = 65.
  const AckCase cases[] = {{0x51, "85036101650D"},
                           {0x52, "85036201660D"},
                           {0x53, "85036301670D"},
                           {0x54, "85036401680D"},
                           {0x55, "85036501690D"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(SameBytes(writeAck(c.command), Hex(c.text))) << "command " << int{c.command};
    EXPECT_NE(writeRefusal(c.command), writeAck(c.command));
  }
}

struct NominalCase {
  std::uint16_t model;
  const char* nominal;  // bytes 4-5
  const char* stage1;   // bytes 44-47: voltage x 100, current x 10
};

TEST(SimFrames, ProfileReplyCarriesTheDefaultProfilesFromOffsetFour) {
  // For 6861, 12C0 is 4800, or 48 V; 1680 is 5760, or 57.60 V, and 0096 is 150, or 15.0 A.
  const NominalCase cases[] = {
      {6801, "04B0", "05A00064"},  // 12 V: 14.40 V, 10.0 A
      {6822, "0960", "0B400064"},  // 24 V: 28.80 V, 10.0 A
      {6861, "12C0", "16800096"},
  };
  for (const auto& c : cases) {
    const auto profiles = defaultProfiles(ratingOf(c.model));
    const Bytes reply = profileReply(profiles[0], profiles[1]);
    ASSERT_EQ(reply.size(), kProfileReplySize);
    EXPECT_EQ(reply.front(), kStartByte);
    EXPECT_EQ(reply.back(), kEndByte);
    // The sum starts after the start byte and stops before index 800, where the checksum itself
    // sits.
    EXPECT_EQ(reply[800], checksum(reply, 1, 800));
    EXPECT_TRUE(SameBytes(Slice(reply, 4, 2), Hex(c.nominal))) << "model " << c.model;
    // The second profile's nominal voltage follows the first one's at a distance of 11 bytes.
    EXPECT_TRUE(SameBytes(Slice(reply, 15, 2), Hex(c.nominal))) << "model " << c.model;
    const std::string stage1 = c.stage1;
    EXPECT_TRUE(SameBytes(Slice(reply, 44, 4), Hex(stage1.substr(0, 8)))) << "model " << c.model;
  }
}

TEST(SimFrames, DefaultProfilesCountTheirStagesByVoltage) {
  const auto profiles = defaultProfiles(ratingOf(6801));
  EXPECT_EQ(activeStageCount(profiles[0]), 3);
  EXPECT_EQ(activeStageCount(profiles[1]), 4);
  for (const auto& p : profiles) {
    // Currents are in tenths of an ampere, so 20 to 100 means 2.0 to 10.0 A. Stages past the
    // active count are not held to these limits.
    for (int s = 0; s < activeStageCount(p); ++s) {
      EXPECT_LE(p.stageCurrent[static_cast<std::size_t>(s)], 100) << "above the 10 A rating";
      EXPECT_GE(p.stageCurrent[static_cast<std::size_t>(s)], 20) << "below 2 A";
    }
  }
}

TEST(SimFrames, BlockReplyHasFourLeadingBytesTwelveBytesPerRecordAndTwoClosing) {
  const std::vector<LogRecord> records{{1, 1380, 520, 1275, 1270, 0},
                                       {2, 1390, 510, 1280, 1276, 0}};
  const Bytes reply = logBlockReply(records);
  ASSERT_EQ(reply.size(), 4u + 24u + 2u);
  // Six 16-bit values, high byte first: 1, 1380 (0564), 520 (0208), 1275 (04FB), 1270 (04F6) and
  // 0.
  EXPECT_TRUE(SameBytes(Slice(reply, 4, 12), Hex("00010564020804FB04F60000")));
  // The length byte leaves out start, length and end: 30 bytes in all give 27.
  EXPECT_EQ(reply[1] + 3u, reply.size());
  EXPECT_EQ(reply[28], checksum(reply, 1, 28));
}

TEST(SimFrames, ProfileBytesRoundTrip) {
  for (auto code : {6801, 6825, 6861}) {
    const auto profiles = defaultProfiles(ratingOf(static_cast<std::uint16_t>(code)));
    for (const auto& p : profiles) {
      const Bytes encoded = profileToBytes(p);
      Profile decoded;
      ASSERT_TRUE(profileFromBytes(encoded, decoded));
      // Encoding again shows that no byte is lost on the way, and the comparison below shows that
      // the fields agree too.
      EXPECT_TRUE(SameBytes(profileToBytes(decoded), encoded)) << "model " << code;
      EXPECT_EQ(decoded, p);
    }
  }
  Profile ignored;
  // Input one byte short must be refused instead of being decoded in part.
  EXPECT_FALSE(profileFromBytes(Bytes(kProfileBytes - 1), ignored));
}

}  // namespace
}  // namespace qlx::sim
