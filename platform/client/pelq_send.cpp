// pelq-send: the client side of the named event; runs one cycle of a
// running pelqserver, or asks it to stop the cycle it runs.
//
//   pelq-send [--timeout MILLISECONDS] [--no-interrupt] [--event NAME] [--input TEXT|-] [WORKDIR/]
//   pelq-send --interrupt [--timeout MILLISECONDS] [--event NAME]
//
// Waits until a server owns the event (default "PelqRunning"; the default
// timeout, 5000 ms, is for the whole cycle), takes its turn among the
// clients of the event, sets it and waits until the server resets it at
// the end of its cycle. With --input, the text first replaces
// WORKDIR/Cas.txt (WORKDIR/ is then required; "-" reads the text from the
// standard input), and the records the server wrote to WORKDIR/Out.txt in
// this cycle are printed afterwards, one input line ("// ...") and one
// result each. WORKDIR/ is a prefix, as for the server: "work/" names
// work/Cas.txt.
//
// Clients of one event take turns: a client holds the turn from before it
// writes Cas.txt until it has read Out.txt, and a client whose turn comes
// while an earlier cycle still runs (its client gave up waiting) waits for
// that cycle to end before it writes. So no client overwrites the input of
// another's cycle or prints another's answer. Out.txt is removed before the
// cycle: when the cycle writes none, the client says so instead of
// printing the old one.
//
// When the timeout runs out during its cycle, the client asks the server
// to interrupt it (unless --no-interrupt): the running input ends with the
// error "Stopped by Ctrl-C", which is its result, and the client prints the
// records of the cycle and exits with status 3. --interrupt alone sends
// that request to the server and returns. The request is the signal
// SIGUSR1, sent to the process that owns the event (only a process of the
// same user can do so, and the event's files live in a folder only that
// user may use); unlike SIGINT it never ends the server.
//
// The client only opens the event's own files in the per-user runtime
// folder, never deletes one, and follows no symbolic link there; it opens
// Cas.txt and Out.txt only as regular files, never through a link.
//
// Exit codes: 0 the cycle ended (or the interruption was asked for);
// 1 bad arguments, an unusable event folder or a file that cannot be
// written or read; 2 no server owns the event; 3 the cycle did not end in
// time (it was interrupted, or is left running with --no-interrupt), or
// an earlier cycle still ran; 4 the server went away during its cycle;
// 5 the cycle wrote no output file.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "platform/named_event.h"

