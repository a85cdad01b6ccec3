// fuzz_seeds CASES_FOLDER OUT_FOLDER: writes the seed corpora of the
// harnesses from the end-to-end case files (every "> " input of
// CASES_FOLDER/*/*.txt, in the syntax mode its file sets):
//   OUT/text/     each input text (parse and round-trip harnesses)
//   OUT/eval/     each input as a plain-text input of the evaluation harness
//   OUT/archive/  the value archive of each parsed input and of its result,
//                 and the session archive of a context that evaluated it
//   OUT/names.dict  every name of the scanner's name table as a libFuzzer
//                 dictionary entry (scripts/fuzz adds it to fuzz/pelq.dict)
// Secure mode stays on while the inputs are evaluated.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "input/name_table.h"
#include "plot/plot_window.h"
#include "prog/commands.h"
#include "prog/protected_eval.h"
#include "session/archive.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "startup.h"

namespace {

namespace fs = std::filesystem;

struct case_input {
  int mode;
  std::string text;
};

std::vector<case_input> read_case_inputs(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<case_input> inputs;
  for (const fs::path& path : files) {
    std::ifstream in(path);
    std::string line;
    int mode = 0;
    while (std::getline(in, line)) {
      if (line.rfind("mode ", 0) == 0) mode = std::stoi(line.substr(5));
      if (line.rfind("> ", 0) == 0) inputs.push_back({mode, line.substr(2)});
    }
  }
  return inputs;
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A libFuzzer dictionary entry: the text between double quotes, with
// quotes, backslashes and bytes outside printable ASCII escaped.
std::string dictionary_entry(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zarn;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CASES_FOLDER OUT_FOLDER\n", argv[0]);
    return 2;
  }
  engine_startup();
  secure_mode_flag = true;
  no_gui_flag = 1;
  std::cout.rdbuf(discarding_stream().rdbuf());
  const fs::path out = argv[2];
  for (const char* sub : {"text", "eval", "archive"}) fs::create_directories(out / sub);

  const std::vector<case_input> inputs = read_case_inputs(argv[1]);
  int n = 0;
  for (const case_input& c : inputs) {
    const std::string name = std::to_string(++n);
    write_file(out / "text" / name, c.text);
    write_file(out / "eval" / name, std::string(1, static_cast<char>(4 | (c.mode & 3))) + c.text);
    quiet_context context(c.mode);
    try {
      const gen parsed = gen_from_text(c.text, context.get());
      std::ostringstream value(std::ios::out | std::ios::binary);
      archive_write_gen(value, parsed, context.get());
      write_file(out / "archive" / ("v" + name), value.str());
      const gen result = protected_eval(parsed, eval_context_eval_level(context.get()), context.get());
      eval_context_input_history(context.get())->push_back(parsed);
      eval_context_output_history(context.get())->push_back(result);
      std::ostringstream evaluated(std::ios::out | std::ios::binary);
      archive_write_gen(evaluated, result, context.get());
      write_file(out / "archive" / ("r" + name), evaluated.str());
      const gen settings = gen_symbolic(fn_cas_setup, gen_from_vecteur(eval_context_settings_vecteur(context.get())));
      const gen window = plot_window_value(context.get());
      std::ostringstream session(std::ios::out | std::ios::binary);
      archive_write_session_vecteur(session_vecteur_with(settings, window, true, context.get()), session, context.get());
      write_file(out / "archive" / ("s" + name), session.str());
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "seed %s (%s): %s\n", name.c_str(), c.text.c_str(), e.what());
    }
  }

  std::ofstream dict(out / "names.dict", std::ios::binary | std::ios::trunc);
  for (const auto& entry : builtin_name_table()) dict << dictionary_entry(entry.first) << "\n";
  std::fprintf(stderr, "%d case inputs, %zu names\n", n, builtin_name_table().size());
  return 0;
}
