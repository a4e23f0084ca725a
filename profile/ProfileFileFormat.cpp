/*
 * Turns a charger profile into a keyed document and back. Both directions walk the same key list,
 * built once from the field table, so a key is written and read under the same path and in the
 * same order. Texts are converted on the way: targets are 0-based in the store and 1-based in the
 * document, and a condition's single stored text is split into a combiner name and a number.
 * Reading checks format, version and number range before it takes any field, and returns either a
 * whole profile or nothing with one line of error. The remaining functions serve callers that
 * compare field texts or name backup copies.
 */
#include "profile/ProfileFileFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

constexpr const char* kFormat = "QLX profile";
constexpr double kFormatVersion = 1;

// Keeps the order of the field table and leaves out fields without a key. The reader depends on
// that order to put a condition's text together.
std::vector<ProfileFileKey> makeKeys() {
  std::vector<ProfileFileKey> keys;
  for (const ProfileField& f : profileFields()) {
    if (!f.key.empty()) keys.push_back({f.id, f.key, f.meaning, f.unit});
  }
  return keys;
}

/// A stored text as a number: the text itself when it is one, what the field's value is
/// otherwise; nothing for an empty text.
DocumentValue numberOf(const std::string& text) {
  // Null keeps an empty field apart from one that holds 0; the reader turns it back into an empty
  // text.
  if (text.empty()) return DocumentValue::null();
  if (const auto parsed = numberOfText(text)) return DocumentValue::of(*parsed);
  return DocumentValue::of(shortestDouble(Val(text)));
}

const char* kindName(DocumentValue::Kind kind) {
  switch (kind) {
    case DocumentValue::Kind::Null:
      return "null";
    case DocumentValue::Kind::Number:
      return "a number";
    case DocumentValue::Kind::Text:
      return "a text";
    default:
      return "neither a number nor a text";
  }
}

}  // namespace

// A StoredProfile has a single row, hence the fixed index 0, whichever profile of the store it was
// copied from.
std::string& storedText(StoredProfile& p, const ProfileField& f) {
  return storeText(p, 0, f);
}

const std::string& storedText(const StoredProfile& p, const ProfileField& f) {
  return storeText(p, 0, f);
}

std::string fileEntryText(const StoredProfile& p, const ProfileField& f) {
  const std::string& stored = storedText(p, f);
  switch (f.scale) {
    case FieldScale::Target:
      // A stored target "2" is shown as "3"; an unset target stays empty, as it would otherwise
      // come out as a stage number.
      return stored.empty() ? "" : numberText(Val(stored) + 1);
    case FieldScale::Combiner:
      return std::string(kCombinerNames[storedCombiner(stored)]);
    default:
      return f.kind >= 0 ? storedConditionValue(stored) : stored;
  }
}

StoredProfile StoredProfile::of(const ProfileStore& store, int p) {
  // Every element of the store is the place of a row, so the rows copy the whole profile.
  StoredProfile profile;
  // The combiner and value of a condition share one text, so it may be copied twice with the same
  // result.
  for (const ProfileField& f : profileFields()) storedText(profile, f) = storeText(store, p, f);
  return profile;
}

const std::vector<ProfileFileKey>& profileFileKeys() {
  static const std::vector<ProfileFileKey> keys = makeKeys();
  return keys;
}

ProfileDocument profileDocument(const ProfileFile& file) {
  ProfileDocument d;
  d.values.emplace_back("format", DocumentValue::of(std::string(kFormat)));
  d.values.emplace_back("format_version", DocumentValue::of(kFormatVersion));
  d.values.emplace_back("model", DocumentValue::of(file.model));
  d.values.emplace_back("profile", DocumentValue::of(static_cast<double>(file.profileNumber)));
  for (const ProfileFileKey& key : profileFileKeys()) {
    const ProfileField& f = *profileField(key.id);
    DocumentValue value;
    // The nominal voltage is tested first because it is taken from file.nominal, not from the
    // profile's own text.
    if (f.limit == FieldLimit::NominalVoltage) {
      value = numberOf(file.nominal);
    } else if (f.scale == FieldScale::Target) {
      const std::string& t = storedText(file.profile, f);
      value = t.empty() ? DocumentValue::null() : DocumentValue::of(std::floor(Val(t)) + 1);
    } else if (f.scale == FieldScale::Combiner) {
      value = DocumentValue::of(
          std::string(kCombinerNames[storedCombiner(storedText(file.profile, f))]));
    } else if (f.kind >= 0) {
      value = numberOf(storedConditionValue(storedText(file.profile, f)));
    } else {
      value = numberOf(storedText(file.profile, f));
    }
    d.values.emplace_back(key.path, std::move(value));
  }
  return d;
}

namespace {

// No number of a profile file is larger in size: the largest setting is a few thousand.
constexpr double kLargestFileNumber = 1e6;

}  // namespace

