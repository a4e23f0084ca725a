#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qlx {

/// One value of a profile file: a number, a text, nothing (an empty field), or a value of
/// another kind (true, false, an array) that no key of a profile file takes.
struct DocumentValue {
  enum class Kind { Null, Number, Text, Other };
  Kind kind = Kind::Null;
  double number = 0.0;
  std::string text{};

  static DocumentValue null() { return {}; }
  static DocumentValue of(double n) { return {Kind::Number, n, {}}; }
  static DocumentValue of(std::string t) { return {Kind::Text, 0.0, std::move(t)}; }
  bool operator==(const DocumentValue&) const = default;
};

/// For test failure messages.
inline std::ostream& operator<<(std::ostream& out, const DocumentValue& v) {
  switch (v.kind) {
    case DocumentValue::Kind::Number:
      return out << v.number;
    case DocumentValue::Kind::Text:
      return out << '"' << v.text << '"';
    case DocumentValue::Kind::Null:
      return out << "null";
    default:
      return out << "(other)";
  }
}

/// A profile file as a flat list of values by their path of keys joined by dots
/// ("stages.stage2.voltage_V"); an object inside the file is the paths sharing its prefix.
struct ProfileDocument {
  std::vector<std::pair<std::string, DocumentValue>> values;

  /// The value at a path, or null when the document has none there.
  const DocumentValue* find(const std::string& path) const {
    for (const auto& [p, v] : values) {
      if (p == path) return &v;
    }
    return nullptr;
  }
};

/// Profile files at paths the user chooses, and the copies kept before every write in the
/// user's data folder.
class ProfileFiles {
 public:
  /// The largest profile file read: a profile file is a few kilobytes.
  static constexpr long long kMaxFileBytes = 1024LL * 1024;

  virtual ~ProfileFiles() = default;

  /// Writes the document as a file, replacing one that is there only once the new one is
  /// whole; false and the reason in error when it cannot.
  virtual bool write(const std::string& path, const ProfileDocument& document,
                     std::string& error) = 0;
  /// The file's values; nothing and one line in error when it cannot be read, is larger than
  /// kMaxFileBytes, is not JSON or does not hold one object.
  virtual std::optional<ProfileDocument> read(const std::string& path,
                                              std::string& error) const = 0;
  /// Saves a copy under this file name in the user's data folder; its full path, or nothing
  /// and the reason in error.
  virtual std::optional<std::string> saveCopy(const std::string& fileName,
                                              const ProfileDocument& document,
                                              std::string& error) = 0;
  /// The file names of the copies in the user's data folder, in no particular order.
  virtual std::vector<std::string> copyNames() const = 0;
  /// Removes the copy of this file name from the user's data folder; false when it cannot.
  virtual bool removeCopy(const std::string& fileName) = 0;
};

}  // namespace qlx
