#include "tests/support/ChargerScript.h"

#include <memory>

#include "link/HexText.h"
#include "link/Requests.h"

namespace qlx::test {

std::vector<std::uint8_t> ChargerScript::defaultProfile() {
  // A whole frame as the charger sends it: start byte, the length byte a frame this long
  // carries (FF), the reply command, a header byte, the data, the checksum place and the end.
  std::vector<std::uint8_t> b(kProfileReplyBytes, 0);
  b[0] = 0x85;
  b[1] = 0xFF;
  b[2] = 0x69;
  b.back() = 0x0D;
  auto put16 = [&](std::size_t at, int v) {
    b[at] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
  };
  put16(4, 1200);
  put16(15, 1200);
  put16(6, 100);
  put16(26, 318);
  put16(28, 1800);
  put16(33, 10);
  put16(35 + 7, 12);
  const int stages1[] = {1440, 80, 1440, 80, 1360, 20};
  for (int i = 0; i < 6; ++i) put16(44 + 2 * static_cast<std::size_t>(i), stages1[i]);
  const int stages2[] = {1420, 50, 1350, 20};
  for (int i = 0; i < 4; ++i) put16(72 + 2 * static_cast<std::size_t>(i), stages2[i]);
  // Profile 1, transition 1: voltage above 14.2 "or" time above 240.
  b[101] = 0x02;
  put16(102, 1420);
  b[101 + 15] = 0x02;
  put16(102 + 15, 240);
  // Any-stage row 0 of profile 1 targets stage 3.
  b[275] = 0x02;
  return b;
}

void storeWrite(const Bytes& frame, std::vector<std::uint8_t>& profile) {
  if (frame.size() < 6 || frame[3] > 1) return;
  const std::size_t p = frame[3];
  const auto copy = [&](std::size_t from, std::size_t count, std::size_t to) {
    for (std::size_t i = 0; i < count && from + i < frame.size() && to + i < profile.size(); ++i)
      profile[to + i] = frame[from + i];
  };
  // Data byte i of a frame is frame[3 + i]; data byte 0 is the profile.
  switch (frame[2]) {
    case 0x51:
      copy(4, 11, 4 + 11 * p);
      break;
    case 0x52:
      copy(4, 9, 26 + 9 * p);
      break;
    case 0x53: {
      const std::size_t n = frame[4];
      const std::size_t at = 44 + 28 * p;
      for (std::size_t i = 0; i < 28 && at + i < profile.size(); ++i) profile[at + i] = 0;
      copy(5, 4 * n, at);
      break;
    }
    case 0x54:
    case 0x55: {
      const std::size_t block = (frame[2] == 0x54 ? 100 : 275) + 350 * p;
      copy(5, 25, block + 25 * std::size_t{frame[4]});
      break;
    }
    default:
      break;
  }
}

Responder storingResponder(ChargerScript script) {
  auto held = std::make_shared<ChargerScript>(std::move(script));
  return [held](const Bytes& request) -> std::vector<Chunk> {
    if (request.size() > 2 && request[2] >= 0x51 && request[2] <= 0x55) {
      storeWrite(request, held->profile);
      const auto reply = static_cast<std::uint8_t>(request[2] + 0x10);
      return {{0.005, {0x85, 0x03, reply, 0x01, static_cast<std::uint8_t>(0x04 + reply), 0x0D}}};
    }
    return held->responder()(request);
  };
}

Responder ChargerScript::responder() const {
  // The whole profile frame carries its checksum as the charger sends it, also after a write
  // has changed the data.
  std::vector<std::uint8_t> sent = profile;
  if (sent.size() == kProfileReplyBytes && sent.back() == 0x0D) {
    unsigned sum = 0;
    for (std::size_t i = 1; i + 2 < sent.size(); ++i) sum += sent[i];
    sent[sent.size() - 2] = static_cast<std::uint8_t>(sum);
  }
  return replyTable({{"850350AA000D", model},
                     {"850357AA000D", runTime},
                     {"850359AA000D", sent.empty() ? "" : toHexText(sent)}});
}

}  // namespace qlx::test