std::optional<ProfileFile> readProfileDocument(const ProfileDocument& document,
                                               std::string& error) {
  const DocumentValue* format = document.find("format");
  // The format is tested before the version, so that an unrelated document is reported as no
  // profile file at all.
  if (format == nullptr || format->kind != DocumentValue::Kind::Text || format->text != kFormat) {
    error = std::string("not a profile file: it has no \"format\": \"") + kFormat + "\"";
    return std::nullopt;
  }
  const DocumentValue* version = document.find("format_version");
  if (version == nullptr || version->kind != DocumentValue::Kind::Number ||
      version->number != kFormatVersion) {
    error = "a profile file of another format version than 1";
    return std::nullopt;
  }
  // Every number is held to a range before any conversion: no setting comes near a million,
  // and a number beyond what an integer or a float holds must not reach one.
  for (const auto& [path, value] : document.values) {
    if (value.kind != DocumentValue::Kind::Number) continue;
    // The test for finite numbers is needed besides the range: a NaN compares false with the limit
    // and would pass it.
    if (!std::isfinite(value.number) || std::fabs(value.number) > kLargestFileNumber) {
      error = "\"" + path + "\" lies outside the range of every setting (beyond a million)";
      return std::nullopt;
    }
  }
  // Every key is looked at before anything is taken, so that a bad file changes nothing.
  auto need = [&](const std::string& path, DocumentValue::Kind kind,
                  bool nullable) -> const DocumentValue* {
    // Returns the value when it has the wanted kind, or is null where null is allowed. Otherwise
    // it sets error and returns a null pointer, on which the caller must stop so that the first
    // fault is the one reported.
    const DocumentValue* v = document.find(path);
    if (v == nullptr) {
      error = "the key \"" + path + "\" is missing";
      return nullptr;
    }
    if (v->kind == kind || (nullable && v->kind == DocumentValue::Kind::Null)) return v;
    error = "\"" + path + "\" must be " + kindName(kind) + (nullable ? " or null" : "") + ", not " +
            kindName(v->kind);
    return nullptr;
  };
  using K = DocumentValue::Kind;
  ProfileFile file;
  const DocumentValue* model = need("model", K::Text, false);
  const DocumentValue* profile = model ? need("profile", K::Number, false) : nullptr;
  if (profile == nullptr) return std::nullopt;
  file.model = model->text;
  file.profileNumber = static_cast<int>(profile->number);
  StoredProfile& p = file.profile;
  auto text = [](const DocumentValue& v) {
    return v.kind == K::Number ? numberText(v.number) : std::string{};
  };
  for (const ProfileFileKey& key : profileFileKeys()) {
    const ProfileField& f = *profileField(key.id);
    const bool combiner = f.scale == FieldScale::Combiner;
    const bool nominal = f.limit == FieldLimit::NominalVoltage;
    // These three may not be null: a combiner has "none" for being unused, and a profile needs its
    // nominal voltage and stage count. Any other entry may be null, but its key must still be
    // present.
    const bool required = combiner || nominal || f.scale == FieldScale::StageCount;
    const DocumentValue* v = need(key.path, combiner ? K::Text : K::Number, !required);
    if (v == nullptr) return std::nullopt;
    std::string& stored = storedText(p, f);
    if (nominal) {
      // The number passes through numberText, so 12 and 12.0 give the same text; loading compares
      // this text with the charger's own.
      file.nominal = text(*v);
      stored = file.nominal;
    } else if (f.scale == FieldScale::Target) {
      // Undoes the shift made on writing: 3 in the document is stored as "2", and null as an empty
      // text.
      stored = v->kind == K::Number ? numberText(v->number - 1) : "";
    } else if (combiner) {
      const auto at = std::find(kCombinerNames.begin(), kCombinerNames.end(), v->text);
      if (at == kCombinerNames.end()) {
        error = "\"" + key.path + "\" must be \"none\", \"and\" or \"or\", not \"" + v->text + "\"";
        // The position in kCombinerNames is the stored digit. This assignment replaces the whole
        // text, so it would wipe out a value entered before it.
        return std::nullopt;
      }
      // The combiner comes before its value in the table, so the value is appended to it.
      stored = std::to_string(at - kCombinerNames.begin());
    } else if (f.kind >= 0) {
      // With a combiner at position 1 and a value of 30, the text grows from "1" to "130"; a null
      // value leaves the digit alone.
      stored += text(*v);
    } else {
      stored = text(*v);
    }
  }
  return file;
}

// Numbers match within a billionth of the first one's size, or within 1e-9 when that is below 1.
// An empty text equals only another empty text, so it differs from "0".
bool sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  if (a.empty() || b.empty()) return false;
  const auto x = numberOfText(a);
  const auto y = numberOfText(b);
  if (!x || !y) return false;
  return std::fabs(*x - *y) <= 1e-9 * std::max(1.0, std::fabs(*x));
}

std::string copyFileName(const std::string& model, int profileNumber, const CalendarTime& at) {
  char stamp[32];
  // Zero padding from year down to second makes the stamps of one model and profile sort by time
  // as plain text.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", at.year, at.month, at.day,
                at.hour, at.minute, at.second);
  return (model.empty() ? std::string("charger") : model) + "-profile" +
         std::to_string(profileNumber) + "-" + stamp + ".json";
}

}  // namespace qlx
