#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/StopSignals.h"

namespace qlx {
namespace {

// As many paths as a service with every listed port may claim, taken by threads at once, as
// its charger threads each claim their device's lock file.
constexpr int kThreads = 8;
constexpr int kEachThread = 5;

std::vector<int> claimAtOnce(const std::vector<std::string>& paths) {
  std::vector<int> entries(paths.size(), -1);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int k = 0; k < kEachThread; ++k) {
        const auto at = static_cast<std::size_t>(t * kEachThread + k);
        entries[at] = stopSignals::removeOnSignal(paths[at]);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return entries;
}

bool allTakenAndDistinct(std::vector<int> entries) {
  std::sort(entries.begin(), entries.end());
  return entries.front() >= 0 &&
         std::adjacent_find(entries.begin(), entries.end()) == entries.end();
}

TEST(StopSignals, PathsClaimedByThreadsAtOnceAreEachRemovedBySignal) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::vector<std::string> paths;
  for (int i = 0; i < kThreads * kEachThread; ++i) {
    paths.push_back(QDir(dir.path()).filePath(QStringLiteral("LCK..tty%1").arg(i)).toStdString());
    QFile file(QString::fromStdString(paths.back()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // A forked child, not a new run of the test, so it sees the files made here.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        stopSignals::install();
        // Many rounds, so two threads meeting at one free entry is all but certain to happen.
        for (int round = 0; round < 300; ++round) {
          const std::vector<int> entries = claimAtOnce(paths);
          if (!allTakenAndDistinct(entries)) std::_Exit(1);
          for (const int e : entries) stopSignals::forget(e);
        }
        if (!allTakenAndDistinct(claimAtOnce(paths))) std::_Exit(1);
        std::raise(SIGTERM);
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  for (const std::string& path : paths) {
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << path;
  }
}

TEST(StopSignals, AForgottenPathIsKeptAndAFullTableSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString kept = QDir(dir.path()).filePath(QStringLiteral("kept"));
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        stopSignals::install();
        stopSignals::forget(stopSignals::removeOnSignal(kept.toStdString()));
        int taken = 0;
        while (taken < 100000 &&
               stopSignals::removeOnSignal("/nonexistent/qlx-stop-signals-test") >= 0) {
          ++taken;
        }
        if (taken < kThreads * kEachThread || taken == 100000) std::_Exit(1);
        std::raise(SIGTERM);
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(QFile::exists(kept));
}

}  // namespace
}  // namespace qlx
