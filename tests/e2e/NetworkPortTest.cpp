/*
 * Runs qlxctl, and in one test the program's window, against a simulated charger behind a ser2net
 * server, and checks that the network changes nothing the charger itself would give. A test starts
 * a SimulatedCharger, hands its device to a DeviceServer, and then usually goes through the raw
 * and the RFC 2217 address of that server. Answers asked directly on the charger's terminal serve
 * as expected values. The charger has to exist before the server, which needs its device path.
 * Later tests take parts of that chain away and check the reason reported for each.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <string>

#include "platform/PortMap.h"
#include "platform/qt/QtEventPump.h"
#include "platform/qt/QtSerialLink.h"
#include "shell/FrmMain.h"
#include "tests/e2e/DelayRelay.h"
#include "tests/e2e/DeviceServer.h"
#include "tests/e2e/QlxctlProcess.h"
#include "tests/support/BinDir.h"
#include "tests/support/FixedCalendar.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryTextFiles.h"
#include "tests/support/ScriptedDialogs.h"

namespace qlx {
namespace {

// The longest one wait may take, 20 s. A wait ends as soon as its event comes, so a generous bound
// costs time only when something has gone wrong.
constexpr int kBoundMs = 20000;

// A simulated charger on its own terminal behind ser2net. Skips the test when ser2net is
// not installed.
#define NEEDS_SER2NET()                                                             \
  if (DeviceServer::program().empty()) {                                            \
    GTEST_SKIP() << "ser2net is not installed (scripts/setup.sh test installs it)"; \
  }

// Holds the server's port as its one client: connects until the charger answers through it,
// since a server that takes one client at a time refuses a new one as in use while it still
// lets the one before go. Telnet's end of line is CR NUL.
std::unique_ptr<QTcpSocket> holdAsOnlyClient(std::uint16_t port, bool telnet) {
  const QByteArray request = QByteArray::fromHex(telnet ? "850357AA000D00" : "850357AA000D");
  const QByteArray runTimeReply = QByteArray::fromHex("850667");
  // The deadline is checked only between attempts. Each wait inside has the full bound of its own,
  // so an attempt begun late may end after the deadline.
  QDeadlineTimer deadline(kBoundMs);
  while (!deadline.hasExpired()) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    // A connect that fails ends the search at once; only a server that accepts and then turns the
    // client away gets another try.
    if (!socket->waitForConnected(kBoundMs)) return nullptr;
    socket->write(request);
    QByteArray seen;
    // The reply may come in pieces, and a telnet server sends its negotiation first, so the bytes
    // are gathered and searched, not compared. The loop also ends on the refusal text, or when a
    // wait brings nothing. Without the reply the socket is destroyed at the end of the pass and
    // the next pass connects anew.
    while (!seen.contains(runTimeReply) && !seen.contains("in use") &&
           socket->waitForReadyRead(kBoundMs)) {
      seen += socket->readAll();
    }
    // The caller owns the connection, and the server's port stays taken only as long as the socket
    // is kept.
    if (seen.contains(runTimeReply)) return socket;
  }
  return nullptr;
}

// Pairs a label for failure messages with a member function of DeviceServer. The address itself
// cannot stand here, because it is known only once a test has its own server; a test calls it as
// (server.*accepter.address)().
struct Accepter {
  const char* name;
  std::string (DeviceServer::*address)() const;
};

// AProfileWriteIsReadBackThroughTheServer picks a value for each entry by its index, so an entry
// added here needs one more value there.
const Accepter kAccepters[] = {
    {"raw", &DeviceServer::rawAddress},
    {"rfc2217", &DeviceServer::rfc2217Address},
};

// Two addresses, each with and without --fast, and two commands make eight runs through the
// server, each compared with the text the same command printed on the charger's own terminal.
TEST(NetworkPorts, EveryConnectingCommandGivesWhatTheDeviceItselfGives) {
  NEEDS_SER2NET();
  // At 9600 baud, so the server forwards the profile reply in pieces as it comes.
  SimulatedCharger charger({"--baud", "9600", "--records", "12", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  DeviceServer server(charger.device());
  ASSERT_TRUE(server.running()) << server.log();
  const Outcome identify = runQlxctl({"--port", "{pty}", "identify"}, "", charger.device());
  const Outcome profiles = runQlxctl({"--port", "{pty}", "profiles"}, "", charger.device());
  ASSERT_EQ(identify.exitCode, 0) << identify.err;
  ASSERT_EQ(profiles.exitCode, 0) << profiles.err;
  for (const auto& accepter : kAccepters) {
    SCOPED_TRACE(accepter.name);
    const std::string address = (server.*accepter.address)();
    for (const char* fast : {"", "--fast"}) {
      SCOPED_TRACE(fast);
      std::vector<std::string> args{"--port", address};
      if (*fast != '\0') args.emplace_back(fast);
      // Copies the options for each command. Appending to args itself would leave "identify" on
      // the line of the "profiles" run that follows.
      auto with = [&args](const char* command) {
        auto all = args;
        all.emplace_back(command);
        return all;
      };
      const Outcome viaServer = runQlxctl(with("identify"), "", "");
      EXPECT_EQ(viaServer.exitCode, 0) << viaServer.err;
      EXPECT_EQ(viaServer.out, identify.out);
      const Outcome read = runQlxctl(with("profiles"), "", "");
      EXPECT_EQ(read.exitCode, 0) << read.err;
      EXPECT_EQ(read.out, profiles.out);
    }
  }
}

// Com1 is a charger told not to answer and Com5 the one behind the server, so detection has to
// pass over a local port that opens but stays silent before it reaches the network one.
TEST(NetworkPorts, StartUpFindsTheChargerBehindTheServerBesideALocalPort) {
  NEEDS_SER2NET();
  SimulatedCharger silent({"--no-answer", "57"});
  SimulatedCharger charger({"--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  DeviceServer server(charger.device());
  ASSERT_TRUE(server.running()) << server.log();
  for (const auto& accepter : kAccepters) {
    SCOPED_TRACE(accepter.name);
    const std::string map = "Com1=" + silent.device() + ",Com5=" + (server.*accepter.address)();
    const Outcome ports = runQlxctl({"--port-map", map, "ports"}, "", "");
    EXPECT_EQ(ports.out,
              "Com1 " + silent.device() + "\nCom5 " + (server.*accepter.address)() + "\n");
    // The map goes in as runQlxctl's second argument here, where the run above gave it with
    // --port-map, so both ways of passing a network address are covered.
    const Outcome detect = runQlxctl({"detect"}, map, "");
    EXPECT_EQ(detect.exitCode, 0) << detect.err;
    EXPECT_EQ(detect.out, "Com5\n") << detect.err;
  }
}

TEST(NetworkPorts, AProfileWriteIsReadBackThroughTheServer) {
  NEEDS_SER2NET();
  SimulatedCharger charger({"--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  DeviceServer server(charger.device());
  ASSERT_TRUE(server.running()) << server.log();
  // One value for each accepter. Both passes write to the same charger, so with equal values the
  // second pass would also succeed on what the first one left behind.
  const char* protection[] = {"20", "22"};
  for (std::size_t i = 0; i < std::size(kAccepters); ++i) {
    const auto& accepter = kAccepters[i];
    SCOPED_TRACE(accepter.name);
    const std::string address = (server.*accepter.address)();
    const Outcome write = runQlxctl({"--port", address, "write-profile", "--profile", "1",
                                     std::string("Txt1(4)=") + protection[i]},
                                    "", "");
    EXPECT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(splitCopyLine(write.out).rest, "OK !\nProfile 1 written and read back.\n")
        << write.err;
    // The charger itself, asked on its own terminal, keeps what was written.
    const Outcome direct = runQlxctl({"--port", "{pty}", "profiles"}, "", charger.device());
    // Row 0 is profile 1 and column 4 is the index in Txt1(4), so after the raw pass
    // ProfProtect[0][4] must read "20". A missing key or row gives an empty text, which fails the
    // comparison instead of stopping the test.
    const QJsonObject store =
        QJsonDocument::fromJson(QByteArray::fromStdString(direct.out)).object();
    EXPECT_EQ(store.value(QStringLiteral("ProfProtect")).toArray().at(0).toArray().at(4).toString(),
              QString::fromLatin1(protection[i]))
        << direct.out;
  }
}

// Downloads the same log twice for each address: once to the end, and once interrupted by SIGINT
// after the progress report has begun.
TEST(NetworkPorts, ALogDownloadsWholeAndStopsWithTheRecordsThatCame) {
  NEEDS_SER2NET();
  SimulatedCharger charger({"--records", "144", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  DeviceServer server(charger.device());
  ASSERT_TRUE(server.running()) << server.log();
  for (const auto& accepter : kAccepters) {
    SCOPED_TRACE(accepter.name);
    QTemporaryDir folder;
    const std::string whole = QDir(folder.path()).filePath(QStringLiteral("whole")).toStdString();
    const Outcome log = runQlxctl({"--port", (server.*accepter.address)(), "--fast", "log", "--csv",
                                   whole, "--from", "1", "--to", "20"},
                                  "", "");
    EXPECT_EQ(log.exitCode, 0) << log.err;
    // The count is that of the whole log, the 144 given to --records; --from 1 --to 20 does not
    // lower it.
    EXPECT_EQ(log.out, "144\n") << log.err;

    // Stop: the download ended by the user keeps what came.
    const QString stopped = QDir(folder.path()).filePath(QStringLiteral("stopped.csv"));
    // Started by hand and not through runQlxctl, since the test has to signal the process while it
    // is still running.
    QProcess qlxctl;
    // An archive of its own, empty: the download is whole, not only the blocks since the last.
    QTemporaryDir archive;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), archive.path());
    qlxctl.setProcessEnvironment(env);
    qlxctl.start(QString::fromStdString(test::binDir()) + QStringLiteral("/qlxctl"),
                 {QStringLiteral("--port"), QString::fromStdString((server.*accepter.address)()),
                  QStringLiteral("log"), QStringLiteral("--csv"), stopped});
    ASSERT_TRUE(qlxctl.waitForStarted(kBoundMs));
    // Progress is written to standard error, and waitForReadyRead and readAll work on the current
    // channel only. Left on standard output, the loop below would not see it.
    qlxctl.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // The signal must arrive during the download. Sent earlier, it could end the program before
    // any record had come.
    while (!err.contains("Download: ") && qlxctl.waitForReadyRead(kBoundMs))
      err += qlxctl.readAll();
    ASSERT_TRUE(err.contains("Download: ")) << err.toStdString();
    ::kill(static_cast<pid_t>(qlxctl.processId()), SIGINT);
    ASSERT_TRUE(qlxctl.waitForFinished(kBoundMs));
    // SIGINT is 2, so the status is 130. The program has to exit by itself with that value; a
    // process killed by the signal would not report it.
    EXPECT_EQ(qlxctl.exitCode(), 128 + SIGINT);
    // Standard output holds the number of records kept. Text that is no number gives 0, which the
    // next check catches, and the upper limit shows that the stop really cut the download short.
    const int came = std::atoi(qlxctl.readAllStandardOutput().constData());
    EXPECT_GT(came, 0);
    EXPECT_LT(came, 144);
    const Outcome open = runQlxctl({"open", stopped.toStdString()}, "", "");
    // The saved file must open again and agree with the printed count: one line for each record
    // and one more, so 40 records give 41 lines.
    EXPECT_EQ(linesOf(open.out).size(), static_cast<std::size_t>(came) + 1);
  }
}

TEST(NetworkPorts, ADelayedAndJitteryNetworkSplitsNoReply) {
  NEEDS_SER2NET();
  SimulatedCharger charger({"--baud", "9600", "--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  DeviceServer server(charger.device());
  ASSERT_TRUE(server.running()) << server.log();
  const Outcome profiles = runQlxctl({"--port", "{pty}", "profiles"}, "", charger.device());
  ASSERT_EQ(profiles.exitCode, 0) << profiles.err;
  // Holds port numbers and not accepters, because the address given to qlxctl has to name the
  // relay's port while the relay forwards to the server's.
  struct Case {
    const char* name;
    std::uint16_t target;
    const char* scheme;
  };
  const Case cases[] = {{"raw", server.rawPort(), "tcp://"},
                        {"rfc2217", server.rfc2217Port(), "rfc2217://"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DelayRelay relay(c.target);
    ASSERT_NE(relay.port(), 0);
    const std::string address = std::string(c.scheme) + "127.0.0.1:" + std::to_string(relay.port());
    // The second pass carries --quiet in the place of --fast, so both passes have the same number
    // of arguments.
    for (const char* fast : {"--fast", "--quiet"}) {
      SCOPED_TRACE(fast);
      // The 802-byte profile reply, in one exchange of its own and in the connection procedure.
      const Outcome raw = runQlxctl({"--port", address, fast, "raw", "850359AA000D"}, "", "");
      EXPECT_EQ(raw.exitCode, 0) << raw.err;
      // Two hexadecimal digits for each of the 802 bytes and the line end: 1605 characters. A
      // reply cut at a pause would be shorter.
      EXPECT_EQ(raw.out.size(), 2u * 802 + 1) << raw.out;
      const Outcome read = runQlxctl({"--port", address, fast, "profiles"}, "", "");
      EXPECT_EQ(read.exitCode, 0) << read.err;
      EXPECT_EQ(read.out, profiles.out);
    }
  }
}

// The same charger is asked once on its terminal and once through the server's IPv6 address, and
// both must identify it alike.
TEST(NetworkPorts, AnIpv6LiteralReachesTheServer) {
  NEEDS_SER2NET();
  SimulatedCharger charger({"--hold-time"});
  DeviceServer server(charger.device());
  ASSERT_TRUE(server.running()) << server.log();
  const Outcome direct = runQlxctl({"--port", "{pty}", "identify"}, "", charger.device());
  const Outcome identify = runQlxctl({"--port", server.ipv6Address(), "identify"}, "", "");
  EXPECT_EQ(identify.exitCode, 0) << identify.err;
  EXPECT_EQ(identify.out, direct.out);
}

// The order of the faults matters, since each takes away something the earlier ones needed: first
// a busy port with everything alive, then the wrong kind of server, then no charger, and last no
// server.
TEST(NetworkPorts, EachFaultFailsWithItsReason) {
  NEEDS_SER2NET();
  // Held by pointer so that the charger can be ended in the middle of the test while the server
  // runs on.
  auto charger = std::make_unique<SimulatedCharger>(std::vector<std::string>{"--hold-time"});
  ASSERT_FALSE(charger->device().empty());
  DeviceServer server(charger->device());
  ASSERT_TRUE(server.running()) << server.log();

  // A second client, while the first holds the server's port.
  for (const auto& accepter : kAccepters) {
    SCOPED_TRACE(accepter.name);
    // Comparing with a std::string compares the text; two plain character pointers would compare
    // their addresses.
    const bool telnet = accepter.name != std::string("raw");
    // Must stay in scope while the second client runs. At the end of the pass it closes and frees
    // the port.
    const auto first = holdAsOnlyClient(telnet ? server.rfc2217Port() : server.rawPort(), telnet);
    ASSERT_TRUE(first);
    const Outcome second = runQlxctl({"--port", (server.*accepter.address)(), "identify"}, "", "");
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find((server.*accepter.address)() + ": in use by another client"),
              std::string::npos)
        << second.err;
  }

  // A telnet server without the COM-port option cannot set the line.
  const Outcome plain = runQlxctl({"--port", server.plainTelnetAddress(), "identify"}, "", "");
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_NE(plain.err.find("does not offer the COM-port option"), std::string::npos) << plain.err;

  // The charger gone behind a live server.
  charger.reset();
  for (const auto& accepter : kAccepters) {
    SCOPED_TRACE(accepter.name);
    const Outcome gone = runQlxctl({"--port", (server.*accepter.address)(), "identify"}, "", "");
    EXPECT_EQ(gone.exitCode, 1);
    // ser2net cannot open the device, says so, and closes.
    EXPECT_NE(gone.err.find((server.*accepter.address)() + ": the server closed the connection"),
              std::string::npos)
        << gone.err;
  }

  // The server gone.
  const std::string raw = server.rawAddress();
  // From here nothing listens on the port, so the system itself refuses the connect, which must
  // read differently from a server that accepts and then closes.
  server.stop();
  const Outcome refused = runQlxctl({"--port", raw, "identify"}, "", "");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(raw + ": connection refused"), std::string::npos) << refused.err;
}

// Uses the window in this process and not qlxctl, because the connection has to stay open between
// two user actions while the server disappears.
TEST(NetworkPorts, ADroppedConnectionStopsAnsweringWithTheReasonAndChoosingThePortReconnects) {
  NEEDS_SER2NET();
  SimulatedCharger charger({"--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  auto server = std::make_unique<DeviceServer>(charger.device());
  ASSERT_TRUE(server->running()) << server->log();
  const std::string address = server->rfc2217Address();
  PortMap map;
  // The only entry of the map, so it is the first row of the port list, index 0, although its port
  // number is 9.
  map.set(9, address);
  QtSerialLink serial(map);
  QtEventPump pump;
  test::ScriptedDialogs dialogs;
  test::MemoryFiles files;
  test::MemoryTextFiles logs;
  test::FixedCalendar calendar;
  // The objects passed in are declared before the window and are therefore destroyed after it.
  FrmMain window({serial, pump, dialogs, files, logs, calendar}, Version{1, 0, 0});
  // A reference, so the checks below see each caption as it stands after the latest action.
  const Controls& c = window.controls();
  window.Form_Load();
  ASSERT_EQ(c.Label0[1].caption, "Connection OK");

  // The server goes while the window holds the connection; the next request finds it gone.
  const std::uint16_t raw = server->rawPort();
  const std::uint16_t rfc2217 = server->rfc2217Port();
  // Stopped explicitly because the replacement is constructed before the pointer lets the old
  // server go; the ports have to be free by then. The numbers are saved first so that the address
  // in the map stays valid.
  server->stop();
  window.form().userPress({Ctl::CmdGetOK, 0});
  EXPECT_EQ(c.Label0[1].caption, "The charger stopped answering");
  EXPECT_TRUE(c.PortNotice.visible);
  // rfind with position 0 returns 0 only when the caption begins with the address.
  EXPECT_EQ(c.PortNotice.caption.rfind(address + ": ", 0), 0u) << c.PortNotice.caption;

  // Back on the same port: choosing the entry again connects again.
  server = std::make_unique<DeviceServer>(charger.device(), raw, rfc2217);
  ASSERT_TRUE(server->running()) << server->log();
  window.form().userChoose({Ctl::CboPort}, 0);
  EXPECT_EQ(c.Label0[1].caption, "Connection OK") << c.PortNotice.caption << "\n" << server->log();
  EXPECT_FALSE(c.PortNotice.visible);
}

// Needs no ser2net and so is not skipped without it: the three cases are a name that does not
// resolve, a port without a listener, and a listener that stays silent.
TEST(NetworkPorts, AnAddressThatCannotBeReachedFailsWithItsReason) {
  // A listener that never answers: the system completes the connect, and nothing more comes.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  struct Case {
    std::string port;
    const char* says;
  };
  // Names under .invalid are reserved and never resolve. The silent listener is tried with rfc2217
  // because that scheme waits for the server to confirm the line settings before anything is sent
  // to the charger.
  const Case cases[] = {
      {"tcp://qlx-no-such-host.invalid:4001", "host name not found"},
      {"tcp://127.0.0.1:" + std::to_string(freeLoopbackPort()), "connection refused"},
      {"rfc2217://127.0.0.1:" + std::to_string(silent.serverPort()),
       "timed out: the server did not confirm 9600 8N1 (RFC 2217) within 2 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    const Outcome outcome = runQlxctl({"--port", c.port, "raw", "850357AA000D"}, "", "");
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.err.find(c.port + ": " + c.says), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace qlx
