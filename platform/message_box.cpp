/*
 * Writes a message to stderr and answers OK even when writing fails.
 */
#include "platform/message_box.h"

#include <cstdio>

namespace zarn {

int message_box(const std::string& text, const std::string& title) {
  const std::string line = title + ": " + text + "\n";
  // Written by length, so embedded null bytes do not cut it.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return message_box_ok;
}

}  // namespace zarn
