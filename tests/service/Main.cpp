#include <gtest/gtest.h>

#include <QCoreApplication>

// The processes the tests start are QProcess objects, which want an application object.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
