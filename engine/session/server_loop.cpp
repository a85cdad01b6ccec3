#include "session/server_loop.h"

#include <gsl/gsl_errno.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <iostream>
#include <vector>

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/named_event.h"
#include "plot/graphic.h"
#include "prog/protected_eval.h"
#include "input/lexer.h"
#include "input/parse.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/paths.h"
#include "startup.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"

namespace zarn {

const char* const server_event_name = "PelqRunning";
const char* const server_event_message =
    "Could not create Event 'PelqRunning'. Maybe another instance of pelq server is already running.";
const char* const server_title = "pelq server";

namespace {

// Output record of the server: "// " input 0x0D 0x0A result 0xA4 0x20 0x0D 0x0A.
const char* const record_input_lead = "// ";
const char* const server_input_end = "\x0D\x0A";
const char* const server_result_end = "\xA4\x20\x0D\x0A";

const char* const quit_marker = "\"QUIT";

const char* const unknown_failure_text = "Unknown error during evaluation";

// The text of a failure escaping an evaluation or a printing.
std::string failure_text(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return unknown_failure_text;
  }
}

}  // namespace

void input_text_builder::add(char c) {
  if (after_backslash_ && c == '\n')
    text_.pop_back();
  else
    text_ += c;
  after_backslash_ = c == '\\';
}

void input_text_builder::add(const char* bytes, std::size_t count) {
  while (count > 0) {
    const void* feed = std::memchr(bytes, '\n', count);
    const std::size_t run = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) : count;
    if (run > 0) {
      text_.append(bytes, run);
      after_backslash_ = bytes[run - 1] == '\\';
    }
    if (!feed) return;
    add('\n');
    bytes += run + 1;
    count -= run + 1;
  }
}

void vecteur_from_input_text(const std::string& text, vecteur& inputs, eval_context* ctx,
                             input_syntax_error* error) {
  if (error != nullptr) {
    *error = input_syntax_error();
    parsed_commands parsed = parse_input_commands(text, ctx);
    if (parsed.status == PARSE_STACK_OVERFLOW) {
      inputs = vecteur_of1(gen_from_string(std::string(input_too_deep_message) + ": nothing was evaluated"));
      return;
    }
    inputs = std::move(parsed.commands);
    if (parsed.syntax_error) {
      error->present = true;
      error->unread_text = std::move(parsed.unread_text);
      error->message = std::move(parsed.message);
    }
    return;
  }
  // A text nested deeper than the parser can follow is not made one string
  // input, as a text that does not parse is: the user is told, and
  // nothing of it is evaluated.
  gen parsed(0);
  const int status = gen_try_parse(text, parsed, ctx);
  if (status == PARSE_STACK_OVERFLOW) {
    inputs = vecteur_of1(gen_from_string(std::string(input_too_deep_message) + ": nothing was evaluated"));
    return;
  }
  if (status != PARSE_ACCEPTED) parsed = gen_from_unparsed_text(text);
  if (parsed.type == _VECT)
    inputs = parsed.vect();
  else
    inputs = vecteur_of1(parsed);
}

void vecteur_read_from_file(raw_file& file, vecteur& inputs, eval_context* ctx, input_syntax_error* error) {
  // The whole file, as far as it could be read (a read failure ends the
  // text where it happened).
  std::string bytes;
  file.read_all(bytes);
  input_text_builder text;
  text.add(bytes.data(), bytes.size());
  bytes = std::string();
  vecteur_from_input_text(text.text(), inputs, ctx, error);
}

void vecteur_read_from_stream(std::istream& in, vecteur& inputs, eval_context* ctx) {
  input_text_builder text;
  char c;
  while (in.get(c)) text.add(c);
  vecteur_from_input_text(text.text(), inputs, ctx);
}

gen front_end_eval(const gen& e) {
  std::vector<const std::string*>& names = eval_context_function_name_stack(nullptr);
  const std::size_t depth = names.size();
  std::exception_ptr failure;
  try {
    return protected_eval(e, default_eval_level, nullptr);
  } catch (...) {
    failure = std::current_exception();
  }
  // Protected evaluation only lets through what it cannot turn into a
  // string itself; the loop still goes on with the next input.
  if (names.size() > depth) names.resize(depth);
  try {
    return gen_from_string(failure_text(failure));
  } catch (...) {
    return gen(0);
  }
}

