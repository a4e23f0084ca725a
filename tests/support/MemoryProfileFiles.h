#pragma once

#include <map>
#include <string>

#include "platform/ProfileFiles.h"

namespace qlx::test {

/// Profile files in memory: documents by path, and the copies by the path they would have
/// in a data folder "/data/qlx".
class MemoryProfileFiles : public ProfileFiles {
 public:
  static constexpr const char* kCopyFolder = "/data/qlx/";

  bool write(const std::string& path, const ProfileDocument& document, std::string& error) override;
  std::optional<ProfileDocument> read(const std::string& path, std::string& error) const override;
  std::optional<std::string> saveCopy(const std::string& fileName, const ProfileDocument& document,
                                      std::string& error) override;
  std::vector<std::string> copyNames() const override;
  bool removeCopy(const std::string& fileName) override;

  std::map<std::string, ProfileDocument> files;
  /// The copies saved, by full path.
  std::map<std::string, ProfileDocument> copies;
  /// Why saving a copy fails; empty: it succeeds.
  std::string copyError;
  /// Why a read fails, by path, before any document is looked at (the platform's messages).
  std::map<std::string, std::string> readErrors;
};

}  // namespace qlx::test
