// pelqcli: the one-shot evaluator.
//
// With the single argument -v or --version it prints the version. With
// exactly two arguments it works in the folder named by the first (the
// second is ignored; an existing folder's name without its trailing slash
// is that folder). Anything else (no argument, --help, more arguments)
// prints the usage on the standard error stream and exits with status 2,
// writing no file: without arguments the files would go to the root folder.
//
// The working path restores the session archive "pelq.ar" of the work
// folder, evaluates every input of "Cas.txt" once, writes each input and
// its result to "Out.txt" and a trace to "log.txt". It never writes the
// archive: what it adds to the histories is lost at exit. The four files
// are named by absolute paths fixed at start (a cd of an input moves only
// the user's own file commands) and are opened only as regular files, never
// through a symbolic link.
//
// A first SIGINT or SIGTERM stops the running input with the error
// "Stopped by Ctrl-C", which is its result; the records so far are written
// and the program ends as after the last input. A second one ends the
// process at once.
#include <gsl/gsl_errno.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/heap.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/paths.h"
#include "session/server_loop.h"
#include "session/session_archive.h"
#include "startup.h"
#include "values/construct.h"
#include "values/print.h"

namespace {

using namespace zarn;

const char* const pelq_version = ZARN_VERSION;

const char* const usage_text =
    "usage: pelqcli WORKDIR/ x     evaluate WORKDIR/Cas.txt once, into WORKDIR/Out.txt and WORKDIR/log.txt\n"
    "       pelqcli -v | --version print the version\n";

// Output record: "// " input 0x20 0x0A 0x0D result 0xA4 0x20 0x0A 0x0D.
const char* const record_input_lead = "// ";
const char* const input_end = "\x20\x0A\x0D";
const char* const result_end = "\xA4\x20\x0A\x0D";

// "Vector [" the elements separated by "," "]". An element that cannot be
// printed shows the error's text instead.
std::string logged_vecteur(const vecteur& v) {
  try {
    std::ostringstream out;
    vecteur_print_stream(out, v);
    return out.str();
  } catch (...) {
  }
  std::string text = "Vector [";
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) text += ",";
    gen element = v[i];
    text += front_end_print(element);
  }
  return text + "]";
}

// Writes lead + text + end as one write, or, for a text of a megabyte or
// more (an expansion of many terms), as three: joining them would copy the
// whole text once more at the run's peak of memory.
void write_record_part(raw_file& output, const char* lead, const std::string& text, const char* end) {
  if (text.size() < (std::size_t{1} << 20)) {
    output.write(lead + text + end);
    return;
  }
  output.write(lead, std::strlen(lead));
  output.write(text);
  output.write(end, std::strlen(end));
}

// Writes one record to the output file as its result prints: the input's
// part when the first piece of the result comes, then the pieces (a large
// sum's text is never held whole), then the end mark. A printing that
// fails cuts the file back to the record's input part for the error's text.
class record_writer : public result_text_sink {
 public:
  record_writer(raw_file& output, const std::string& printed_input) : output_(output), input_(printed_input) {}
  void write(const char* bytes, std::size_t count) override {
    start();
    output_.write(bytes, count);
  }
  void restart() override {
    if (started_ && result_start_ >= 0) output_.truncate_to(result_start_);
  }
  // The end mark, after the input's part if nothing of the result came.
  void finish() {
    start();
    output_.write(result_end, std::strlen(result_end));
  }

 private:
  void start() {
    if (started_) return;
    started_ = true;
    write_record_part(output_, record_input_lead, input_, input_end);
    result_start_ = output_.position();
  }

  raw_file& output_;
  const std::string& input_;
  bool started_ = false;
  long long result_start_ = -1;
};

std::string failure_text() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