namespace {

// After a printing of g failed: g becomes the string of the failure's
// message, and its text is that string printed (quoted by hand if even
// that fails).
std::string failed_print_text(gen& g, const std::exception_ptr& failure) {
  const std::string message = failure_text(failure);
  try {
    g = gen_from_string(message);
    return gen_print_default(g);
  } catch (...) {
    return string_print_quoted(message);
  }
}

}  // namespace

std::string front_end_print(gen& g) {
  std::exception_ptr failure;
  try {
    return gen_print_default(g);
  } catch (...) {
    failure = std::current_exception();
  }
  return failed_print_text(g, failure);
}

namespace {

// front_end_print into a sink: a failure drops what was written and the
// error's text follows.
void front_end_print_to(gen& g, result_text_sink& sink) {
  std::exception_ptr failure;
  try {
    gen_print_default_to(g, sink);
    return;
  } catch (...) {
    failure = std::current_exception();
  }
  sink.restart();
  const std::string text = failed_print_text(g, failure);
  sink.write(text.data(), text.size());
}

// The result's text goes to result_sink, or to printed_result without one.
evaluated_input evaluate_and_print(const gen& e, std::string printed_input, result_text_sink* result_sink) {
  evaluated_input out;
  out.printed_input = std::move(printed_input);
  out.result = front_end_eval(e);
  // Taken before printing: a request held until the input ends must not
  // turn the printing of its result into another interruption.
  out.interrupted = take_user_interruption();
  if (result_sink)
    front_end_print_to(out.result, *result_sink);
  else
    out.printed_result = front_end_print(out.result);
  out.interrupted = take_user_interruption() || out.interrupted;
  // In RPN mode the output history is the stack: a result that is a whole
  // stack (a stack word, an RPN program run) becomes it, the input history
  // keeping step with as many undef entries (entered as one element, the
  // stack nested in itself at each step).
  if (rpn_mode && out.result.type == _VECT && out.result.subtype == VECT_RPN_STACK) {
    const vecteur stack = out.result.vect();
    *eval_context_output_history(nullptr) = stack;
    *eval_context_input_history(nullptr) = vecteur(stack.size(), symbol_undef);
    return out;
  }
  eval_context_input_history(nullptr)->push_back(e);
  eval_context_output_history(nullptr)->push_back(out.result);
  return out;
}

}  // namespace

evaluated_input evaluate_front_end_input(const gen& e) {
  gen input = e;
  return evaluate_and_print(e, front_end_print(input), nullptr);
}

evaluated_input evaluate_front_end_input(const gen& e, std::string printed_input) {
  return evaluate_and_print(e, std::move(printed_input), nullptr);
}

evaluated_input evaluate_front_end_input(const gen& e, std::string printed_input, result_text_sink& result_sink) {
  return evaluate_and_print(e, std::move(printed_input), &result_sink);
}

evaluated_input syntax_error_record(const input_syntax_error& error) {
  evaluated_input out;
  gen input = gen_from_string(error.unread_text);
  out.printed_input = error.unread_text;
  out.result = gen_from_string(error.message);
  out.printed_result = front_end_print(out.result);
  eval_context_input_history(nullptr)->push_back(input);
  eval_context_output_history(nullptr)->push_back(out.result);
  return out;
}

void log_syntax_error(const input_syntax_error& error, std::ostream* log) {
  if (log != nullptr && error.present) *log << error.message << std::endl;
}

bool is_quit_result(const std::string& printed_result) { return printed_result.compare(0, 5, quit_marker) == 0; }

std::string absolute_work_folder(const std::string& folder) {
  if (!folder.empty() && folder[0] == '/') return folder;
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return folder;
    buffer.resize(buffer.size() * 2);
  }
  std::string absolute(buffer.data());
  if (absolute.empty() || absolute.back() != '/') absolute += '/';
  return absolute + folder;
}

