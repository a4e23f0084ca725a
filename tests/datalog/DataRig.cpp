/*
 * Plays a charger on the scripted line and reads back what the window did with it. A LogCharger
 * describes the log, and its responder turns each request into reply chunks built from Record,
 * blockReply or oldStream. sealedFrame closes the short frames with checksum and end byte, while
 * the older stream has a fixed ending. DataRig then gives the written requests and the table's
 * rows as text for comparison.
 */
#include "tests/datalog/DataRig.h"

#include <cstdio>

#include "link/HexText.h"

namespace qlx::test {

namespace {

// The width is a minimum: a larger value gets more digits instead of being cut, so callers mask
// what must fit in a byte.
std::string hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

}  // namespace

// The sum starts at index 1 to leave out the start byte: 8504001900 adds up to 04 + 19 = 1D and
// becomes 85040019001D0D.
std::string sealedFrame(const std::string& hexWithoutChecksum) {
  const auto bytes = parseHexText(hexWithoutChecksum);
  unsigned sum = 0;
  if (bytes) {
    for (std::size_t i = 1; i < bytes->size(); ++i) sum += (*bytes)[i];
  }
  return hexWithoutChecksum + hex(sum & 0xFF, 2) + "0D";
}

int LogCharger::numberAt(int place) const {
  // The ring written over once: the places up to the latest hold the second round's records.
  return wrapped && place <= count ? 4320 + place + 1 : place + 1;
}

// The charger voltage follows the place and not the number, so a row's voltage tells which place
// it came from: place 24 gives 1374, shown as 13.74.
std::string LogCharger::Record(int number, int place) {
  return hex(static_cast<unsigned>(number), 4) + hex(1350u + static_cast<unsigned>(place), 4) +
         hex(230, 4) + hex(1280, 4) + hex(1275, 4) + "0000";
}

std::string LogCharger::blockReply(int first, int last) const {
  // The length byte counts from 88 up to and including the checksum, 3 + 12 x k; it holds at most
  // 21 records.
  const int k = last - first + 1;
  std::string reply =
      "85" + hex(static_cast<unsigned>(3 + 12 * k), 2) + "88" + hex(static_cast<unsigned>(k), 2);
  for (int p = first; p <= last; ++p) reply += Record(numberAt(p), p);
  return sealedFrame(reply);
}

std::string LogCharger::oldStream(int records) {
  std::string stream = "85FF66" + hex(static_cast<unsigned>(records), 4) + std::string(20, '0');
  for (int r = 1; r <= records; ++r) stream += Record(r, r - 1);
  return stream + "000D";
}

Responder LogCharger::responder() const {
  // The lambda owns a copy of the charger, so temporaries may be connected, and is mutable because
  // it counts the overrides down.
  return [charger = *this](const Bytes& request) mutable -> std::vector<Chunk> {
    const std::string text = toHexText(request);
    auto reply = [](const std::string& hex) { return std::vector<Chunk>{{0.005, fromHex(hex)}}; };
    if (text == "850357AA000D") {
      // The run time goes out low byte first: 125 minutes is 7D000000. Both generations answer
      // this request.
      const std::uint32_t t = charger.runTimeMinutes;
      std::string data;
      for (int b = 0; b < 4; ++b) data += hex((t >> (8 * b)) & 0xFF, 2);
      return reply(sealedFrame("850667" + data));
    }
    if (charger.oldFirmware) {
      if (text != "850356AA000D") return {};
      const Bytes stream = fromHex(oldStream(charger.streamRecords));
      if (charger.chunkBytes == 0) return {{0.005, stream}};
      std::vector<Chunk> chunks;
      // The last chunk takes what is left: 13 records make 173 bytes, in chunks of 50 that is 50,
      // 50, 50 and 23.
      for (std::size_t at = 0; at < stream.size(); at += charger.chunkBytes) {
        const auto end =
            stream.begin() + static_cast<long>(std::min(stream.size(), at + charger.chunkBytes));
        chunks.push_back({0.1, Bytes(stream.begin() + static_cast<long>(at), end)});
      }
      return chunks;
    }
    if (text == "850375AA000D") {
      return reply(sealedFrame("8504" + hex(static_cast<unsigned>(charger.count), 4) +
                               (charger.wrapped ? "01" : "00")));
    }
    if (request.size() == 9 && text.starts_with("850678AA")) {
      const int first = request[4] * 256 + request[5];
      const int last = request[6] * 256 + request[7];
      const auto times = charger.overrideTimes.find(first);
      // Without an entry in overrideTimes the override holds for good. With an entry of 1 the
      // first request finds 1 and is overridden, the second finds 0 and gets the true block.
      const bool overridden = times == charger.overrideTimes.end() || times->second-- > 0;
      if (const auto it = charger.blockOverrides.find(first);
          overridden && it != charger.blockOverrides.end()) {
        return it->second.empty() ? std::vector<Chunk>{} : reply(it->second);
      }
      return reply(charger.blockReply(first, last));
    }
    // A request that is not known gets silence, as from a charger that does not answer.
    return {};
  };
}

std::vector<std::string> DataRig::requests() const {
  std::vector<std::string> out;
  for (const auto& [port, bytes] : serial.writes()) out.push_back(toHexText(bytes));
  return out;
}

std::vector<std::string> DataRig::table() const {
  std::vector<std::string> out;
  const LogTable& t = c().FG1;
  for (int r = 0; r < t.rowCount(); ++r) {
    std::string line;
    for (int k = 0; k < LogTable::kColumns; ++k) line += (k ? "\t" : "") + t.row(r)[k];
    out.push_back(line);
  }
  return out;
}

}  // namespace qlx::test
