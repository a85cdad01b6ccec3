// How fast does the interpreter run programs? A table of workloads (a
// loop of assignments, recursive calls, a while loop over local variables,
// list builders, calls with three arguments, string concatenation) run
// through the engine and, in the same run, through PARI/GP as the outside
// peer. Each workload is timed two ways:
//
// - in-process: the engine evaluates the parsed inputs as the front ends do
//   (protected evaluation, no context), GP runs the same work inside one gp
//   process; CPU time of the evaluation alone, best of the runs;
// - whole process: pelqcli on a work folder against `gp -q` on a script,
//   start-up, parsing and printing included; wall-clock time, best of the
//   runs.
//
// The printed results of both systems (white space and double quotes left
// out) must be equal, in-process and whole-process; a difference is
// reported and makes the exit code 1. GP is a benchmark-only dependency
// (bench/run_interpreter.sh installs it when it is missing); without it the
// engine is timed alone.
//
// The guards (the stack guard and the interruption check) are measured by
// builds of this program with them compiled out (ZARN_STACK_GUARD=OFF,
// ZARN_INTERRUPTION_CHECK=OFF): each --variant LABEL=PROGRAM runs that
// build's engine side on the same workloads and prints its times beside
// this build's.
//
//   bench_interpreter [--runs N] [--only NAME] [--gp PATH] [--pelqcli PATH]
//                     [--variant LABEL=PROGRAM]... [--engine-only]
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "session/context.h"
#include "session/server_loop.h"
#include "startup.h"
#include "values/gen.h"
#include "values/vecteur.h"

#ifndef ZARN_PELQCLI_PATH
#define ZARN_PELQCLI_PATH "pelqcli"
#endif

namespace {

using zarn::gen;
using zarn_bench::cpu_seconds;
using zarn_bench::program_exists;
using zarn_bench::read_file;
using zarn_bench::run_process;
using zarn_bench::write_file;

// One workload: the engine's inputs and GP's, with the same result.
// *_setup is run once, untimed (definitions); *_run is timed, and the value
// of its last input (for GP: of its last statement) is the result. batch
// runs are timed together and the time divided by batch, for workloads too
// short for GP's millisecond clock.
struct workload {
  const char* name;
  const char* what;
  const char* engine_setup;
  const char* engine_run;
  const char* gp_setup;
  const char* gp_run;
  int batch;
};

const workload workloads[] = {
    {"loop", "for loop, 2,000,000 rounds of s:=s+k^2", "",
     "s:=0; for(k:=1;k<=2000000;k++){ s:=s+k^2 }; s", "", "s=0; for(k=1,2000000, s=s+k^2); s", 1},
    {"fib", "fib(25) by recursion, 242,785 calls", "fib(n):={ if (n<2) return n; return fib(n-1)+fib(n-2); }",
     "fib(25)", "fib(n)=if(n<2, return(n)); return(fib(n-1)+fib(n-2))", "fib(25)", 1},
    {"while", "while loop with local variables and a test, 1,000,000 rounds",
     "cnt(n):={ local k,c; k:=0; c:=0; while (k<n) { k:=k+1; if (irem(k,3)==0) c:=c+1; } return c; }",
     "cnt(1000000)", "cnt(n)=my(k=0,c=0); while(k<n, k=k+1; if(k%3==0, c=c+1)); c", "cnt(1000000)", 1},
    {"makelist", "list of 100,000 squares by makelist", "", "l:=makelist(k->k^2,1,100000)", "",
     "l=vector(100000,k,k^2)", 10},
    {"dollar", "list of 100,000 squares by $", "", "l:=[(k^2)$(k=1..100000)]", "",
     "l=[k^2 | k<-[1..100000]]", 10},
    {"calls", "a program of three arguments called 100,000 times", "f3(a,b,c):=a*b+c",
     "s:=0; for(k:=1;k<=100000;k++){ s:=s+f3(k,2,3) }; s", "f3(a,b,c)=a*b+c",
     "s=0; for(k=1,100000, s=s+f3(k,2,3)); s", 1},
    {"strings", "string concatenation, 20,000 rounds of t:=t+\"ab\"", "",
     "t:=\"\"; for(k:=1;k<=20000;k++){ t:=t+\"ab\" }; t", "", "t=\"\"; for(k=1,20000, t=concat(t,\"ab\")); t", 1},
};

// ---------------------------------------------------------------------------
// Small helpers

// The printed result without white space and double quotes: GP prints
// lists with blanks after the commas and strings without quotes.
std::string normalised(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '"') out += c;
  return out;
}

