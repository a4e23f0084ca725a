#pragma once

#include <cstdio>
#include <string>

#include "sim/Frames.h"

namespace qlx::sim {

/// The bytes on the wire, one line per piece: "12.345 RX 850350AA000D" (seconds since start).
class Trace {
 public:
  /// No trace.
  Trace() = default;
  /// Opens (truncates) the trace file; ok() tells whether it worked.
  explicit Trace(const std::string& path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  /// True when tracing to an open file, or not tracing at all.
  bool ok() const { return ok_; }
  /// Writes one line and flushes it, so a reader sees it at once.
  void line(double seconds, const char* direction, const Bytes& bytes);

 private:
  std::FILE* file_ = nullptr;
  bool ok_ = true;
};

}  // namespace qlx::sim
