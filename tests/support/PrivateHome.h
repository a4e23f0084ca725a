#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace qlx::test {

/// Points the user's data and config folders of this test program, and of every program it
/// starts, at a temporary folder of its own: no test reads or writes the user's archive,
/// profile copies or settings, and test programs running side by side never share them.
class PrivateHome {
 public:
  PrivateHome() {
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const QString path = folder_.filePath(QString::fromLatin1(name));
      QDir().mkpath(path);
      qputenv(name, QFile::encodeName(path));
    }
  }

 private:
  QTemporaryDir folder_;
};

}  // namespace qlx::test
