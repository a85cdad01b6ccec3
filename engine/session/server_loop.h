// The request loop of pelqserver and the pieces it shares with the one-shot
// program: reading an input text into its inputs, evaluating one input the
// way a front end does, and the server's cycle over the work folder.
//
// A client writes commands into "Cas.txt" of the work folder and sets the
// named event "PelqRunning"; the server reads and evaluates them, writes
// "Out.txt", resets the event and waits again. It stops after the cycle in
// which a printed result starts with the quitting marker "\"QUIT".
#pragma once

#include <iosfwd>
#include <string>

#include "values/gen.h"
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
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool after_backslash_ = false;
};

// Parses the whole text: a parsed vecteur of any subtype gives its elements
// as the inputs, any other value is the only input. Text that does not
// parse becomes a string value holding it.
void vecteur_from_input_text(const std::string& text, vecteur& inputs, eval_context* ctx);
// Reads the open file from its current position to its end, joining lines,
// and replaces the inputs by what the text holds.
void vecteur_read_from_file(raw_file& file, vecteur& inputs, eval_context* ctx);
// The same on a stream, one character at a time up to the first failed read.
void vecteur_read_from_stream(std::istream& in, vecteur& inputs, eval_context* ctx);

// One input evaluated and printed as a front end does it.
struct evaluated_input {
  std::string printed_input;
  gen result;
  std::string printed_result;
};

// Protected evaluation of e at default_eval_level with no context. An
// exception of any kind becomes the result: a string holding its text.
gen front_end_eval(const gen& e);
// The text of g in the process-wide default printing settings. A value
// that cannot be printed is replaced by the error's text as a string value,
// which is what prints then.
std::string front_end_print(gen& g);
// Prints the input, evaluates it, prints the result and appends the input
// and the result to the process-wide histories.
evaluated_input evaluate_front_end_input(const gen& e);

// The printed result starts with the quitting marker: a double quote
// followed by QUIT (a string result whose text starts with QUIT).
bool is_quit_result(const std::string& printed_result);

// The server's files in its work folder.
struct server_files {
  std::string folder;
  std::string log;
  std::string input;
  std::string output;
};
// The work folder is the first argument when there are exactly two
// arguments (argc 3), else the root folder.
server_files server_files_for(int argc, const char* const* argv);

// One cycle after the event was seen set: reads and evaluates the input
// file and writes the output file. Files that cannot be read or written are
// reported as a line on errors; the inputs are evaluated all the same.
// Returns true when a result asked the server to quit.
bool server_cycle(const server_files& files, std::ostream& errors);

// The whole server program. Returns the exit code: 0 after the quitting
// cycle, 1 when the event cannot be created.
int server_main(int argc, char** argv);

}  // namespace zarn
