// The request loop of pelqserver and the pieces it shares with the one-shot
// program: reading an input text into its inputs, evaluating one input the
// way a front end does, and the server's cycle over the work folder.
//
// A client writes commands into "Cas.txt" of the work folder and sets the
// named event "PelqRunning"; the server reads and evaluates them, writes
// "Out.txt", resets the event and waits again. It stops after the cycle in
// which a printed result starts with the quitting marker "\"QUIT", or after
// SIGTERM. A user interruption (SIGINT, or SIGUSR1 from pelq-send) stops the
// running input and ends its cycle; the session lives on.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "values/gen.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;
class raw_file;

// The event that a client sets to start a cycle.
extern const char* const server_event_name;  // "PelqRunning"
// What the server says when it cannot own that event, and the title.
extern const char* const server_event_message;
extern const char* const server_title;  // "pelq server"

// Collects the bytes of an input text: a backslash directly before a line
// feed joins the two lines (both are dropped); any other byte is kept, so a
// backslash before a carriage return stays.
class input_text_builder {
 public:
  void add(char c);
  // The bytes given in turn, as add(c) for each of them: runs between line
  // feeds are appended whole.
  void add(const char* bytes, std::size_t count);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool after_backslash_ = false;
};

// The syntax error of an input text, which a front end reports as a record
// of its own after the inputs read before it: the record's input is the
// text left unread, its result the message (":2: syntax error line 2 at
// :=").
struct input_syntax_error {
  bool present = false;
  std::string unread_text;
  std::string message;
};

// Parses the whole text: a parsed vecteur of any subtype gives its elements
// as the inputs, any other value is the only input. Without an error to
// fill, text that does not parse becomes a string value holding it; with
// one, a syntax error leaves as inputs the commands ended by ; or : before
// it and is described in *error.
void vecteur_from_input_text(const std::string& text, vecteur& inputs, eval_context* ctx,
                             input_syntax_error* error = nullptr);
// Reads the open file from its current position to its end, joining lines,
// and replaces the inputs by what the text holds.
void vecteur_read_from_file(raw_file& file, vecteur& inputs, eval_context* ctx, input_syntax_error* error = nullptr);
// The same on a stream, one character at a time up to the first failed read.
void vecteur_read_from_stream(std::istream& in, vecteur& inputs, eval_context* ctx);

// One input evaluated and printed as a front end does it.
struct evaluated_input {
  std::string printed_input;
  gen result;
  std::string printed_result;
  // A user interruption stopped the evaluation (or came while the result
  // was printed): the front end ends its run of inputs with this one.
  bool interrupted = false;
};

// Protected evaluation of e at default_eval_level with no context. An
// exception of any kind becomes the result: a string holding its text.
gen front_end_eval(const gen& e);
// The text of g in the process-wide default printing settings. A value
// that cannot be printed is replaced by the error's text as a string value,
// which is what prints then.
std::string front_end_print(gen& g);
// Prints the input, evaluates it, prints the result and appends the input
// and the result to the process-wide histories. A pending interruption
// request is taken (take_user_interruption) once the evaluation returns.
evaluated_input evaluate_front_end_input(const gen& e);
// The same, for an input whose text front_end_print has just given in the
// same printing state (nothing evaluated since): the text is taken as the
// printed input instead of printing the input once more.
evaluated_input evaluate_front_end_input(const gen& e, std::string printed_input);

// Where a front end has the text of a result written as it prints (see
// gen_print_default_to).
class result_text_sink : public text_sink {
 public:
  // The printing failed: what was written so far is dropped, the text of
  // the error that replaces the result follows.
  virtual void restart() = 0;
};
// The same again, the result's text written to result_sink (printed_result
// stays empty): a large sum's text is never held whole.
evaluated_input evaluate_front_end_input(const gen& e, std::string printed_input, result_text_sink& result_sink);

// The record of a syntax error: the unread text as its input, the message
// as a string result, both appended to the histories as an evaluated
// input's are.
evaluated_input syntax_error_record(const input_syntax_error& error);
// Writes the message of a syntax error as a line of the log.
void log_syntax_error(const input_syntax_error& error, std::ostream* log);

// The printed result starts with the quitting marker: a double quote
// followed by QUIT (a string result whose text starts with QUIT).
bool is_quit_result(const std::string& printed_result);

// The folder text made absolute against the current folder at the time of
// the call: a relative text is put after the current folder and a "/"; an
// absolute one is kept as it is. It stays a prefix: "w" gives
// "/current/w", whose files are "/current/wCas.txt" and so on.
std::string absolute_work_folder(const std::string& folder);

// The front ends' files in their work folder, by absolute paths fixed at
// start, so that a cd of the user does not move them.
struct server_files {
  std::string folder;
  std::string log;
  std::string input;
  std::string output;
  std::string archive;  // the session archive, which only pelqcli reads
};
// The work folder is the first argument when there are exactly two
// arguments (argc 3), else the root folder; made absolute.
server_files server_files_for(int argc, const char* const* argv);

// Writes the line to errors and, when there is one, to the log.
void report_front_end_error(const std::string& line, std::ostream& errors, std::ostream* log);

// One cycle after the event was seen set: reads and evaluates the input
// file and writes the output file. Files that cannot be read or written
// (also a symbolic link, a FIFO, a device or a folder in their place) are
// reported as a line on errors and the log; the inputs are evaluated all
// the same. An input stopped by a user interruption ends the cycle: its
// record holds the error, the inputs after it are left out, and the
// request is finished. Returns true when a result asked the server to quit.
bool server_cycle(const server_files& files, std::ostream& errors, std::ostream* log = nullptr);

// The whole server program. Returns the exit code: 0 after the quitting
// cycle or after SIGTERM, 1 when the event cannot be created.
int server_main(int argc, char** argv);
// What both programs set after the engine's start-up: the plot window's
// y range -2.4 .. 2.1 (the view keeps -5 .. 5) and front_end_flag, so that
// xyztrange does not signal its change into the histories.
void start_front_end_window();

}  // namespace zarn
