#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "platform/LogArchive.h"

namespace qlx {

/// The charger of this name, or nothing and why in error.
std::optional<ArchiveCharger> namedCharger(LogArchive& archive, const std::string& name,
                                           std::string& error);
/// archive export --charger NAME [--from DATE] [--to DATE] --out FILE [--format csv|json|log]
int archiveExport(LogArchive& archive, const Arguments& args);
/// archive import [--charger NAME] FILE...: each file whole or not at all.
int archiveImport(LogArchive& archive, const Arguments& args,
                  const std::vector<std::string>& files);

}  // namespace qlx
