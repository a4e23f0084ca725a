#pragma once

#include <string>
#include <vector>

#include "sim/ChargerModel.h"
#include "sim/Faults.h"

namespace qlx::sim {

/// Everything the command line sets.
struct Options {
  std::string linkPath;      ///< symlink to create to the device; empty: none
  ModelConfig model;         ///< the charger
  int baud = 9600;           ///< line speed for pacing; 0 sends at once
  double turnaroundMs = -1;  ///< gap before a reply; negative: 5 ms, or 0 with --baud 0
  std::string statePath;     ///< state file; empty: none
  std::string tracePath;     ///< trace file; empty: none
  bool holdTime = false;     ///< the run time does not advance
  int runMinutes = 0;        ///< minutes the charger runs, logging, before it answers
  bool ignoreStdin = false;  ///< end only on a signal, not on end of input
  FaultConfig faults;        ///< failure modes
};

/// Result of reading the command line.
struct ParsedOptions {
  Options options;
  bool help = false;     ///< --help was given
  bool version = false;  ///< --version was given
  std::string error;     ///< non-empty: what is wrong, in one line
};

/// Reads the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);

/// The text of --help.
std::string helpText();

}  // namespace qlx::sim
