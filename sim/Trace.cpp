#include "sim/Trace.h"

#include "link/HexText.h"

namespace qlx::sim {

Trace::Trace(const std::string& path)
    : file_(std::fopen(path.c_str(), "w")), ok_(file_ != nullptr) {}

Trace::~Trace() {
  if (file_ != nullptr) std::fclose(file_);
}

void Trace::Line(double seconds, const char* direction, const Bytes& bytes) {
  if (file_ == nullptr || bytes.empty()) return;
  std::fprintf(file_, "%.3f %s %s\n", seconds, direction, qlx::toHexText(bytes).c_str());
  std::fflush(file_);
}

}  // namespace qlx::sim
