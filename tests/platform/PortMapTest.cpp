/*
 * Checks how PortMap reads port texts: a table puts each text through both the number reading and
 * the form check, then a loop turns port numbers into names and back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/PortMap.h"

namespace qlx {
namespace {

struct EntryCase {
  const char* name;
  const char* text;
  std::optional<int> port;
  // Independent of port: Com33 has the form but gives no number, while " Com7 " gives 7 without
  // having the form.
  bool entryForm;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in EntryCase's namespace.
void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << c.name;
}

class PortEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PortEntry, IsReadOnlyAsAListEntry) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(PortMap::portNumber(c.text), c.port);
  EXPECT_EQ(PortMap::hasEntryForm(c.text), c.entryForm);
}

// Each name becomes part of a test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, PortEntry,
    ::testing::Values(EntryCase{"AsTheListSpellsIt", "Com3", 3, true},
                      EntryCase{"InCapitals", "COM12", 12, true},
                      EntryCase{"InSmallLetters", "com32", 32, true},
                      EntryCase{"WithSpacesAround", " Com7 ", 7, false},
                      EntryCase{"BelowTheList", "Com0", std::nullopt, true},
                      EntryCase{"AboveTheList", "Com33", std::nullopt, true},
                      EntryCase{"WithALeadingZero", "Com03", std::nullopt, true},
                      EntryCase{"WithoutANumber", "Com", std::nullopt, false},
                      EntryCase{"WithALetterAfter", "Com3a", std::nullopt, false},
                      EntryCase{"ANumberAlone", "3", std::nullopt, false},
                      EntryCase{"ADevice", "/dev/ttyS0", std::nullopt, false},
                      EntryCase{"Empty", "", std::nullopt, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PortEntry, EveryPortsNameReadsBackAsItsNumber) {
  for (int n = PortMap::kFirstPort; n <= PortMap::kLastPort; ++n) {
    EXPECT_EQ(PortMap::portNumber(PortMap::entryName(n)), n) << PortMap::entryName(n);
  }
  // The round trip alone would also accept COM3; this pins the spelling.
  EXPECT_EQ(PortMap::entryName(3), "Com3");
}

}  // namespace
}  // namespace qlx
