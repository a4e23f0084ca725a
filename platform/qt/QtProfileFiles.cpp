/*
 * Writes a profile document as indented JSON and reads it back, turning a flat list of dotted
 * paths into nested objects and the objects into paths again. Writing goes through jsonText and
 * then save, which replaces the target only as a whole. Making a copy joins both directions: it
 * claims a free name in the copy folder, saves there, then reads the file and compares. Reading
 * and saving report a failure as false or an empty optional, with a one-line message in error. The
 * only state is the folder given at construction.
 */
#include "platform/qt/QtProfileFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "platform/qt/WholeFile.h"

namespace qlx {

namespace {

// Copies of one profile of one model made within the same second, at most.
constexpr int kMaxCopiesASecond = 99;

// Kinds other than Number and Text are written as null, so a boolean or an array that flatten
// marked Other does not keep its value when the document is written again.
QJsonValue jsonOf(const DocumentValue& v) {
  switch (v.kind) {
    case DocumentValue::Kind::Number:
      return v.number;
    case DocumentValue::Kind::Text:
      return QString::fromStdString(v.text);
    default:
      return QJsonValue::Null;
  }
}

/// Places a value at its dotted path, making the objects on the way.
void place(QJsonObject& object, QStringView path, const QJsonValue& value) {
  const qsizetype dot = path.indexOf(u'.');
  if (dot < 0) {
    object.insert(path.toString(), value);
    return;
  }
  const QString key = path.left(dot).toString();
  // toObject gives a copy, empty when the key is missing or holds something else, so the changed
  // copy has to be inserted again below. With a.b = 1 in place, a.c = 2 takes out {b: 1}, adds c
  // and puts back {b: 1, c: 2}.
  QJsonObject inner = object.value(key).toObject();
  place(inner, path.mid(dot + 1), value);
  object.insert(key, inner);
}

// The reverse of place: a leaf is listed under the keys above it joined by dots, so {a: {b: 1}}
// gives a.b = 1. An object without members leaves no entry.
void flatten(const QJsonObject& object, const QString& prefix, ProfileDocument& out) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QString path = prefix.isEmpty() ? it.key() : prefix + u'.' + it.key();
    const QJsonValue& v = it.value();
    if (v.isObject()) {
      flatten(v.toObject(), path, out);
      continue;
    }
    DocumentValue value;
    if (v.isDouble()) {
      value = DocumentValue::of(v.toDouble());
    } else if (v.isString()) {
      value = DocumentValue::of(v.toString().toStdString());
    } else if (!v.isNull()) {
      // Booleans and arrays end here; a null keeps the kind a new DocumentValue starts with.
      value.kind = DocumentValue::Kind::Other;
    }
    out.values.emplace_back(path.toStdString(), std::move(value));
  }
}

