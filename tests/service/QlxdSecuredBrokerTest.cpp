/*
 * Runs the real service against a broker that asks for TLS and a login on one listener, while a
 * watcher reads the other listener to see what was published. The fixture starts the broker and
 * builds the configuration text. A test then sets up a charger, the watcher and the service, in
 * this order, and judges by the topics seen and by the service's output. The refusal cases reuse
 * the fixture with a wrong password or a wrong authority.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "tests/e2e/QlxctlProcess.h"
#include "tests/service/MqttBroker.h"
#include "tests/service/MqttWatcher.h"
#include "tests/service/QlxdProcess.h"

namespace qlx::test {
namespace {

using Topics = MqttWatcher::Topics;

constexpr const char* kUser = "qlx";
// The tests search the service's output for this text, so it must be one that cannot turn up there
// by chance.
constexpr const char* kPassword = "Ladestrom-7f3a";

/// A site's broker: TLS and one user on one listener; the watcher reads on the other.
class QlxdSecuredBrokerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(broker_.start()) << broker_.log(); }

  std::string configuration(const std::string& device, const std::string& caFile,
                            const std::string& password) const {
    // The file ends in a newline that the broker's password lacks, so the login works only if the
    // service drops it.
    const std::string passwordFile = broker_.writeFile("qlxd.pass", password + "\n");
    return "[broker]\nurl = " + broker_.securedUrl() +
           "\nclient_id = qlxd-secured\nuser = " + kUser + "\npassword_file = " + passwordFile +
           "\nca_file = " + caFile + "\n\n[charger c1]\nport = " + device +
           "\ninterval = 1\nlog = off\n";
  }

  // Needs both topics: the availability must read online and a state must have come, whatever its
  // content.
  static bool online(const Topics& t) {
    const auto it = t.find("qlx/c1/availability");
    return it != t.end() && it->second == "online" && t.contains("qlx/c1/state");
  }

  MqttBroker broker_{MqttBroker::Secured{kUser, kPassword}};
};

TEST_F(QlxdSecuredBrokerTest, TheUserWithItsPasswordOverTlsPublishes) {
  SimulatedCharger charger({"--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  MqttWatcher watcher(broker_.port());
  QlxdProcess qlxd(configuration(charger.device(), broker_.caFile(), kPassword));
  ASSERT_TRUE(qlxd.start());
  EXPECT_TRUE(watcher.waitFor(online)) << qlxd.output() << broker_.log();
  EXPECT_TRUE(qlxd.waitForOutput("connected to broker 127.0.0.1")) << qlxd.output();
  // The password is read from its file and never shown.
  EXPECT_EQ(qlxd.output().find(kPassword), std::string::npos) << qlxd.output();
}

struct Refusal {
  const char* name;
  bool otherAuthority;  ///< the service trusts an authority that did not sign the broker
  const char* password;
  const char* said;  ///< what the service says of the broker's refusal
};

void PrintTo(const Refusal& r, std::ostream* out) {
  *out << r.name;
}

// Adds only the parameter interface, because the fixture already derives from Test; TestWithParam
// would bring in a second Test base.
class QlxdRefusedTest : public QlxdSecuredBrokerTest,
                        public ::testing::WithParamInterface<Refusal> {};

TEST_P(QlxdRefusedTest, TheServiceSaysWhyAndPublishesNothing) {
  const Refusal& r = GetParam();
  SimulatedCharger charger({"--hold-time"});
  ASSERT_FALSE(charger.device().empty());
  MqttWatcher watcher(broker_.port());
  QlxdProcess qlxd(configuration(
      charger.device(), r.otherAuthority ? broker_.otherCaFile() : broker_.caFile(), r.password));
  ASSERT_TRUE(qlxd.start());
  // Waiting for the refusal first makes the quiet three seconds below start after an attempt has
  // failed; they span three of the configured 1 s intervals.
  EXPECT_TRUE(qlxd.waitForOutput(r.said)) << qlxd.output();
  // It keeps trying, as for a broker that is down, but nothing reaches the broker.
  EXPECT_FALSE(watcher.waitFor([](const Topics& t) { return t.contains("qlx/c1/state"); },
                               std::chrono::seconds(3)))
      << qlxd.output();
  EXPECT_EQ(qlxd.output().find("connected to broker"), std::string::npos) << qlxd.output();
  EXPECT_EQ(qlxd.output().find(r.password), std::string::npos) << qlxd.output();
}

// With the wrong password the authority is right, so TLS succeeds and the broker itself refuses.
// With the other authority the password is right, but the handshake fails before it is sent.
INSTANTIATE_TEST_SUITE_P(
    EachWayOfBeingRefused, QlxdRefusedTest,
    ::testing::Values(Refusal{"WrongPassword", false, "not-the-password",
                              "refused the connection: Connection Refused: not authorised"},
                      Refusal{"CertificateOfAnotherAuthority", true, kPassword,
                              "certificate verify failed"}),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qlx::test
