/*
 * Feeds a RequestFramer with bytes in pieces of different sizes and checks which whole requests
 * come out. The framer keeps unfinished bytes between pushes, so callers push what arrived and
 * then call next until it returns nothing. The cases cover split, joined and damaged input, and a
 * last test covers clear.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ByteMatch.h"
#include "link/HexText.h"
#include "sim/RequestFramer.h"

namespace qlx::sim {
namespace {

using test::Hex;

struct FramingCase {
  const char* name;
  std::vector<std::string> pieces;  // hexadecimal text, delivered one after the other
  std::vector<std::string> frames;  // frames expected, in order
};

// A case prints as its name and the pieces it delivers.
void PrintTo(const FramingCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const std::string& piece : c.pieces) *os << " " << piece;
}

class RequestFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(RequestFraming, CutsTheStreamIntoRequests) {
  RequestFramer framer;
  std::vector<std::string> frames;
  // One framer takes all the pieces of a case and is drained after each, so leftovers from one
  // piece must join up with the next.
  for (const auto& piece : GetParam().pieces) {
    const Bytes bytes = Hex(piece);
    framer.push(bytes.data(), bytes.size());
    while (auto frame = framer.next()) frames.push_back(qlx::toHexText(*frame));
  }
  EXPECT_EQ(frames, GetParam().frames);
}

// A request is its length byte plus 3 bytes long: 03 gives six, 06 gives nine. In the resync case
// the first six bytes are 85 03 57 85 03 57, which do not end in 0D, so the search must go on from
// the second 85 without dropping it. A length of FF is rejected at once instead of waiting for 258
// bytes.
const FramingCase kFramingCases[] = {
    {"OneRead", {"850357AA000D"}, {"850357AA000D"}},
    {"ByteByByte", {"85", "03", "57", "AA", "00", "0D"}, {"850357AA000D"}},
    {"TwoInOnePiece", {"850357AA000D850350AA000D"}, {"850357AA000D", "850350AA000D"}},
    {"GarbageBefore", {"00FF1234850358AA000D"}, {"850358AA000D"}},
    {"BlockRequestOfNineBytes", {"850678AA000A00130D"}, {"850678AA000A00130D"}},
    {"ResyncAfterAStartByteWithoutEnd", {"85035785", "0357AA000D"}, {"850357AA000D"}},
    {"LengthOutOfRange", {"85FF850359AA000D"}, {"850359AA000D"}},
    {"WrongEndByteDropsTheFrame", {"850357AA0000", "850350AA000D"}, {"850350AA000D"}},
    {"UnfinishedFrameWaits", {"850C52"}, {}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sim, RequestFraming, ::testing::ValuesIn(kFramingCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SimRequestFramer, ClearDropsAnUnfinishedFrame) {
  RequestFramer framer;
  // Length 0C announces 15 bytes, of which six are delivered.
  const Bytes partial = Hex("850C5200013E");
  framer.push(partial.data(), partial.size());
  ASSERT_TRUE(framer.hasPartial());
  // Without this the next six bytes would be counted into the old frame, giving 12 of 15, and next
  // would return nothing.
  framer.clear();
  const Bytes request = Hex("850357AA000D");
  framer.push(request.data(), request.size());
  const auto frame = framer.next();
  ASSERT_TRUE(frame.has_value());
  EXPECT_TRUE(test::SameBytes(*frame, request));
}

}  // namespace
}  // namespace qlx::sim