std::string shortened(const std::string& text) {
  return text.size() <= 60 ? text : text.substr(0, 40) + "..." + text.substr(text.size() - 15);
}

// ---------------------------------------------------------------------------
// The engine, in this process

// The inputs of a text, as the front ends read them.
zarn::vecteur engine_inputs(const std::string& text) {
  zarn::vecteur inputs;
  zarn::vecteur_from_input_text(text, inputs, nullptr);
  return inputs;
}

// Evaluates the inputs in order as the front ends do; the last value.
gen engine_eval(const zarn::vecteur& inputs) {
  gen last;
  for (const gen& e : inputs) last = zarn::front_end_eval(e);
  return last;
}

struct timed_result {
  double seconds = -1;  // negative: not measured
  std::string printed;
};

timed_result engine_in_process(const workload& w, int runs) {
  engine_eval(engine_inputs(w.engine_setup));
  const zarn::vecteur inputs = engine_inputs(w.engine_run);
  timed_result r;
  gen value;
  for (int k = 0; k < runs; ++k) {
    const double start = cpu_seconds();
    for (int b = 0; b < w.batch; ++b) value = engine_eval(inputs);
    const double t = (cpu_seconds() - start) / w.batch;
    if (r.seconds < 0 || t < r.seconds) r.seconds = t;
  }
  r.printed = zarn::front_end_print(value);
  return r;
}

// ---------------------------------------------------------------------------
// GP

// The workload's run as a GP function, so that a sequence of statements is
// one call whose value is the last statement's.
std::string gp_function(const workload& w) { return std::string("zarn_") + w.name + "()=" + w.gp_run + "\n"; }

// One gp process runs every selected workload: setup, then the runs, each
// timed with getabstime (CPU milliseconds). Output, per workload:
// "@@time NAME MS", the value, "@@end".
std::map<std::string, timed_result> gp_in_process(const std::vector<const workload*>& selected, int runs,
                                                  const std::string& gp, const std::string& folder) {
  std::string script = "default(parisizemax, 2000000000);\n";
  for (const workload* w : selected) {
    if (*w->gp_setup) script += std::string(w->gp_setup) + "\n";
    script += gp_function(*w);
    script += "zarn_best=10^9; for(zarn_rep=1," + std::to_string(runs) +
              ", zarn_t=getabstime(); for(zarn_b=1," + std::to_string(w->batch) + ", zarn_r=zarn_" + w->name +
              "()); zarn_t=getabstime()-zarn_t; if(zarn_t<zarn_best, zarn_best=zarn_t));\n";
    script += std::string("print(\"@@time ") + w->name + " \", zarn_best/" + std::to_string(w->batch) +
              ".); print(zarn_r); print(\"@@end\");\n";
  }
  script += "quit;\n";
  const std::string script_path = folder + "/in_process.gp";
  const std::string out_path = folder + "/in_process.out";
  write_file(script_path, script);
  std::map<std::string, timed_result> results;
  if (run_process({gp, "-q", "-f", script_path}, out_path, folder + "/in_process.err") < 0) return results;
  std::istringstream out(read_file(out_path));
  std::string line, name;
  timed_result current;
  while (std::getline(out, line)) {
    if (line.rfind("@@time ", 0) == 0) {
      std::istringstream fields(line.substr(7));
      fields >> name >> current.seconds;
      current.seconds /= 1000;
      current.printed.clear();
    } else if (line == "@@end") {
      results[name] = current;
    } else {
      current.printed += line;
    }
  }
  return results;
}

// ---------------------------------------------------------------------------
// Whole processes

