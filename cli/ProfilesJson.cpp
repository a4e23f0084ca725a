/*
 * Joins the store's arrays into one JSON object by plain concatenation, passing each text through
 * jsonString so that its content cannot break the syntax.
 */
#include "cli/ProfilesJson.h"

#include "datalog/JsonText.h"

namespace qlx {

namespace {

// Writes both profiles as an array of two arrays: with N = 2 and elements a, b, c, d the shape is
// [[a, b], [c, d]].
template <std::size_t N>
std::string both(const ProfileStore::PerProfile<N>& array) {
  std::string out = "[";
  for (std::size_t p = 0; p < 2; ++p) {
    out += p == 0 ? "[" : ", [";
    for (std::size_t i = 0; i < N; ++i) out += (i == 0 ? "" : ", ") + jsonString(array[p][i]);
    out += "]";
  }
  return out + "]";
}

}  // namespace

std::string profilesJson(const std::string& modelCode, const std::string& connection,
                         const ProfileStore& store) {
  return "{\"ModelCode\": " + jsonString(modelCode) +
         ", \"connection\": " + jsonString(connection) +
         ",\n \"ProfGeneral\": " + both(store.ProfGeneral) +
         ", \"ProfProtect\": " + both(store.ProfProtect) +
         ", \"ProfStages\": " + both(store.ProfStages) +
         ",\n \"ProfNext\": " + both(store.ProfNext) + ", \"ProfAny\": " + both(store.ProfAny) +
         ", \"ProfTarget\": " + both(store.ProfTarget) + "}\n";
}

}  // namespace qlx
