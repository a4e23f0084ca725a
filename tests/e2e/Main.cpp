#include <gtest/gtest.h>

#include <QCoreApplication>

// The Qt serial port and event pump need an application object for their event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