server_files server_files_for(int argc, const char* const* argv) {
  server_files files;
  std::string folder = argc == 3 ? argv[1] : root_folder;
  // The folder is a prefix of the file names; a name of an existing folder
  // written without its slash still means that folder (else "work" would
  // read and write workCas.txt beside it).
  struct stat status;
  if (!folder.empty() && folder.back() != '/' && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    folder += '/';
  files.folder = absolute_work_folder(folder);
  files.log = work_folder_path(files.folder, log_file_name);
  files.input = work_folder_path(files.folder, input_file_name);
  files.output = work_folder_path(files.folder, output_file_name);
  files.archive = work_folder_path(files.folder, session_archive_file_name);
  return files;
}

void report_front_end_error(const std::string& line, std::ostream& errors, std::ostream* log) {
  errors << line << std::endl;
  if (log != nullptr) *log << line << std::endl;
}

bool server_cycle(const server_files& files, std::ostream& errors, std::ostream* log) {
  raw_file input;
  if (!input.open_always(files.input))
    report_front_end_error("pelqserver: cannot read the input file " + input.error(), errors, log);
  vecteur inputs;
  input_syntax_error syntax_error;
  try {
    vecteur_read_from_file(input, inputs, nullptr, &syntax_error);
  } catch (...) {
    // The parser reports every syntax error itself; what gets out is an
    // interruption, which becomes the one input (and stops the cycle).
    inputs = vecteur_of1(gen_from_string(failure_text(std::current_exception())));
    syntax_error = input_syntax_error();
  }
  input.close();
  log_syntax_error(syntax_error, log);

  raw_file output;
  const bool output_open = output.create_always(files.output);
  if (!output_open) report_front_end_error("pelqserver: cannot write the output file " + output.error(), errors, log);
  bool quit = false;
  const std::size_t count = inputs.size();
  for (std::size_t i = 0; i < count; ++i) {
    interrupted_flag = 0;
    const evaluated_input record = evaluate_front_end_input(inputs[i]);
    output.write(record_input_lead + record.printed_input + server_input_end);
    output.write(record.printed_result + server_result_end);
    if (is_quit_result(record.printed_result)) quit = true;
    // An interrupted input ends the cycle: its error is its result, the
    // inputs after it are not evaluated.
    if (record.interrupted) {
      finish_user_interruption();
      syntax_error.present = false;
      break;
    }
  }
  // The text that did not parse is one record after the inputs read
  // before it: the user sees the message where the results are.
  if (syntax_error.present) {
    const evaluated_input record = syntax_error_record(syntax_error);
    output.write(record_input_lead + record.printed_input + server_input_end);
    output.write(record.printed_result + server_result_end);
  }
  if (!output.close() && output_open)
    report_front_end_error("pelqserver: cannot write the output file " + files.output + ": " + output.error(), errors,
                           log);
  return quit;
}

void start_front_end_window() {
  current_plot_window().ymin = -2.4;
  current_plot_window().ymax = 2.1;
  front_end_flag = 1;
}

int server_main(int argc, char** argv) {
  // SIGINT interrupts the running input (a second one at once ends the
  // server), SIGTERM interrupts it and ends the server after the cycle.
  install_front_end_signal_handlers();
  hold_interruption_requests = true;
  gsl_set_error_handler_off();
  engine_startup();
  no_gui_flag = 1;
  secure_mode_flag = false;
  start_front_end_window();

  eval_context context;
  // The files are named once, by absolute paths: a cd of the user moves
  // only the user's own file commands.
  const server_files files = server_files_for(argc, argv);
  work_folder() = files.folder;
  // The user's file commands may not replace the records of the server.
  set_front_end_files({files.input, files.output, files.log}, files.archive);

  // The event is claimed before the log is opened: a refused second
  // instance must not truncate the log of the server that is running.
  named_event event;
  if (!event.create(server_event_name)) {
    message_box(server_event_message, server_title);
    if (!event.already_exists()) std::cerr << "pelqserver: " << event.error() << std::endl;
    return 1;
  }

  file_output_stream log(files.log);
  if (!log) std::cerr << "pelqserver: cannot write the log file " << log.error() << std::endl;
  eval_context_set_log_stream(&log, &context);
  log << "Called with ARGC " << argc << "." << std::endl;
  for (int i = 0; i < argc; ++i) log << argv[i] << " ";
  log << std::endl;
  if (log.is_open() && !log) std::cerr << "pelqserver: cannot write the log file " << files.log << std::endl;

  std::ostream* log_of_errors = log.is_open() ? &log : nullptr;
  for (bool quit = false; !quit;) {
    const event_wait_result waited = event.wait(-1, &termination_requested);
    if (waited == event_wait_result::stopped) break;
    if (waited != event_wait_result::done) {
      std::cerr << "pelqserver: cannot wait for the event " << server_event_name << std::endl;
      return 1;
    }
    // A request that came while no cycle ran has nothing to stop.
    finish_user_interruption();
    quit = server_cycle(files, std::cerr, log_of_errors) || termination_requested;
    if (!event.reset()) {
      std::cerr << "pelqserver: cannot reset the event " << server_event_name << std::endl;
      return 1;
    }
  }
  eval_context_set_log_stream(nullptr, &context);
  return 0;
}

}  // namespace zarn
