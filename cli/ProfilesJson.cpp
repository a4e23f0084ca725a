#include "cli/ProfilesJson.h"

#include <cstdio>

namespace qlx {

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

template <std::size_t N>
std::string both(const ProfileStore::PerProfile<N>& array) {
  std::string out = "[";
  for (std::size_t p = 0; p < 2; ++p) {
    out += p == 0 ? "[" : ", [";
    for (std::size_t i = 0; i < N; ++i) out += (i == 0 ? "" : ", ") + Quoted(array[p][i]);
    out += "]";
  }
  return out + "]";
}

}  // namespace

std::string profilesJson(const std::string& modelCode, const std::string& connection,
                         const ProfileStore& store) {
  return "{\"ModelCode\": " + Quoted(modelCode) + ", \"connection\": " + Quoted(connection) +
         ",\n \"ProfGeneral\": " + both(store.ProfGeneral) +
         ", \"ProfProtect\": " + both(store.ProfProtect) +
         ", \"ProfStages\": " + both(store.ProfStages) +
         ",\n \"ProfNext\": " + both(store.ProfNext) + ", \"ProfAny\": " + both(store.ProfAny) +
         ", \"ProfTarget\": " + both(store.ProfTarget) + "}\n";
}

}  // namespace qlx
