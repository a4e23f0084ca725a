#pragma once

#include <string>

#include "datalog/LiveSample.h"

namespace qlx {

class FrmMain;

/// One poll as a person makes it on the Get Data page: "Total Run Time", then "Charger V I",
/// pressed through the user's doors; the sample holds what they read, the time given, and the
/// connected charger's model and rating.
LiveSample pollLive(FrmMain& window, std::string time);

}  // namespace qlx
