/*
 * Formats the version for the caption: 2, 1, 0 gives "QLX V2.1"; 2, 1, 3 gives "QLX V2.1.3".
 */
#include "shell/Caption.h"

namespace qlx {

std::string windowCaption(int major, int minor, int revision) {
  std::string caption = "QLX V" + std::to_string(major) + "." + std::to_string(minor);
  if (revision != 0) caption += "." + std::to_string(revision);
  return caption;
}

}  // namespace qlx
