#include "profile/ProfileFileFormat.h"

#include <cmath>
#include <cstdio>

#include "link/NumberText.h"
#include "link/Val.h"

namespace qlx {

namespace {

constexpr const char* kFormat = "QLX profile";
constexpr double kFormatVersion = 1;
const char* const kCombiners[] = {"none", "and", "or"};

/// The eight condition kinds c of both condition tables.
struct Kind {
  const char* key;
  const char* meaning;
  const char* unit;
};
constexpr Kind kKinds[8] = {
    {"voltage_above_V", "battery voltage above", "V"},
    {"voltage_rise_in_5_min", "battery voltage rise within 5 minutes", ""},
    {"temperature_above_C", "battery temperature above", "°C"},
    {"temperature_rise_C", "battery temperature rise above", "°C"},
    {"current_below_A", "charging current below", "A"},
    {"time_in_stage_above_min", "time in the stage above", "min"},
    {"charge_in_stage_above_Ah", "charge delivered in the stage above", "Ah"},
    {"charge_in_stage_percent", "charge in the stage, percent of the nominal capacity", "%"},
};

std::vector<ProfileFileKey> makeKeys() {
  std::vector<ProfileFileKey> keys{
      {{Ctl::Cmb0NV}, "nominal_voltage_V", "nominal battery voltage", "V"},
      {{Ctl::Txt1, 4},
       "protection.total_time_max_h",
       "maximum total charging time of all stages",
       "h"},
      {{Ctl::Txt0, 1}, "general.capacity_Ah", "nominal battery capacity", "Ah"},
      {{Ctl::Txt0, 2},
       "general.temperature_compensation_mV",
       "charging voltage compensation "
       "per degree",
       "mV/°C"},
      {{Ctl::Txt0, 3},
       "general.compensation_reference_C",
       "temperature at which no compensation applies",
       "°C"},
      {{Ctl::Txt0, 4},
       "general.derating_A_per_C",
       "output current reduction per degree above the derating temperature",
       "A/°C"},
      {{Ctl::Txt0, 5},
       "general.derating_start_C",
       "temperature above which the current is "
       "reduced",
       "°C"},
      {{Ctl::Txt1, 0},
       "protection.battery_temperature_above_C",
       "protection battery temperature",
       "°C"},
      {{Ctl::Txt1, 2}, "protection.charge_above_Ah", "protection charge amount (never sent)", "Ah"},
      {{Ctl::Txt1, 3}, "protection.stage", "stage for the protection (never sent)", ""},
      {{Ctl::Cmb2Total}, "stage_count", "number of stages", ""},
  };
  for (int s = 1; s <= 7; ++s) {
    const std::string stage = "stages.stage" + std::to_string(s);
    const std::string of = " of stage " + std::to_string(s);
    keys.push_back({{Ctl::Txt2, 2 * s - 2}, stage + ".voltage_V", "charging voltage" + of, "V"});
    keys.push_back({{Ctl::Txt2, 2 * s - 1}, stage + ".current_A", "charging current" + of, "A"});
  }
  for (int k = 0; k < 7; ++k) {
    const std::string from = "stage" + std::to_string(k + 1);
    for (int c = 0; c < 8; ++c) {
      const std::string path = "conditions." + from + "_to_next." + kKinds[c].key;
      const std::string meaning =
          "leaving stage " + std::to_string(k + 1) + " for the next: " + kKinds[c].meaning;
      keys.push_back({{Ctl::Cmb3Type, 8 * k + c},
                      path + ".combiner",
                      meaning + ", combiner (none, and, or)",
                      ""});
      keys.push_back({{Ctl::Txt3, 8 * k + c}, path + ".value", meaning, kKinds[c].unit});
    }
  }
  for (int s = 0; s < 7; ++s) {
    const std::string row = "any_stage.stage" + std::to_string(s + 1);
    const std::string from = "leaving stage " + std::to_string(s + 1) + " for any stage";
    keys.push_back({{Ctl::Cmb4SN, s}, row + ".target_stage", from + ": the stage it goes to", ""});
    for (int c = 0; c < 8; ++c) {
      const std::string path = row + "." + kKinds[c].key;
      const std::string meaning = from + ": " + kKinds[c].meaning;
      keys.push_back({{Ctl::Cmb4Type, 8 * s + c},
                      path + ".combiner",
                      meaning + ", combiner (none, and, or)",
                      ""});
      keys.push_back({{Ctl::Txt4, 8 * s + c}, path + ".value", meaning, kKinds[c].unit});
    }
  }
  return keys;
}

/// A stored text as a number: the text itself when it is one, what the field's value is
/// otherwise; nothing for an empty text.
DocumentValue numberOf(const std::string& text) {
  if (text.empty()) return DocumentValue::null();
  if (const auto parsed = numberOfText(text)) return DocumentValue::of(*parsed);
  return DocumentValue::of(shortestDouble(Val(text)));
}

int combinerOf(const std::string& stored) {
  return !stored.empty() && stored[0] >= '0' && stored[0] <= '2' ? stored[0] - '0' : 0;
}

std::string* conditionSlot(StoredProfile& p, CtlId id) {
  if (id.ctl == Ctl::Cmb3Type || id.ctl == Ctl::Txt3) return &p.next[id.index];
  if (id.ctl == Ctl::Cmb4Type || id.ctl == Ctl::Txt4) return &p.any[id.index];
  return nullptr;
}

/// The store text of a field that holds a plain value.
std::string* valueSlot(StoredProfile& p, CtlId id) {
  switch (id.ctl) {
    case Ctl::Txt0:
      return &p.general[id.index];
    case Ctl::Txt1:
      return &p.protect[id.index];
    case Ctl::Cmb2Total:
      return &p.stages[0];
    case Ctl::Txt2:
      return &p.stages[id.index + 1];
    default:
      return nullptr;
  }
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

StoredProfile StoredProfile::of(const ProfileStore& store, int p) {
  return {store.ProfGeneral[p], store.ProfProtect[p], store.ProfStages[p],
          store.ProfNext[p],    store.ProfAny[p],     store.ProfTarget[p]};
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
  StoredProfile p = file.profile;
  for (const ProfileFileKey& key : profileFileKeys()) {
    DocumentValue value;
    if (key.id.ctl == Ctl::Cmb0NV) {
      value = numberOf(file.nominal);
    } else if (key.id.ctl == Ctl::Cmb4SN) {
      const std::string& t = p.target[key.id.index];
      value = t.empty() ? DocumentValue::null() : DocumentValue::of(std::floor(Val(t)) + 1);
    } else if (key.id.ctl == Ctl::Cmb3Type || key.id.ctl == Ctl::Cmb4Type) {
      value = DocumentValue::of(std::string(kCombiners[combinerOf(*conditionSlot(p, key.id))]));
    } else if (std::string* stored = conditionSlot(p, key.id)) {
      value = numberOf(stored->size() > 1 ? stored->substr(1) : "");
    } else {
      value = numberOf(*valueSlot(p, key.id));
    }
    d.values.emplace_back(key.path, std::move(value));
  }
  return d;
}

std::optional<ProfileFile> readProfileDocument(const ProfileDocument& document,
                                               std::string& error) {
  const DocumentValue* format = document.find("format");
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
  // Every key is looked at before anything is taken, so that a bad file changes nothing.
  auto need = [&](const std::string& path, DocumentValue::Kind kind,
                  bool nullable) -> const DocumentValue* {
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
    const bool combiner = key.id.ctl == Ctl::Cmb3Type || key.id.ctl == Ctl::Cmb4Type;
    const bool required = combiner || key.id.ctl == Ctl::Cmb0NV || key.id.ctl == Ctl::Cmb2Total;
    const DocumentValue* v = need(key.path, combiner ? K::Text : K::Number, !required);
    if (v == nullptr) return std::nullopt;
    if (key.id.ctl == Ctl::Cmb0NV) {
      file.nominal = text(*v);
      p.general[0] = file.nominal;
    } else if (key.id.ctl == Ctl::Cmb4SN) {
      p.target[key.id.index] = v->kind == K::Number ? numberText(v->number - 1) : "";
    } else if (combiner) {
      int index = -1;
      for (int i = 0; i < 3; ++i) {
        if (v->text == kCombiners[i]) index = i;
      }
      if (index < 0) {
        error = "\"" + key.path + "\" must be \"none\", \"and\" or \"or\", not \"" + v->text + "\"";
        return std::nullopt;
      }
      // The combiner comes before its value in the table, so the value is appended to it.
      *conditionSlot(p, key.id) = std::to_string(index);
    } else if (std::string* stored = conditionSlot(p, key.id)) {
      *stored += text(*v);
    } else {
      *valueSlot(p, key.id) = text(*v);
    }
  }
  return file;
}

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
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", at.year, at.month, at.day,
                at.hour, at.minute, at.second);
  return (model.empty() ? std::string("charger") : model) + "-profile" +
         std::to_string(profileNumber) + "-" + stamp + ".json";
}

}  // namespace qlx
