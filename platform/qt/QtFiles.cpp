/*
 * Reads and writes whole text files in one folder, as lists of lines. Writing builds the full
 * content in memory and passes it on in one piece; reading accepts either line end, so a file may
 * come back with different bytes once rewritten.
 */
#include "platform/qt/QtFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/qt/WholeFile.h"

namespace qlx {

QtFiles::QtFiles(QString folder) : folder_(std::move(folder)) {}

QString QtFiles::path(const std::string& name) const {
  return QDir(folder_).filePath(QString::fromStdString(name));
}

bool QtFiles::exists(const std::string& name) const {
  return QFileInfo(path(name)).isFile();
}

bool QtFiles::writeLines(const std::string& name, const std::vector<std::string>& lines) {
  // The old file is replaced only once every line is written, so a failed write never leaves
  // a truncated settings file behind.
  QByteArray bytes;
  for (const auto& line : lines) {
    bytes.append(line.data(), static_cast<qsizetype>(line.size()));
    bytes.append('\n');
  }
  writeError_.clear();
  return writeWholeFile(path(name), bytes, writeError_);
}

std::optional<std::vector<std::string>> QtFiles::readLines(const std::string& name) const {
  QFile file(path(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  // readAll gives no sign of failure itself; this check keeps a failed read apart from an empty
  // file, which yields an empty list.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  std::vector<std::string> lines;
  qsizetype start = 0;
  while (start < data.size()) {
    qsizetype end = data.indexOf('\n', start);
    const bool lastWithoutEnd = end < 0;
    if (lastWithoutEnd) end = data.size();
    qsizetype stop = end;
    // Only one "\r" directly before the line end goes; the test against start keeps an empty line
    // from reaching into the line before.
    if (stop > start && data[stop - 1] == '\r') --stop;
    // "a\r\n\nb" gives "a", "" and "b"; a final "\n" adds no empty line.
    lines.emplace_back(data.constData() + start, static_cast<std::size_t>(stop - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> QtFiles::list(const std::string& extension) const {
  const QStringList names = QDir(folder_).entryList(
      {QStringLiteral("*") + QString::fromStdString(extension)}, QDir::Files, QDir::Name);
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(names.size()));
  for (const auto& n : names) out.push_back(n.toStdString());
  return out;
}

}  // namespace qlx
