/*
 * Sets the starting texts of both profiles; strings it does not touch stay empty.
 */
#include "form/ProfileStore.h"

namespace qlx {

ProfileStore ProfileStore::initial() {
  ProfileStore store;
  for (int p = 0; p < 2; ++p) {
    store.ProfStages[p][0] = "7";
    store.ProfNext[p].fill("0");
    store.ProfAny[p].fill("0");
  }
  return store;
}

}  // namespace qlx
