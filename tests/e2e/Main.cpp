#include <gtest/gtest.h>

#include <QCoreApplication>

#include "tests/support/PrivateHome.h"

// The Qt serial port and event pump need an application object for their event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const qlx::test::PrivateHome home;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
