#include "platform/qt/QtTextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <array>

#include "platform/qt/WholeFile.h"

namespace qlx {

namespace {

QString qtPath(const std::string& path) {
  return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. Done by hand because Qt's own
// converters have it only when Qt is built with ICU; the five bytes Windows leaves undefined
// stay the control characters of the same number, as Windows reads them.
constexpr std::array<char16_t, 32> kWindows1252From80{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(const QByteArray& bytes) {
  QString text = QStringDecoder(QStringConverter::Latin1)(bytes);
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x80 && u <= 0x9F) c = QChar(kWindows1252From80[u - 0x80]);
  }
  return text;
}

// The core holds UTF-8. Logs saved by older versions and by other programs on the bench are
// often in Windows-1252, so bytes that are not valid UTF-8 are taken for such a file.
std::string asUtf8(const QByteArray& bytes) {
  // Qt's decoder drops a leading byte-order mark and notes any invalid sequence.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8(bytes);
  return (utf8.hasError() ? fromWindows1252(bytes) : text).toStdString();
}

}  // namespace

bool QtTextFiles::exists(const std::string& path) const {
  return QFileInfo(qtPath(path)).isFile();
}

bool QtTextFiles::isSpecial(const std::string& path) const {
  const QFileInfo info(qtPath(path));
  return info.exists() && !info.isFile() && !info.isDir();
}

bool QtTextFiles::writeLines(const std::string& path, const std::vector<std::string>& lines,
                             std::string& error) {
  // The lines are the core's UTF-8 as they are, without a byte-order mark, which other readers
  // would take for text. The file replaces an earlier one only once it is whole: a log cut by
  // a full disk would pass for a shorter log.
  QByteArray bytes;
  for (const auto& line : lines) {
    bytes.append(line.data(), static_cast<qsizetype>(line.size()));
    bytes.append("\r\n", 2);
  }
  return writeWholeFile(qtPath(path), bytes, error);
}

std::optional<std::string> QtTextFiles::readText(const std::string& path,
                                                 std::string& error) const {
  QFile file(qtPath(path));
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  // Read no further than the limit, also from a pipe or a device that has no size: time and
  // memory stay in proportion to what is taken.
  const QByteArray data = file.read(kMaxTextBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  if (data.size() > kMaxTextBytes) {
    error = "larger than 16 MB: no log is near that size (a full ring is under 200 KB)";
    return std::nullopt;
  }
  qsizetype start = 0;
  for (qsizetype line = 1; start < data.size(); ++line) {
    qsizetype end = data.indexOf('\n', start);
    if (end < 0) end = data.size();
    const qsizetype length = end - start - (end > start && data[end - 1] == '\r' ? 1 : 0);
    if (length > static_cast<qsizetype>(kMaxLineBytes)) {
      error = "line " + std::to_string(line) + " is longer than 64 KB: no line of a log is";
      return std::nullopt;
    }
    start = end + 1;
  }
  return asUtf8(data);
}

}  // namespace qlx