timed_result pelqcli_process(const workload& w, int runs, const std::string& pelqcli, const std::string& folder) {
  const std::string work = folder + "/";
  std::string text = w.engine_setup;
  if (!text.empty()) text += "; ";
  text += w.engine_run;
  write_file(work + "Cas.txt", text + "\n");
  timed_result r;
  for (int k = 0; k < runs; ++k) {
    const double t = run_process({pelqcli, work, "x"}, folder + "/pelqcli.out", folder + "/pelqcli.err");
    if (t < 0) return timed_result{};
    if (r.seconds < 0 || t < r.seconds) r.seconds = t;
  }
  // The output file: records "// input" 0x20 0x0A 0x0D, then the result
  // and 0xA4 0x20 0x0A 0x0D. The last record's result is the value.
  const std::string out = read_file(work + "Out.txt");
  const std::string end = "\xA4\x20\x0A\x0D";
  const std::size_t last_end = out.rfind(end);
  const std::size_t input_end = out.rfind("\x20\x0A\x0D", last_end == std::string::npos ? 0 : last_end);
  if (last_end != std::string::npos && input_end != std::string::npos)
    r.printed = out.substr(input_end + 3, last_end - input_end - 3);
  return r;
}

timed_result gp_process(const workload& w, int runs, const std::string& gp, const std::string& folder) {
  std::string script = "default(parisizemax, 2000000000);\n";
  if (*w.gp_setup) script += std::string(w.gp_setup) + "\n";
  script += gp_function(w) + "print(zarn_" + w.name + "());\nquit;\n";
  const std::string script_path = folder + "/process.gp";
  write_file(script_path, script);
  timed_result r;
  for (int k = 0; k < runs; ++k) {
    const double t = run_process({gp, "-q", "-f", script_path}, folder + "/process.out", folder + "/process.err");
    if (t < 0) return timed_result{};
    if (r.seconds < 0 || t < r.seconds) r.seconds = t;
  }
  r.printed = read_file(folder + "/process.out");
  return r;
}

// ---------------------------------------------------------------------------
// Variants: other builds of this program, engine side only

// Runs `PROGRAM --engine-only --runs N [--only NAME]` and reads its lines
// "NAME SECONDS".
std::map<std::string, double> variant_times(const std::string& program, int runs, const std::string& only,
                                            const std::string& folder) {
  std::vector<std::string> args{program, "--engine-only", "--runs", std::to_string(runs)};
  if (!only.empty()) {
    args.push_back("--only");
    args.push_back(only);
  }
  std::map<std::string, double> times;
  if (run_process(args, folder + "/variant.out", folder + "/variant.err") < 0) return times;
  std::istringstream out(read_file(folder + "/variant.out"));
  std::string name;
  double seconds = 0;
  while (out >> name >> seconds) times[name] = seconds;
  return times;
}

std::string ms(double seconds) {
  if (seconds < 0) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", 1000 * seconds);
  return buffer;
}

std::string ratio(double a, double b) {
  if (a < 0 || b <= 0) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", a / b);
  return buffer;
}

