#pragma once

#include <memory>
#include <optional>
#include <string>

namespace qlx {

/// A file name on the command line, where "-" stands for standard input or output: the
/// commands read and write files, so the stream goes through a temporary file that lives as
/// long as this object. An output that is a device or a pipe goes the same way, then into it.
class StreamFile {
 public:
  /// The temporary folder behind a stream.
  class Folder;

  /// For "-": standard input read whole into a temporary file; another name stays as it is.
  /// Nothing, and why, when standard input cannot be read.
  static std::optional<StreamFile> input(const std::string& name, const char* suffix,
                                         std::string* error);
  /// For "-": a temporary file whose bytes `flush` copies to standard output; for a device or
  /// a pipe, one whose bytes `flush` writes into it; another name stays as it is.
  static StreamFile output(const std::string& name, const char* suffix);

  /// The path the command reads or writes.
  const std::string& path() const { return path_; }
  /// True when the name was "-".
  bool isStream() const { return folder_ != nullptr && target_.empty(); }
  /// For an output through a temporary file, copies it to standard output or into the
  /// device; false, and why with how much was written, when it cannot.
  bool flush(std::string* error = nullptr) const;

 private:
  StreamFile(std::string path, std::shared_ptr<Folder> folder, std::string target = {})
      : path_(std::move(path)), folder_(std::move(folder)), target_(std::move(target)) {}
  std::string path_;
  std::shared_ptr<Folder> folder_;
  std::string target_;  ///< the device written into; empty for standard output
};

}  // namespace qlx
