#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/PrivateHome.h"

// The processes the tests start are QProcess objects, which want an application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qlx::test::PrivateHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
