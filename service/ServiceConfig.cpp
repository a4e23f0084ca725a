/*
 * Turns configuration text into a checked ServiceConfig, or into one error message that names its
 * line where there is one. parseServiceConfig() lets inih pull lines through reader() and pass
 * keys to handler(), which fills the broker or a charger; both callbacks share one Reading, whose
 * line counter places each finding. Rules that span keys or sections are checked after the last
 * line, because keys may come in any order. Findings don't stop the reading, but a single one
 * means that no configuration is returned.
 */
#include "service/ServiceConfig.h"

#include <ini.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <set>

namespace qlx {

namespace {

// The trailing space is part of the match: a bare [charger] is reported as an unknown section.
constexpr std::string_view kChargerSection = "charger ";
constexpr int kMaxIntervalSeconds = 86400;
constexpr int kMinLogEverySeconds = 60;
constexpr std::size_t kMaxNameLength = 64;
// The service's own topics sit under PREFIX/qlxd/, so no charger may take that name.
constexpr std::string_view kReservedName = "qlxd";

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The whole text must be the number: "60x", " 60", "+60", empty text and values beyond int give
// nothing. A minus sign is accepted, so callers check the lower bound themselves.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A topic level MQTT and Home Assistant's object ids both take as it is.
bool isTopicName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength &&
         std::all_of(name.begin(), name.end(), [](char c) {
           // Explicit ranges keep the test independent of the locale and well defined for negative
           // char values, which std::isalnum is not.
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
         });
}

// No wildcard, no empty level, no leading or trailing slash: a prefix of concrete topics.
bool isTopicPrefix(std::string_view prefix) {
  if (prefix.empty() || prefix.front() == '/' || prefix.back() == '/') return false;
  if (prefix.find("//") != std::string_view::npos) return false;
  return prefix.find_first_of("+#") == std::string_view::npos;
}

// The text being read line by line, so every finding can name its line: inih reads through
// reader() and calls handler() for each key right after reading its line.
struct Reading {
  // A view into the caller's text, which must outlive the parse; reader() shortens it from the
  // front.
  std::string_view rest;
  int line = 0;
  bool lineTooLong = false;
  ServiceConfig config;
  std::map<std::string, int> sectionLines;  // the line of each section's header
  std::set<std::pair<std::string, std::string>> keysSeen;
  std::string section;  // the section of the keys being read
  bool brokerSeen = false;
  // Set once a url has passed every check, not merely when the key appears.
  bool urlSeen = false;
  // 0 means that no line holds the error; the message then goes out without a "line N" prefix.
  int errorLine = 0;
  std::string error;

