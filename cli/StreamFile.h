#pragma once

#include <memory>
#include <optional>
#include <string>

namespace qlx {

/// A file name on the command line, where "-" stands for standard input or output: the
/// commands read and write files, so the stream goes through a temporary file that lives as
/// long as this object.
class StreamFile {
 public:
  /// The temporary folder behind a stream.
  class Folder;

  /// For "-": standard input read whole into a temporary file; another name stays as it is.
  /// Nothing, and why, when standard input cannot be read.
  static std::optional<StreamFile> input(const std::string& name, const char* suffix,
                                         std::string* error);
  /// For "-": a temporary file whose bytes `flush` copies to standard output.
  static StreamFile output(const std::string& name, const char* suffix);

  /// The path the command reads or writes.
  const std::string& path() const { return path_; }
  /// True when the name was "-".
  bool isStream() const { return folder_ != nullptr; }
  /// For an output stream, copies the file to standard output; false, and the system's reason
  /// in why when given, when it cannot.
  bool flush(std::string* why = nullptr) const;

 private:
  StreamFile(std::string path, std::shared_ptr<Folder> folder)
      : path_(std::move(path)), folder_(std::move(folder)) {}
  std::string path_;
  std::shared_ptr<Folder> folder_;
};

}  // namespace qlx
