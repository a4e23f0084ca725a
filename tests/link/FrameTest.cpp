/*
 * Checks the hex-text frames exchanged with the charger: recognising a valid reply, cutting out
 * bytes or characters, and building a log block request. Every byte is two characters of text, so
 * an odd length means half a byte is missing.
 */
#include <gtest/gtest.h>

#include "link/Frame.h"

namespace qlx {
namespace {

TEST(Frame, RunTimeReplyIsAnyWellFormedFrameOfCommand67) {
  struct Case {
    const char* reply;
    bool expected;
  };
  const Case cases[] = {
      {"8506672D0100009B0D", true},     // 301 minutes
      {"850667000000006D0D", true},     // 0 minutes
      {"850667FFFFFFFF690D", true},     // the sum wraps around
      {"8506672D0100009C0D", false},    // wrong checksum
      {"8506672D0100009B0E", false},    // wrong end byte
      {"8406672D0100009B0D", false},    // wrong start byte
      {"8506682D0100009C0D", false},    // another command
      {"8506672D0100009B0D00", false},  // a byte too many
      {"8506672D01009B0D", false},      // a byte short
      {"", false},
      {"85036101650D", false},  // a well-formed frame of another kind
  };
  for (const auto& c : cases) EXPECT_EQ(isRunTimeReply(c.reply), c.expected) << c.reply;
}

TEST(Frame, WellFormedFrameChecksTheSumOfLengthCommandAndData) {
  EXPECT_TRUE(isWellFormedFrame("85036101650D"));
  EXPECT_TRUE(isWellFormedFrame("85036501690D"));
  EXPECT_FALSE(isWellFormedFrame("85036101660D"));
  EXPECT_FALSE(isWellFormedFrame("850361"));
  EXPECT_FALSE(isWellFormedFrame("85036101650"));
}

TEST(Frame, CutsBytesAndCharactersAsFarAsTheTextReaches) {
  EXPECT_EQ(frameByte("85036101650D", 0), "85");
  EXPECT_EQ(frameByte("85036101650D", 5), "0D");
  EXPECT_EQ(frameByte("85036101650D", 6), "");
  EXPECT_EQ(frameByte("850", 1), "0");
  // frameByte counts bytes from 0, while frameChars counts characters from 1 and includes both
  // ends.
  EXPECT_EQ(frameChars("8503501A910D", 7, 10), "1A91");
  EXPECT_EQ(frameChars("8503501A9", 7, 10), "1A9");
  EXPECT_EQ(frameChars("850350", 7, 10), "");
}

TEST(Frame, LogBlockRequestCarriesBothPlaces) {
  EXPECT_EQ(logBlockRequest(0, 9), "850678AA000000090D");
  EXPECT_EQ(logBlockRequest(10, 19), "850678AA000A00130D");
  // Each place is written as four hex digits, high byte first: 4312 is 10D8 and 4319 is 10DF.
  EXPECT_EQ(logBlockRequest(4312, 4319), "850678AA10D810DF0D");
}

}  // namespace
}  // namespace qlx
