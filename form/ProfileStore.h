#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace qlx {

/// Charging profiles as the texts the fields hold; first index the profile.
template <std::size_t Profiles>
struct ProfileTexts {
  template <std::size_t N>
  using PerProfile = std::array<std::array<std::string, N>, Profiles>;

  PerProfile<6> ProfGeneral;  ///< 0 nominal voltage ("12"), 1-5 Txt0(1)-Txt0(5)
  PerProfile<5> ProfProtect;  ///< Txt1(0)-Txt1(4)
  PerProfile<15> ProfStages;  ///< 0 number of stages, e holds Txt2(e - 1)
  PerProfile<56> ProfNext;    ///< combiner digit followed by the text of Txt3(e)
  PerProfile<56> ProfAny;     ///< combiner digit followed by the text of Txt4(e)
  PerProfile<7> ProfTarget;   ///< 0-based target stage of any-stage row s

  bool operator==(const ProfileTexts&) const = default;
};

/// Both charging profiles (0 and 1).
struct ProfileStore : ProfileTexts<2> {
  /// The contents before any charger has been read: seven stages, every condition "0",
  /// everything else empty.
  static ProfileStore initial();
};

}  // namespace qlx