void usage() {
  std::fprintf(stderr,
               "usage: bench_interpreter [--runs N] [--only NAME] [--gp PATH] [--pelqcli PATH]\n"
               "                         [--variant LABEL=PROGRAM]... [--engine-only]\n");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  std::string only, gp = "gp", pelqcli = ZARN_PELQCLI_PATH;
  bool engine_only = false;
  std::vector<std::pair<std::string, std::string>> variants;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--runs" && has_value) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--only" && has_value) {
      only = argv[++i];
    } else if (a == "--gp" && has_value) {
      gp = argv[++i];
    } else if (a == "--pelqcli" && has_value) {
      pelqcli = argv[++i];
    } else if (a == "--variant" && has_value) {
      const std::string v = argv[++i];
      const std::size_t eq = v.find('=');
      if (eq == std::string::npos) {
        usage();
        return 2;
      }
      variants.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--engine-only") {
      engine_only = true;
    } else {
      usage();
      return 2;
    }
  }

  std::vector<const workload*> selected;
  for (const workload& w : workloads)
    if (only.empty() || only == w.name) selected.push_back(&w);
  if (selected.empty()) {
    std::fprintf(stderr, "no workload named %s\n", only.c_str());
    return 2;
  }

  // The engine's definitions write their reports to the log stream: the
  // standard error stream, which the table leaves alone.
  // The settings of pelqcli: no graphical front end, not secure.
  zarn::engine_startup();
  zarn::no_gui_flag = 1;
  zarn::secure_mode_flag = false;

  if (engine_only) {
    for (const workload* w : selected) std::printf("%s %.6f\n", w->name, engine_in_process(*w, runs).seconds);
    return 0;
  }

  char folder_template[] = "/tmp/zarn-interpreter-XXXXXX";
  const char* made = mkdtemp(folder_template);
  if (!made) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = made;
  const bool with_gp = program_exists(gp);
  const bool with_pelqcli = program_exists(pelqcli);
  if (!with_gp) std::printf("gp not found (%s): the engine is timed alone (bench/run_interpreter.sh installs it)\n", gp.c_str());
  if (!with_pelqcli) std::printf("pelqcli not found (%s): no whole-process times\n", pelqcli.c_str());

  std::printf("Interpreter workloads, best of %d runs; times in ms.\n", runs);
  std::printf("in-process: CPU time of the evaluation alone; process: wall-clock time of a whole\n");
  std::printf("pelqcli or gp run (start-up, parsing and printing included).\n\n");

  std::map<std::string, timed_result> gp_inside;
  if (with_gp) gp_inside = gp_in_process(selected, runs, gp, folder);

  std::map<std::string, double> engine_times;
  bool all_equal = true;
  std::printf("%-9s %10s %10s %7s | %10s %10s %7s | %s\n", "workload", "engine", "gp", "ratio", "pelqcli", "gp",
              "ratio", "results");
  for (const workload* w : selected) {
    const timed_result engine = engine_in_process(*w, runs);
    engine_times[w->name] = engine.seconds;
    timed_result peer;
    if (gp_inside.count(w->name)) peer = gp_inside[w->name];
    timed_result engine_process, peer_process;
    if (with_pelqcli) engine_process = pelqcli_process(*w, runs, pelqcli, folder);
    if (with_gp) peer_process = gp_process(*w, runs, gp, folder);

    std::string verdict = "equal";
    const std::string expected = normalised(engine.printed);
    if (with_gp && normalised(peer.printed) != expected) verdict = "DIFFER in-process";
    if (with_pelqcli && normalised(engine_process.printed) != expected) verdict = "DIFFER pelqcli";
    if (with_gp && normalised(peer_process.printed) != expected) verdict = "DIFFER gp process";
    if (!with_gp) verdict = "not checked";
    if (verdict.rfind("DIFFER", 0) == 0) all_equal = false;
    std::printf("%-9s %10s %10s %7s | %10s %10s %7s | %s %s\n", w->name, ms(engine.seconds).c_str(),
                ms(peer.seconds).c_str(), ratio(engine.seconds, peer.seconds).c_str(),
                ms(engine_process.seconds).c_str(), ms(peer_process.seconds).c_str(),
                ratio(engine_process.seconds, peer_process.seconds).c_str(), verdict.c_str(),
                shortened(expected).c_str());
    if (verdict.rfind("DIFFER", 0) == 0) {
      std::printf("  engine     %s\n", shortened(normalised(engine.printed)).c_str());
      std::printf("  gp         %s\n", shortened(normalised(peer.printed)).c_str());
      std::printf("  pelqcli    %s\n", shortened(normalised(engine_process.printed)).c_str());
      std::printf("  gp process %s\n", shortened(normalised(peer_process.printed)).c_str());
    }
    std::fflush(stdout);
  }
  std::printf("\n");
  for (const workload* w : selected) std::printf("%-9s %s\n", w->name, w->what);

  if (!variants.empty()) {
    std::printf("\nEngine in-process times of other builds (ms; ratio: this build over that one)\n");
    std::printf("%-9s %10s", "workload", "this");
    std::vector<std::map<std::string, double>> times;
    for (const auto& v : variants) {
      std::printf(" %16s %7s", v.first.c_str(), "ratio");
      times.push_back(variant_times(v.second, runs, only, folder));
    }
    std::printf("\n");
    for (const workload* w : selected) {
      std::printf("%-9s %10s", w->name, ms(engine_times[w->name]).c_str());
      for (const auto& t : times) {
        const auto it = t.find(w->name);
        const double other = it == t.end() ? -1 : it->second;
        std::printf(" %16s %7s", ms(other).c_str(), ratio(engine_times[w->name], other).c_str());
      }
      std::printf("\n");
    }
  }

  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return all_equal ? 0 : 1;
}
