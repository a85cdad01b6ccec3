// pelqcli: the one-shot evaluator.
//
// With the single argument -v or --version it prints the version. With no
// argument it works in the root folder, with exactly two arguments in the
// folder named by the first (the second is ignored); any other single
// argument, or more than two, does nothing.
//
// The working path restores the session archive "pelq.ar" of the work
// folder, evaluates every input of "Cas.txt" once, writes each input and
// its result to "Out.txt" and a trace to "log.txt". It never writes the
// archive: what it adds to the histories is lost at exit.
#include <gsl/gsl_errno.h>

#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/heap.h"
#include "session/context.h"
#include "session/paths.h"
#include "session/server_loop.h"
#include "session/session_archive.h"
#include "startup.h"
#include "values/print.h"

namespace {

using namespace zarn;

const char* const pelq_version = ZARN_VERSION;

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

std::string failure_text() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

int run_work_folder(int argc, char** argv) {
  no_gui_flag = 1;
  const std::string folder = argc == 3 ? argv[1] : root_folder;
  const std::string archive_path = work_folder_path(folder, session_archive_file_name);
  const std::string log_path = work_folder_path(folder, log_file_name);
  const std::string input_path = work_folder_path(folder, input_file_name);
  const std::string output_path = work_folder_path(folder, output_file_name);
  work_folder() = folder;

  std::ofstream log(log_path, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!log) std::cerr << "pelqcli: cannot write the log file " << log_path << std::endl;
  int exit_code = 0;
  {
    eval_context context;
    eval_context_set_log_stream(&log, &context);
    log << "Called with ARGC " << argc << ".\n";
    for (int i = 0; i < argc; ++i) log << argv[i] << " ";
    log << std::endl;

    log << "Unarchive " << archive_path << " " << -1 << " " << 0 << "\n";
    try {
      session_archive_read_file(archive_path, -1, gen(0), nullptr);
    } catch (...) {
      // A damaged archive: the session goes on with what was restored.
      log << "Unarchive failed: " << failure_text() << "\n";
    }
    log << "After unarchive " << logged_vecteur(*eval_context_input_history(nullptr)) << " "
        << logged_vecteur(*eval_context_output_history(nullptr)) << "\n";

    std::ifstream input(input_path, std::ios::in | std::ios::binary);
    std::ofstream output(output_path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!output) {
      std::cerr << "pelqcli: cannot write the output file " << output_path << std::endl;
      exit_code = 1;
    }
    vecteur inputs;
    vecteur_read_from_stream(input, inputs, nullptr);
    log << "Read " << logged_vecteur(inputs) << "\n";

    for (const gen& e : inputs) {
      const evaluated_input record = evaluate_front_end_input(e);
      output << record_input_lead << record.printed_input << input_end;
      output << record.printed_result << result_end;
      // Each record reaches the file at once: a process that is killed
      // later (out of memory, by a signal) keeps the results before.
      output.flush();
    }
    output.close();
    if (!output) {
      if (exit_code == 0) std::cerr << "pelqcli: cannot write the output file " << output_path << std::endl;
      exit_code = 1;
    }
    log.flush();
    eval_context_set_log_stream(nullptr, &context);
  }
  log.close();
  if (!log) std::cerr << "pelqcli: cannot write the log file " << log_path << std::endl;
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  zarn::heap_prefer_huge_pages();
  gsl_set_error_handler_off();
  secure_mode_flag = false;
  if (argc <= 1 || argc == 3) {
    engine_startup();
    secure_mode_flag = false;
    return run_work_folder(argc, argv);
  }
  if (argc == 2 && (std::strcmp(argv[1], "-v") == 0 || std::strcmp(argv[1], "--version") == 0)) {
    std::cout << pelq_version << std::endl;
  }
  return 0;
}
