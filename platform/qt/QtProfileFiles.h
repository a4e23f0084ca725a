#pragma once

#include <QString>

#include "platform/ProfileFiles.h"

namespace qlx {

/// The document as the indented JSON text of a profile file.
std::string profileJsonText(const ProfileDocument& document);

/// Profile files as JSON; the copies go to the given folder, by default the application's
/// data folder (QStandardPaths::AppDataLocation), which is made when first needed.
class QtProfileFiles : public ProfileFiles {
 public:
  explicit QtProfileFiles(QString copyFolder = {});

  bool write(const std::string& path, const ProfileDocument& document, std::string& error) override;
  std::optional<ProfileDocument> read(const std::string& path, std::string& error) const override;
  std::optional<std::string> saveCopy(const std::string& fileName, const ProfileDocument& document,
                                      std::string& error) override;
  std::vector<std::string> copyNames() const override;
  bool removeCopy(const std::string& fileName) override;

 private:
  /// The folder the copies go to.
  QString copyFolder() const;

  QString copyFolder_;
};

}  // namespace qlx