// QJsonObject keeps its keys sorted, so the text does not depend on the order of the values, and a
// path given twice keeps its last value. saveCopy relies on this when it compares two texts.
QByteArray jsonText(const ProfileDocument& document) {
  QJsonObject root;
  for (const auto& [path, value] : document.values) {
    place(root, QString::fromStdString(path), jsonOf(value));
  }
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool save(const QString& path, const QByteArray& data, std::string& error) {
  // The old file stays until the new one is whole.
  std::string why;
  if (!writeWholeFile(path, data, why)) {
    error = "cannot write " + path.toStdString() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace

std::string profileJsonText(const ProfileDocument& document) {
  return jsonText(document).toStdString();
}

QtProfileFiles::QtProfileFiles(QString copyFolder) : copyFolder_(std::move(copyFolder)) {}

bool QtProfileFiles::write(const std::string& path, const ProfileDocument& document,
                           std::string& error) {
  return save(QString::fromStdString(path), jsonText(document), error);
}

std::optional<ProfileDocument> QtProfileFiles::read(const std::string& path,
                                                    std::string& error) const {
  const QString name = QString::fromStdString(path);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    error = "cannot open " + path + ": " + file.errorString().toStdString();
    return std::nullopt;
  }
  // Checked before reading, so a huge file is never loaded into memory.
  if (file.size() > kMaxFileBytes) {
    error = path + " is not a profile file: it is larger than 1 MB";
    return std::nullopt;
  }
  // The file may have grown since the size check, so the read is bounded too. The one byte past
  // the limit tells a file that is too long from one exactly at the limit.
  const QByteArray data = file.read(kMaxFileBytes + 1);
  if (file.error() != QFileDevice::NoError || data.size() > kMaxFileBytes) {
    error = "cannot read " + path + ": " + file.errorString().toStdString();
    return std::nullopt;
  }
  QJsonParseError parse;
  const QJsonDocument json = QJsonDocument::fromJson(data, &parse);
  if (parse.error != QJsonParseError::NoError) {
    error = path + " is not a profile file: not JSON (" + parse.errorString().toStdString() +
            " at byte " + std::to_string(parse.offset) + ")";
    return std::nullopt;
  }
  if (!json.isObject()) {
    error = path + " is not a profile file: it holds no JSON object";
    return std::nullopt;
  }
  ProfileDocument document;
  flatten(json.object(), {}, document);
  return document;
}

QString QtProfileFiles::copyFolder() const {
  // writableLocation may give an empty string, so callers test the result before using it as a
  // folder.
  return copyFolder_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : copyFolder_;
}

std::vector<std::string> QtProfileFiles::copyNames() const {
  const QString folder = copyFolder();
  if (folder.isEmpty()) return {};
  std::vector<std::string> names;
  // These are bare names without the folder, the form removeCopy takes. A folder that does not
  // exist yet gives an empty list.
  for (const QString& name : QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files)) {
    names.push_back(name.toStdString());
  }
  return names;
}

bool QtProfileFiles::removeCopy(const std::string& fileName) {
  const QString name = QString::fromStdString(fileName);
  // Only a name inside the folder: never a path that leads out of it.
  if (name.isEmpty() || name.contains(u'/') || name == QLatin1String("..")) return false;
  const QString folder = copyFolder();
  return !folder.isEmpty() && QFile::remove(QDir(folder).filePath(name));
}

std::optional<std::string> QtProfileFiles::saveCopy(const std::string& fileName,
                                                    const ProfileDocument& document,
                                                    std::string& error) {
  const QString folder = copyFolder();
  if (folder.isEmpty() || !QDir().mkpath(folder)) {
    error = "the data folder " + (folder.isEmpty() ? std::string("(none)") : folder.toStdString()) +
            " cannot be made";
    return std::nullopt;
  }
  // Each write keeps its own copy: a second charger of the model written in the same second
  // takes the name with the next number. The name is claimed by creating it, so two programs
  // never take the same one.
  const QString given = QString::fromStdString(fileName);
  // The number goes before the ending, so .json (5 characters) is cut off first: a.json is tried,
  // then a-2.json, up to a-99.json.
  const QString stem = given.endsWith(QLatin1String(".json")) ? given.chopped(5) : given;
  QString path;
  for (int n = 1; n <= kMaxCopiesASecond && path.isEmpty(); ++n) {
    const QString candidate = QDir(folder).filePath(
        n == 1 ? given : stem + u'-' + QString::number(n) + QLatin1String(".json"));
    QFile claim(candidate);
    // NewOnly makes the open fail when the file exists. A success leaves an empty file that holds
    // the name until save replaces it, and the path now set ends the loop.
    if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) path = candidate;
  }
  if (path.isEmpty()) {
    error = "no free name for the copy " + fileName + " in " + folder.toStdString();
    return std::nullopt;
  }
  const QByteArray text = jsonText(document);
  if (!save(path, text, error)) {
    // Without this the claimed name would stay behind as an empty file and be listed among the
    // copies.
    QFile::remove(path);
    return std::nullopt;
  }
  // Read back before the charger is written: only a copy that is on the disk whole counts.
  std::string why;
  const auto back = read(path.toStdString(), why);
  // Texts are compared, not documents: a value of kind Other comes back from the file as null, and
  // both give the same text.
  if (!back || jsonText(*back) != text) {
    error = "the copy " + path.toStdString() + " does not read back as written" +
            (why.empty() ? std::string{} : ": " + why);
    QFile::remove(path);
    return std::nullopt;
  }
  return QDir::toNativeSeparators(path).toStdString();
}

}  // namespace qlx
