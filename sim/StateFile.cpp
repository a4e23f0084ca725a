/*
 * Keeps the charger's run time, two profiles and log in a text file, one keyed line per item under
 * a fixed first line. Loading gathers everything in local copies and hands them to the model only
 * after the last line has parsed, so a bad file leaves the model as it was. Saving writes a
 * temporary file beside the target and then renames it over the target.
 */
#include "sim/StateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>

#include "link/HexText.h"

namespace qlx::sim {

namespace {

constexpr const char* kMagic = "qlx-sim-state 1";

// Six 16-bit values, high byte first: bytes 01 2C give 300.
bool parseRecord(const Bytes& b, LogRecord& r) {
  if (b.size() != 12) return false;
  const auto at = [&](std::size_t i) { return static_cast<std::uint16_t>((b[i] << 8) | b[i + 1]); };
  r = {at(0), at(2), at(4), at(6), at(8), at(10)};
  return true;
}

}  // namespace

StateLoad loadState(const std::string& path, ChargerModel& model, std::string& error) {
  std::ifstream in(path);
  // Any failure to open counts as missing and leaves error unset.
  if (!in) return StateLoad::kMissing;
  std::string line;
  if (!std::getline(in, line) || line != kMagic) {
    error = path + ": not a qlx-sim state file";
    return StateLoad::kInvalid;
  }
  // Starting from the model's own values lets a file without a profile or run-time line keep them;
  // the log starts from a fresh ring instead.
  auto profiles = model.profiles();
  LogRing log;
  std::uint32_t runTime = model.runTimeMinutes();
  int lineNumber = 1;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.empty()) continue;
    std::istringstream fields(line);
    fields.imbue(std::locale::classic());
    std::string key;
    fields >> key;
    bool ok = false;
    if (key == "run-time") {
      ok = static_cast<bool>(fields >> runTime);
    } else if (key == "log-written") {
      std::uint64_t written = 0;
      ok = static_cast<bool>(fields >> written);
      log.setWritten(written);
    } else if (key == "profile") {
      int number = 0;
      std::string hex;
      if (fields >> number >> hex && (number == 1 || number == 2)) {
        const auto bytes = qlx::parseHexText(hex);
        ok = bytes && profileFromBytes(*bytes, profiles[static_cast<std::size_t>(number - 1)]);
      }
    } else if (key == "place") {
      int place = -1;
      std::string hex;
      LogRecord record;
      if (fields >> place >> hex && place >= 0 && place < kLogPlaces) {
        const auto bytes = qlx::parseHexText(hex);
        ok = bytes && parseRecord(*bytes, record);
        if (ok) log.setPlace(place, record);
      }
    }
    // An unknown key also ends here, since ok starts false and only a recognised key sets it.
    if (!ok) {
      error = path + ":" + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
      return StateLoad::kInvalid;
    }
  }
  model.setProfiles(profiles);
  model.setRunTimeMinutes(runTime);
  model.mutableLog() = log;
  return StateLoad::kLoaded;
}

bool saveState(const std::string& path, const ChargerModel& model, std::string& error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << kMagic << '\n';
    out << "run-time " << model.runTimeMinutes() << '\n';
    out << "log-written " << model.log().written() << '\n';
    for (std::size_t p = 0; p < 2; ++p) {
      out << "profile " << p + 1 << ' ' << qlx::toHexText(profileToBytes(model.profiles()[p]))
          << '\n';
    }
    // Until the ring has filled, only the first places hold records: 5 written saves places 0 to
    // 4. After that every place is saved.
    const auto used = model.log().written() < static_cast<std::uint64_t>(kLogPlaces)
                          ? static_cast<int>(model.log().written())
                          : kLogPlaces;
    for (int place = 0; place < used; ++place) {
      Bytes record;
      appendRecord(record, model.log().place(place));
      out << "place " << place << ' ' << qlx::toHexText(record) << '\n';
    }
    // Pushes buffered text out now, so that a failed write shows in the stream state tested next.
    out.flush();
    if (!out) {
      error = temporary + ": cannot write";
      return false;
    }
  }
  // The stream was closed at the end of the block above, so the complete file is what gets
  // renamed.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace qlx::sim
