#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace qlx {

/// What start-up knows so far of one listed port's answer to the run-time request.
enum class PortAnswer {
  Waiting,    ///< the reply has not ended yet
  NoCharger,  ///< ended (or never sent) without a run-time reply
  Charger,    ///< ended with a run-time reply
};

/// How far the answers so far settle the detection.
struct DetectionChoice {
  /// True once no answer still awaited could change the outcome.
  bool settled = false;
  /// The chosen entry: the first in list order whose reply identifies a charger.
  std::optional<std::size_t> entry;
  bool operator==(const DetectionChoice&) const = default;
};

/// The entry start-up selects, from the answers of the listed ports in list order: the first
/// that identifies a charger, settled once every port before it has ended without one; a
/// later port that answered sooner must wait for the earlier ones.
DetectionChoice chooseDetected(std::span<const PortAnswer> answers);

}  // namespace qlx
