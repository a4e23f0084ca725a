#pragma once

#include <string>

#include "form/ProfileStore.h"

namespace qlx {

/// The profile store as one JSON object, every element the text the store holds.
std::string profilesJson(const std::string& modelCode, const std::string& connection,
                         const ProfileStore& store);

}  // namespace qlx