int run_work_folder(int argc, char** argv) {
  no_gui_flag = 1;
  const server_files files = server_files_for(argc, argv);
  work_folder() = files.folder;
  // The user's file commands may not replace the records of the run.
  set_front_end_files({files.input, files.output, files.log}, files.archive);

  file_output_stream log(files.log);
  if (!log) std::cerr << "pelqcli: cannot write the log file " << log.error() << std::endl;
  std::ostream* log_of_errors = log.is_open() ? &log : nullptr;
  int exit_code = 0;
  {
    eval_context context;
    eval_context_set_log_stream(&log, &context);
    log << "Called with ARGC " << argc << ".\n";
    for (int i = 0; i < argc; ++i) log << argv[i] << " ";
    log << std::endl;

    log << "Unarchive " << files.archive << " " << -1 << " " << 0 << "\n";
    std::string archive, error;
    bool missing = false;
    if (read_regular_file(files.archive, archive, error, missing)) {
      try {
        session_archive_read_text(archive, -1, gen(0), nullptr);
      } catch (...) {
        // A damaged archive: the session goes on with what was restored.
        log << "Unarchive failed: " << failure_text() << "\n";
      }
    } else if (!missing) {
      log << "Unarchive failed: " << error << "\n";
    }
    log << "After unarchive " << logged_vecteur(*eval_context_input_history(nullptr)) << " "
        << logged_vecteur(*eval_context_output_history(nullptr)) << "\n";

    raw_file input;
    if (!input.open_existing(files.input) && !input.not_found())
      report_front_end_error("pelqcli: cannot read the input file " + input.error(), std::cerr, log_of_errors);
    raw_file output;
    if (!output.create_always(files.output)) {
      report_front_end_error("pelqcli: cannot write the output file " + output.error(), std::cerr, log_of_errors);
      exit_code = 1;
    }
    vecteur inputs;
    input_syntax_error syntax_error;
    try {
      vecteur_read_from_file(input, inputs, nullptr, &syntax_error);
    } catch (...) {
      // The parser reports every syntax error itself; what gets out is an
      // interruption, which becomes the one input.
      inputs = vecteur_of1(gen_from_string(failure_text()));
      syntax_error = input_syntax_error();
    }
    input.close();
    // The log's line holds the texts of the inputs as the records print
    // them, before anything is evaluated: the first input's text, printed
    // in the same state as its record's, is printed once for both (a large
    // input costs as much to print as to parse).
    std::string first_text;
    {
      std::string read_text = "Vector [";
      for (std::size_t i = 0; i < inputs.size(); ++i) {
        gen element = inputs[i];
        std::string text = front_end_print(element);
        if (i > 0) read_text += ",";
        read_text += text;
        if (i == 0) first_text = std::move(text);
      }
      read_text += "]";
      log << "Read " << read_text << "\n";
    }
    log_syntax_error(syntax_error, &log);

    for (std::size_t i = 0; i < inputs.size(); ++i) {
      const gen& e = inputs[i];
      interrupted_flag = 0;
      std::string printed_input;
      if (i == 0) {
        printed_input = std::move(first_text);
      } else {
        gen input = e;
        printed_input = front_end_print(input);
      }
      // Each record reaches the file once its input is evaluated (the file
      // is not buffered): a process that is killed later keeps the results
      // before.
      record_writer writer(output, printed_input);
      const evaluated_input record = evaluate_front_end_input(e, printed_input, writer);
      writer.finish();
      // An interruption ends the run as the last input would; the stop
      // signal is not finished, so that another one ends the process.
      if (record.interrupted) {
        syntax_error.present = false;
        break;
      }
    }
    // The text that did not parse is one record after the inputs read
    // before it.
    if (syntax_error.present) {
      const evaluated_input record = syntax_error_record(syntax_error);
      output.write(record_input_lead + record.printed_input + input_end);
      output.write(record.printed_result + result_end);
    }
    if (!output.close() && exit_code == 0) {
      report_front_end_error("pelqcli: cannot write the output file " + files.output + ": " + output.error(),
                             std::cerr, log_of_errors);
      exit_code = 1;
    }
    log.flush();
    eval_context_set_log_stream(nullptr, &context);
  }
  const bool log_open = log.is_open();
  if (!log.close() && log_open) std::cerr << "pelqcli: cannot write the log file " << files.log << std::endl;
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  install_front_end_signal_handlers();
  hold_interruption_requests = true;
  zarn::heap_prefer_huge_pages();
  gsl_set_error_handler_off();
  secure_mode_flag = false;
  if (argc == 3) {
    engine_startup();
    secure_mode_flag = false;
    start_front_end_window();
    return run_work_folder(argc, argv);
  }
  if (argc == 2 && (std::strcmp(argv[1], "-v") == 0 || std::strcmp(argv[1], "--version") == 0)) {
    std::cout << pelq_version << std::endl;
    return 0;
  }
  std::cerr << usage_text;
  return 2;
}