  // Keeps the first finding and ignores later ones, so callers may go on after a failure without
  // hiding its cause. Replacing a finding means clearing error first.
  void fail(int at, std::string reason) {
    if (!error.empty()) return;
    errorLine = at;
    error = std::move(reason);
  }
};

// Stands in for fgets: one line per call, null at the end of the text. Each line goes out with a
// newline, even a last one that lacked it, so inih's line count and r.line stay in step.
char* reader(char* str, int num, void* stream) {
  auto& r = *static_cast<Reading*>(stream);
  if (r.rest.empty()) return nullptr;
  const auto end = r.rest.find('\n');
  std::string_view line = r.rest.substr(0, end == std::string_view::npos ? r.rest.size() : end);
  r.rest.remove_prefix(end == std::string_view::npos ? r.rest.size() : end + 1);
  ++r.line;
  // The newline and the terminator need two bytes of the buffer: with num = 200, 198 characters
  // still fit and 199 are refused.
  if (line.size() + 1 >= static_cast<std::size_t>(num)) {
    r.fail(r.line, "line too long (at most " + std::to_string(num - 2) + " characters)");
    r.lineTooLong = true;
    line = {};
  }
  // Section headers are noted here: inih tells of a section only through its keys, and an
  // empty section would otherwise go unseen.
  const std::string text = trimmed(line);
  if (text.starts_with('[') && text.ends_with(']')) {
    const std::string name = trimmed(std::string_view(text).substr(1, text.size() - 2));
    if (r.sectionLines.contains(name)) {
      r.fail(r.line, "section [" + name + "] appears twice");
    } else {
      r.sectionLines[name] = r.line;
    }
  }
  // A line cut for its length is empty here, with no characters to copy.
  if (!line.empty()) std::memcpy(str, line.data(), line.size());
  str[line.size()] = '\n';
  str[line.size() + 1] = '\0';
  return str;
}

// The pointer leads into the chargers vector, so it holds only until the next charger is added.
ChargerConfig* chargerNamed(Reading& r, const std::string& name) {
  for (auto& c : r.config.chargers) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

void readBrokerUrl(Reading& r, const std::string& value) {
  BrokerConfig& b = r.config.broker;
  std::string_view rest = value;
  if (rest.starts_with("mqtt://")) {
    rest.remove_prefix(7);
    b.tls = false;
    b.port = 1883;
  } else if (rest.starts_with("mqtts://")) {
    rest.remove_prefix(8);
    b.tls = true;
    b.port = 8883;
  } else {
    return r.fail(r.line, "url must start with mqtt:// or mqtts://: " + value);
  }
  if (rest.ends_with('/')) rest.remove_suffix(1);
  const auto colon = rest.rfind(':');
  // A bracketed IPv6 address holds colons of its own.
  const bool hasPort =
      colon != std::string_view::npos && rest.find(']', colon) == std::string_view::npos;
  std::string host(hasPort ? rest.substr(0, colon) : rest);
  if (hasPort) {
    const auto port = wholeNumber(rest.substr(colon + 1));
    if (!port || *port < 1 || *port > 65535) {
      return r.fail(r.line, "url has no valid port (1 to 65535): " + value);
    }
    b.port = *port;
  }
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  // Refuses a path, user data before '@' and blanks, none of which this parser splits off; a user
  // name has its own key.
  if (host.empty() || host.find_first_of("/@ ") != std::string::npos) {
    return r.fail(r.line, "url has no valid host: " + value);
  }
  b.host = host;
  r.urlSeen = true;
}

void readBrokerKey(Reading& r, const std::string& key, const std::string& value) {
  BrokerConfig& b = r.config.broker;
  if (key == "url") return readBrokerUrl(r, value);
  if (key == "user") {
    b.user = value;
  } else if (key == "password") {
    // A case of its own, so the user learns what to write instead of reading "unknown key". The
    // message leaves the value out, so the password isn't repeated there.
    r.fail(r.line,
           "a password is never written in the configuration: name a file holding it with "
           "password_file");
  } else if (key == "password_file") {
    if (value.empty()) return r.fail(r.line, "password_file is empty");
    b.passwordFile = value;
    // Kept because the check that a user is given must wait for the end of the text: user may
    // stand below password_file.
    b.passwordFileLine = r.line;
  } else if (key == "ca_file") {
    b.caFile = value;
  } else if (key == "client_id") {
    if (value.empty() || value.size() > 23 * 8)
      return r.fail(r.line, "client_id is empty or too long");
    b.clientId = value;
  } else if (key == "prefix" || key == "discovery_prefix") {
    if (!isTopicPrefix(value)) {
      return r.fail(r.line, key + " must be a topic without wildcards or empty levels: " + value);
    }
    (key == "prefix" ? b.prefix : b.discoveryPrefix) = value;
  } else {
    r.fail(r.line, "unknown key '" + key + "' in [broker]");
  }
}

void readChargerKey(Reading& r, ChargerConfig& c, const std::string& key,
                    const std::string& value) {
  if (key == "port") {
    if (value.empty()) return r.fail(r.line, "port is empty");
    c.port = value;
  } else if (key == "interval") {
    const auto seconds = parseDurationSeconds(value);
    if (!seconds || *seconds < 1 || *seconds > kMaxIntervalSeconds) {
      return r.fail(r.line, "interval must be a duration from 1 s to 1 d (60, 30s, 5m): " + value);
    }
    c.intervalSeconds = *seconds;
  } else if (key == "log") {
    // Named schedules come first because they are no durations. Only "off" and "never" give 0; a
    // written "0" falls below the one-minute minimum and is refused.
    static const std::map<std::string, int, std::less<>> kNamed{
        {"off", 0}, {"never", 0}, {"hourly", 3600}, {"daily", 86400}, {"weekly", 7 * 86400}};
    if (const auto named = kNamed.find(value); named != kNamed.end()) {
      c.logEverySeconds = named->second;
      return;
    }
    const auto seconds = parseDurationSeconds(value);
    if (!seconds || *seconds < kMinLogEverySeconds) {
      return r.fail(
          r.line, "log must be hourly, daily, weekly, off or a duration of at least 1 m: " + value);
    }
    c.logEverySeconds = *seconds;
  } else {
    r.fail(r.line, "unknown key '" + key + "' in [charger " + c.name + "]");
  }
}

// Returns 1 on every path: inih takes 0 for an error on that line, which parseServiceConfig()
// would then report as bad syntax.
int handler(void* user, const char* section, const char* name, const char* value) {
  auto& r = *static_cast<Reading*>(user);
  if (r.lineTooLong) {
    r.lineTooLong = false;
    return 1;
  }
  const std::string key = name;
  const std::string text = value;
  // inih itself passes repeated keys on, and the later value would silently win. The section is
  // part of the entry, so each charger can have its own port.
  if (!r.keysSeen.insert({section, key}).second) {
    r.fail(r.line, "'" + key + "' given twice in [" + section + "]");
    return 1;
  }
  const std::string_view s = section;
  if (s == "broker") {
    r.brokerSeen = true;
    readBrokerKey(r, key, text);
  } else if (s.starts_with(kChargerSection)) {
    const std::string chargerName = trimmed(s.substr(kChargerSection.size()));
    ChargerConfig* charger = chargerNamed(r, chargerName);
    // The first key of a section creates its charger, so a header without keys leaves none behind;
    // checkSections() relies on this. The name is checked there too, not here.
    if (charger == nullptr) {
      r.config.chargers.emplace_back();
      charger = &r.config.chargers.back();
      charger->name = chargerName;
      charger->line = r.sectionLines.contains(s.data()) ? r.sectionLines[s.data()] : r.line;
    }
    // Keys of other named sections pass without a finding here, as checkSections() reports the
    // section itself.
    readChargerKey(r, *charger, key, text);
  } else if (s.empty()) {
    r.fail(r.line, "'" + key + "' stands before any section");
  }
  return 1;
}

// What inih alone finds: a line that is neither a section, a key = value pair nor a comment.
void checkSections(Reading& r) {
  // The map runs in order of section names, not of lines, so with several bad sections the
  // alphabetically first one is reported.
  for (const auto& [name, line] : r.sectionLines) {
    if (name == "broker") continue;
    if (!std::string_view(name).starts_with(kChargerSection)) {
      r.fail(line, "unknown section [" + name + "] (expected [broker] or [charger NAME])");
      continue;
    }
    const std::string chargerName = trimmed(std::string_view(name).substr(kChargerSection.size()));
    if (!isTopicName(chargerName)) {
      r.fail(line, "charger name '" + chargerName +
                       "' must be 1 to 64 letters, digits, '_' or '-' (it becomes a topic)");
    } else if (chargerName == kReservedName) {
      r.fail(line, "charger name 'qlxd' is the service's own topic");
    } else if (chargerNamed(r, chargerName) == nullptr) {
      r.fail(line, "[charger " + chargerName + "] has no port");
    }
  }
}

}  // namespace

// Without a unit letter the last character stays in the number: "90" is 90, while "5m" becomes 5
// times 60, or 300. A lone "m" leaves no digits and gives nothing. Zero passes, and callers set
// their own minimum.
std::optional<int> parseDurationSeconds(std::string_view text) {
  int unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 's':
        unit = 1;
        break;
      case 'm':
        unit = 60;
        break;
      case 'h':
        unit = 3600;
        break;
      case 'd':
        unit = 86400;
        break;
      default:
        unit = 0;
    }
    if (unit != 0) text.remove_suffix(1);
    if (unit == 0) unit = 1;
  }
  const auto number = wholeNumber(text);
  // The limit of 366 days is divided by the unit before multiplying, so the product can't
  // overflow: at most 366 for 'd' and 527040 for 'm'.
  if (!number || *number < 0 || *number > 366 * 86400 / unit) return std::nullopt;
  return *number * unit;
}

