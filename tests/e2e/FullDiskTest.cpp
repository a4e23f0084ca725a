// Files really written or a clear failure: a full disk (a file-size limit stands in for it)
// and a full standard output (/dev/full).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/QtProfileFiles.h"
#include "platform/qt/QtTextFiles.h"
#include "platform/qt/WholeFile.h"
#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/BinDir.h"

namespace qlx {
namespace {

// Every file this process and the programs it starts write is held to `bytes` while it
// lives, as on a disk with that much room left: a write past it fails (EFBIG) instead of
// stopping the process.
class DiskRoom {
 public:
  explicit DiskRoom(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~DiskRoom() { setrlimit(RLIMIT_FSIZE, &before_); }
  DiskRoom(const DiskRoom&) = delete;
  DiskRoom& operator=(const DiskRoom&) = delete;

 private:
  rlimit before_{};
};

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(WholeFile, AFailedWriteLeavesTheEarlierFileAndNamesTheReason) {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("log.csv"));
  std::string error;
  ASSERT_TRUE(writeWholeFile(path, "earlier\n", error)) << error;
  {
    DiskRoom room(64);
    EXPECT_FALSE(writeWholeFile(path, QByteArray(4096, 'x'), error));
  }
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
  EXPECT_EQ(contents(path), "earlier\n");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "no new file left beside it";

