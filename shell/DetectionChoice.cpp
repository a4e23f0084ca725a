/*
 * Goes through the answers in list order: NoCharger, Waiting, Charger is unsettled; NoCharger,
 * Charger, Waiting settles on entry 1.
 */
#include "shell/DetectionChoice.h"

namespace qlx {

DetectionChoice chooseDetected(std::span<const PortAnswer> answers) {
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (answers[i] == PortAnswer::Waiting) return {};
    if (answers[i] == PortAnswer::Charger) return {true, i};
  }
  return {true, std::nullopt};
}

}  // namespace qlx
