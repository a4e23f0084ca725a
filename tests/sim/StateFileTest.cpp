/*
 * Saves the state of a ChargerModel to a file, loads it into another model and compares the two
 * through their accessors and replies. It also checks that a missing file and a damaged file give
 * different results and leave the model as it was. The fixture gives each test its own folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ByteMatch.h"
#include "sim/StateFile.h"

namespace qlx::sim {
namespace {

using test::Hex;
using test::SameBytes;

// A state file path in a fresh temporary folder, removed afterwards.
class SimStateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/qlx-sim-state-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // Only names the file; each test decides whether it comes to exist.
    path_ = dir_ + "/state.txt";
  }
  void TearDown() override {
    // Must come before rmdir, which needs an empty folder. Where no file was written, the failure
    // is ignored.
    std::remove(path_.c_str());
    rmdir(dir_.c_str());
  }
  std::string dir_;
  std::string path_;
};

TEST_F(SimStateFileTest, ProfilesRunTimeAndLogSurviveARestart) {
  ChargerModel first(ModelConfig{6801, 30, false, false});
  // An answer shows that the write was taken, so the saved profile is no longer the factory one.
  ASSERT_FALSE(first.reply(Hex("850C5200013E0708FFFFFF000A000D")).empty());
  first.advanceSeconds(25 * 60);
  std::string error;
  ASSERT_TRUE(saveState(path_, first, error)) << error;

  // Starts with 0 log records where the first had 30, so an equal log can only come from the file.
  ChargerModel second(ModelConfig{6801, 0, false, false});
  ASSERT_EQ(loadState(path_, second, error), StateLoad::kLoaded) << error;
  EXPECT_EQ(second.runTimeMinutes(), first.runTimeMinutes());
  EXPECT_EQ(second.log().written(), first.log().written());
  EXPECT_EQ(second.log().chronological(), first.log().chronological());
  EXPECT_TRUE(SameBytes(second.reply(Hex("850359AA000D")), first.reply(Hex("850359AA000D"))));
}

TEST_F(SimStateFileTest, AMissingFileLeavesTheFactoryState) {
  ChargerModel model(ModelConfig{});
  const auto runTime = model.runTimeMinutes();
  std::string error;
  EXPECT_EQ(loadState(path_, model, error), StateLoad::kMissing);
  EXPECT_EQ(model.runTimeMinutes(), runTime);
}

TEST_F(SimStateFileTest, ABrokenFileIsRefusedWithItsLine) {
  const struct {
    const char* name;
    const char* text;
    const char* mentions;
  } cases[] = {
      {"not a state file", "hello\n", "not a qlx-sim state file"},
      {"bad profile", "qlx-sim-state 1\nprofile 1 00FF\n", ":2:"},
      {"place out of the ring",
       "qlx-sim-state 1\nrun-time 5\nplace 4320 000100000000000000000000\n", ":3:"},
  };
  for (const auto& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on file before
    // loadState reads it. Opening it also discards the previous case's text.
    std::ofstream(path_) << c.text;
    ChargerModel model(ModelConfig{});
    const Bytes before = model.reply(Hex("850359AA000D"));
    std::string error;
    EXPECT_EQ(loadState(path_, model, error), StateLoad::kInvalid) << c.name;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    // A refused file must not leave a half-loaded profile behind.
    EXPECT_TRUE(SameBytes(model.reply(Hex("850359AA000D")), before)) << c.name;
  }
}

}  // namespace
}  // namespace qlx::sim