  // The log and the profile files go the same way.
  QtTextFiles logs;
  QtProfileFiles profiles(folder.path());
  ProfileDocument big;
  for (int i = 0; i < 200; ++i)
    big.values.emplace_back("k" + std::to_string(i), DocumentValue::of(i));
  const QString json = QDir(folder.path()).filePath(QStringLiteral("p.json"));
  ASSERT_TRUE(writeWholeFile(json, "{}", error));
  {
    DiskRoom room(64);
    EXPECT_FALSE(
        logs.writeLines(path.toStdString(), std::vector<std::string>(50, "1,2,3,4,5"), error));
    EXPECT_FALSE(profiles.write(json.toStdString(), big, error));
    EXPECT_FALSE(profiles.saveCopy("6801-profile1-20261218-143005.json", big, error));
  }
  EXPECT_EQ(contents(path), "earlier\n");
  EXPECT_EQ(contents(json), "{}");
  EXPECT_FALSE(
      QFileInfo::exists(QDir(folder.path()).filePath("6801-profile1-20261218-143005.json")));
}

TEST(WholeFile, ADeviceIsWrittenNotReplaced) {
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  std::string error;
  EXPECT_FALSE(writeWholeFile(QStringLiteral("/dev/full"), "x", error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile()) << "still the device";
  EXPECT_TRUE(writeWholeFile(QStringLiteral("/dev/null"), "x", error)) << error;
}

TEST(ProfileCopies, TwoWritesInOneSecondKeepTwoCopies) {
  QTemporaryDir folder;
  QtProfileFiles profiles(folder.path());
  ProfileDocument one;
  one.values.emplace_back("profile", DocumentValue::of(1));
  ProfileDocument two;
  two.values.emplace_back("profile", DocumentValue::of(2));
  std::string error;
  const auto first = profiles.saveCopy("6801-profile1-20261218-143005.json", one, error);
  const auto second = profiles.saveCopy("6801-profile1-20261218-143005.json", two, error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(second->ends_with("6801-profile1-20261218-143005-2.json")) << *second;
  EXPECT_EQ(profiles.read(*first, error)->values, one.values);
  EXPECT_EQ(profiles.read(*second, error)->values, two.values);
}

// On a disk without room, nothing that writes a file passes for done, and the charger is not
// written without its copy.
TEST(FullDisk, NoFileCommandEndsInSuccessAndNoChargerIsWrittenWithoutItsCopy) {
  SimulatedCharger charger({"--hold-time", "--records", "30"});
  ASSERT_FALSE(charger.device().empty());
  QTemporaryDir folder;
  const std::string dir = folder.path().toStdString();
  const std::string good = dir + "/p.json";
  {
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"earlier\": 1}");
  }
  const Outcome log =
      runQlxctl({"--port", "{pty}", "log", "--csv", dir + "/log.csv"}, "", charger.device());
  ASSERT_EQ(log.exitCode, 0) << log.err;
  // Room for the device lock (a line or two), none for a profile, a log or a picture.
  DiskRoom room(512);
  const Outcome write = runQlxctl({"--port", "{pty}", "write-profile", "--profile", "1",
                                   "Txt2(0)=14.2", "Txt2(1)=7.25", "Txt3(0)=13.9"},
                                  "", charger.device());
  EXPECT_EQ(write.exitCode, 1) << write.out << write.err;
  EXPECT_NE((write.out + write.err).find("nothing was written"), std::string::npos)
      << write.out << write.err;
  EXPECT_EQ(write.out.find("OK !"), std::string::npos);
  const Outcome get = runQlxctl({"--port", "{pty}", "profile-get", "--profile", "1", "--out", good},
                                "", charger.device());
  EXPECT_EQ(get.exitCode, 1) << get.err;
  EXPECT_NE(get.err.find(std::strerror(EFBIG)), std::string::npos) << get.err;
  EXPECT_EQ(contents(QString::fromStdString(good)), "{\"earlier\": 1}");
  const Outcome png = runQlxctl({"chart", dir + "/log.csv", "--png", dir + "/c.png"}, "", "");
  EXPECT_NE(png.exitCode, 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/c.png")));
  const Outcome again =
      runQlxctl({"--port", "{pty}", "log", "--csv", dir + "/log2.csv"}, "", charger.device());
  EXPECT_NE(again.exitCode, 0);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir + "/log2.csv"))) << "no part of a log";
}

// Every command whose results cannot go out ends with exit 1 and says why.
TEST(FullOutput, EveryCommandWritingToAFullOutputFails) {
  if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
  SimulatedCharger charger({"--hold-time", "--records", "30"});
  ASSERT_FALSE(charger.device().empty());
  QTemporaryDir folder;
  const QString csv = QDir(folder.path()).filePath(QStringLiteral("log.csv"));
  ASSERT_EQ(runQlxctl({"--port", "{pty}", "log", "--csv", csv.toStdString()}, "", charger.device())
                .exitCode,
            0);
  const QString pty = QString::fromStdString(charger.device());
  const std::vector<QStringList> commands{
      {"--port", pty, "ports"},
      {"--port", pty, "identify"},
      {"--port", pty, "profiles"},
      {"--port", pty, "fields"},
      {"--port", pty, "profile-get", "--profile", "1"},
      {"--port", pty, "runtime"},
      {"--port", pty, "readings"},
      {"--port", pty, "raw", "850357AA000D"},
      {"open", csv},
      {"summary", csv},
      {"summary", csv, "--json"},
      {"export", csv, "--out", "-"},
      {"--help"},
      {"--version"},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.path());
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"), args);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains(std::strerror(ENOSPC)));
  }
}

// Endless standard input ends in a refusal at the limit, in time and memory of that limit.
TEST(BoundedInput, EndlessStandardInputIsRefused) {
  QProcess process;
  process.start(QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"),
                {QStringLiteral("open"), QStringLiteral("-")});
  ASSERT_TRUE(process.waitForStarted(10000));
  const QByteArray lines(64 * 1024, 'y');
  // 64 MB at most: four times the limit, so a program that took it all would be seen.
  for (int k = 0; k < 1024 && process.state() == QProcess::Running; ++k) {
    process.write(lines);
    process.waitForBytesWritten(1000);
  }
  process.closeWriteChannel();
  if (process.state() != QProcess::NotRunning) process.waitForFinished(30000);
  ASSERT_EQ(process.state(), QProcess::NotRunning);
  EXPECT_EQ(process.exitCode(), 2);
  EXPECT_TRUE(process.readAllStandardError().contains("standard input is larger than 16 MB"));
}

}  // namespace
}  // namespace qlx