std::optional<ServiceConfig> parseServiceConfig(std::string_view text, std::string* error) {
  Reading r;
  r.rest = text;
  const int syntaxLine = ini_parse_stream(reader, &r, handler, &r);
  // A syntax error replaces a finding only from a later line; on the same line the more specific
  // message stays. The old text must be cleared, or fail() would ignore the new one.
  if (syntaxLine > 0 && (r.error.empty() || syntaxLine < r.errorLine)) {
    r.error.clear();
    r.fail(syntaxLine, "not a section, a 'key = value' line or a comment");
  }
  checkSections(r);
  const BrokerConfig& b = r.config.broker;
  if (r.error.empty()) {
    // These checks run from the most basic to the more particular, and the first that applies is
    // reported.
    const auto brokerLine = r.sectionLines.find("broker");
    if (brokerLine == r.sectionLines.end()) {
      r.error = "no [broker] section: qlxd needs url = mqtt://HOST:PORT there";
    } else if (!r.urlSeen) {
      r.fail(brokerLine->second, "[broker] has no url");
    } else if (!b.passwordFile.empty() && b.user.empty()) {
      r.fail(b.passwordFileLine, "password_file needs a user");
    } else if (!b.caFile.empty() && !b.tls) {
      r.fail(brokerLine->second, "ca_file is for mqtts:// only");
    } else if (r.config.chargers.empty()) {
      r.error = "no [charger NAME] section: nothing to watch";
    }
  }
  if (r.error.empty()) {
    for (const auto& c : r.config.chargers) {
      if (c.port.empty()) {
        r.fail(c.line, "[charger " + c.name + "] has no port");
        break;
      }
      // The search always ends at c itself at the latest, so the result can be dereferenced; any
      // other hit is an earlier charger. Ports are compared as text, so two spellings of one
      // device count as different.
      const auto same = std::find_if(r.config.chargers.begin(), r.config.chargers.end(),
                                     [&](const ChargerConfig& o) { return o.port == c.port; });
      if (&*same != &c) {
        r.fail(c.line,
               "[charger " + c.name + "] uses the port of [charger " + same->name + "]: " + c.port);
        break;
      }
    }
  }
  if (!r.error.empty()) {
    if (error != nullptr) {
      *error = r.errorLine > 0 ? "line " + std::to_string(r.errorLine) + ": " + r.error : r.error;
    }
    return std::nullopt;
  }
  // A member isn't moved implicitly on return, so without std::move the configuration would be
  // copied.
  return std::move(r.config);
}

}  // namespace qlx
