#include "sim/Trace.h"

#include <charconv>

#include "link/HexText.h"

namespace qlx::sim {

Trace::Trace(const std::string& path)
    : file_(std::fopen(path.c_str(), "w")), ok_(file_ != nullptr) {}

Trace::~Trace() {
  if (file_ != nullptr) std::fclose(file_);
}

void Trace::line(double seconds, const char* direction, const Bytes& bytes) {
  if (file_ == nullptr || bytes.empty()) return;
  // Seconds with a decimal point whatever the locale, so traces compare byte for byte.
  char time[64];
  const auto end = std::to_chars(time, time + sizeof time, seconds, std::chars_format::fixed, 3);
  std::fprintf(file_, "%.*s %s %s\n", static_cast<int>(end.ptr - time), time, direction,
               qlx::toHexText(bytes).c_str());
  std::fflush(file_);
}

}  // namespace qlx::sim
