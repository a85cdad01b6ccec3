// pelq-send: the client side of the named event; runs one cycle of a
// running pelqserver.
//
//   pelq-send [--timeout MILLISECONDS] [--event NAME] [--input TEXT] [WORKDIR/]
//
// Waits until a server owns the event (default "PelqRunning", default
// timeout 5000 ms for the whole cycle), sets it and waits until the server
// resets it at the end of its cycle. With --input, the text first replaces
// WORKDIR/Cas.txt (WORKDIR/ is then required; "-" reads the text from the
// standard input), and the records the server wrote to WORKDIR/Out.txt are
// printed afterwards, one input line ("// ...") and one result each.
// WORKDIR/ is a prefix, as for the server: "work/" names work/Cas.txt.
//
// The client only opens the event's own files in the per-user runtime
// folder, never deletes one, and follows no symbolic link there.
//
// Exit codes: 0 the cycle ended; 1 bad arguments, an unusable event folder
// or a file that cannot be written or read; 2 no server owns the event;
// 3 the server did not end its cycle in time; 4 the server went away
// during its cycle.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/named_event.h"

namespace {

const char* const program_name = "pelq-send";

int usage() {
  std::cerr << "usage: " << program_name << " [--timeout MILLISECONDS] [--event NAME] [--input TEXT|-] [WORKDIR/]"
            << std::endl;
  return 1;
}

int fail(int code, const std::string& message) {
  std::cerr << program_name << ": " << message << std::endl;
  return code;
}

bool write_whole_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  return static_cast<bool>(out);
}

bool read_whole_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The server's records end in 0xA4 0x20 and a CR LF; inputs in a CR LF.
// For a terminal every record boundary becomes a plain line end.
std::string readable_records(const std::string& out) {
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 4, "\xA4\x20\x0D\x0A") == 0) {
      text += '\n';
      i += 3;
    } else if (out.compare(i, 2, "\x0D\x0A") == 0) {
      text += '\n';
      i += 1;
    } else {
      text += out[i];
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int timeout_ms = 5000;
  std::string name = "PelqRunning";
  std::string folder;
  bool has_folder = false, has_input = false;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*argv[i] == 0 || *end != 0 || value < 0 || value > 3600000) return usage();
      timeout_ms = static_cast<int>(value);
    } else if (std::strcmp(argv[i], "--event") == 0 && i + 1 < argc) {
      name = argv[++i];
    } else if (std::strcmp(argv[i], "--input") == 0 && i + 1 < argc) {
      input = argv[++i];
      has_input = true;
    } else if (argv[i][0] != '-' && !has_folder) {
      folder = argv[i];
      has_folder = true;
    } else {
      return usage();
    }
  }
  if (has_input && !has_folder) return usage();
  if (has_input && input == "-") input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());

  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  zarn::named_event event;
  // The server may still be starting: wait for it to own the event.
  while (!event.open(name)) {
    if (event.failure() != zarn::event_failure::no_owner) return fail(1, event.error());
    if (clock::now() >= deadline) return fail(2, "no server owns the event " + name);
    usleep(5000);
  }
  // The input is written only once a server is there to read it.
  if (has_input && !write_whole_file(folder + "Cas.txt", input))
    return fail(1, "cannot write the input file " + folder + "Cas.txt");
  if (!event.set()) return fail(1, "cannot set the event " + name);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
  switch (event.wait_reset(left > 0 ? static_cast<int>(left) : 0)) {
    case zarn::event_wait_result::done:
      break;
    case zarn::event_wait_result::timed_out:
      return fail(3, "the server did not end its cycle in time");
    case zarn::event_wait_result::abandoned:
      return fail(4, "the server went away during its cycle");
    default:
      return fail(1, "cannot wait for the event " + name);
  }
  if (has_input) {
    std::string out;
    if (!read_whole_file(folder + "Out.txt", out)) return fail(1, "cannot read the output file " + folder + "Out.txt");
    std::cout << readable_records(out) << std::flush;
  }
  return 0;
}