namespace {

const char* const program_name = "pelq-send";

// How long a client waits for the end of a cycle it asked to interrupt:
// the engine polls for the request often, but an operation of the number
// library that runs long does not poll.
constexpr int interrupted_cycle_wait_ms = 5000;
// How often the request is sent again while the cycle goes on: a request
// that reached the server before its cycle began was dropped.
constexpr int interrupt_repeat_ms = 200;

using clock_type = std::chrono::steady_clock;

int usage() {
  std::cerr << "usage: " << program_name
            << " [--timeout MILLISECONDS] [--no-interrupt] [--event NAME] [--input TEXT|-] [WORKDIR/]\n"
            << "       " << program_name << " --interrupt [--timeout MILLISECONDS] [--event NAME]" << std::endl;
  return 1;
}

int fail(int code, const std::string& message) {
  std::cerr << program_name << ": " << message << std::endl;
  return code;
}

int milliseconds_until(clock_type::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_type::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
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

// Asks the owner of the event to interrupt its cycle, trying again while
// its process id is not written yet (a server that is starting).
bool ask_for_interruption(zarn::named_event& event, clock_type::time_point deadline) {
  for (;;) {
    if (event.signal_owner(SIGUSR1)) return true;
    if (!event.owner_alive() || clock_type::now() >= deadline) return false;
    usleep(2000);
  }
}

// Waits for the end of the cycle; when the time runs out and interrupting
// is allowed, asks for the interruption and waits a little longer.
// interrupted tells whether it came to that.
zarn::event_wait_result wait_for_the_cycle(zarn::named_event& event, clock_type::time_point deadline,
                                           bool interrupt, bool& interrupted) {
  interrupted = false;
  zarn::event_wait_result waited = event.wait_reset(milliseconds_until(deadline));
  if (waited != zarn::event_wait_result::timed_out || !interrupt) return waited;
  interrupted = true;
  const auto grace = clock_type::now() + std::chrono::milliseconds(interrupted_cycle_wait_ms);
  do {
    ask_for_interruption(event, clock_type::now() + std::chrono::milliseconds(interrupt_repeat_ms));
    const int left = milliseconds_until(grace);
    waited = event.wait_reset(left < interrupt_repeat_ms ? left : interrupt_repeat_ms);
  } while (waited == zarn::event_wait_result::timed_out && clock_type::now() < grace);
  return waited;
}

}  // namespace

int main(int argc, char** argv) {
  int timeout_ms = 5000;
  std::string name = "PelqRunning";
  std::string folder;
  bool has_folder = false, has_input = false, interrupt_on_timeout = true, interrupt_only = false;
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
    } else if (std::strcmp(argv[i], "--no-interrupt") == 0) {
      interrupt_on_timeout = false;
    } else if (std::strcmp(argv[i], "--interrupt") == 0) {
      interrupt_only = true;
    } else if (argv[i][0] != '-' && !has_folder) {
      folder = argv[i];
      has_folder = true;
    } else {
      return usage();
    }
  }
  if (has_input && !has_folder) return usage();
  if (interrupt_only && (has_input || has_folder || !interrupt_on_timeout)) return usage();
  if (has_input && input == "-") input.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());

  const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms);
  zarn::named_event event;
  // The server may still be starting: wait for it to own the event.
  while (!event.open(name)) {
    if (event.failure() != zarn::event_failure::no_owner) return fail(1, event.error());
    if (clock_type::now() >= deadline) return fail(2, "no server owns the event " + name);
    usleep(5000);
  }
  if (interrupt_only) {
    if (ask_for_interruption(event, deadline)) return 0;
    if (!event.owner_alive()) return fail(2, "no server owns the event " + name);
    return fail(1, event.error());
  }

  switch (event.take_turn(milliseconds_until(deadline))) {
    case zarn::event_wait_result::done:
      break;
    case zarn::event_wait_result::timed_out:
      return fail(3, "the cycles of other clients did not end in time");
    default:
      return fail(1, event.error());
  }
  // A client before this one gave up waiting for its cycle: that cycle
  // must end before this one's input is written.
  switch (event.wait_reset(milliseconds_until(deadline))) {
    case zarn::event_wait_result::done:
      break;
    case zarn::event_wait_result::timed_out:
      return fail(3, "an earlier cycle did not end in time");
    case zarn::event_wait_result::abandoned:
      return fail(4, "the server went away during an earlier cycle");
    default:
      return fail(1, "cannot wait for the event " + name);
  }

  const std::string input_path = folder + "Cas.txt";
  const std::string output_path = folder + "Out.txt";
  if (has_input) {
    // The records of an earlier cycle must not pass for this one's.
    if (unlink(output_path.c_str()) != 0 && errno != ENOENT)
      return fail(1, "cannot remove the old output file " + output_path + ": " + std::strerror(errno));
    std::string error;
    // The input is written only once a server is there to read it.
    if (!zarn::write_regular_file(input_path, input, error)) return fail(1, "cannot write the input file " + error);
  }
  if (!event.set()) return fail(1, "cannot set the event " + name);
  bool interrupted = false;
  switch (wait_for_the_cycle(event, deadline, interrupt_on_timeout, interrupted)) {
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
    std::string out, error;
    bool missing = false;
    if (!zarn::read_regular_file(output_path, out, error, missing)) {
      if (missing) return fail(5, "the server wrote no output file in this cycle");
      return fail(1, "cannot read the output file " + error);
    }
    // The answer is read: the next client may write its input.
    event.give_up_turn();
    std::cout << readable_records(out) << std::flush;
  }
  if (interrupted) return fail(3, "the cycle did not end in time and was interrupted");
  return 0;
}
