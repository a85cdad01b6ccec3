// How fast does ifactor split products of two primes that trial division
// cannot reach? 100 products of two random 9-digit primes (seeded), each
// factored by the engine's ifactor and, in the same run, by PARI/GP's
// factor as the outside peer.
//
// Both sides are timed in-process: the engine evaluates the parsed inputs
// as the front ends do (protected evaluation, no context), GP runs the
// same numbers inside one gp process. Each round factors all 100 numbers;
// the time is the CPU time of a round, best of the runs (GP's clock counts
// milliseconds, so a run is several rounds and its time divided by them).
//
// Every factorisation is checked: the engine's product must be the two
// known primes, each to the power 1, and so must GP's matrix; a
// difference is reported and makes the exit code 1. GP is a benchmark-only
// dependency (bench/run_ifactor.sh installs it when it is missing), run as
// a separate program, never linked; without it the engine is timed alone.
//
//   bench_ifactor [--runs N] [--rounds N] [--count N] [--seed N] [--gp PATH]
#include <sys/wait.h>
#include <fcntl.h>
#include <gmp.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elementary/command_table.h"
#include "session/context.h"
#include "session/server_loop.h"
#include "startup.h"
#include "values/bigint.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace {

using zarn::gen;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

bool program_exists(const std::string& path) {
  if (path.find('/') != std::string::npos) return access(path.c_str(), X_OK) == 0;
  const char* env = std::getenv("PATH");
  std::stringstream dirs(env ? env : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + path).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a program with stdin from /dev/null and stdout into out_path; false
// when it could not be run or did not exit with 0.
bool run_process(const std::vector<std::string>& args, const std::string& out_path, const std::string& err_path) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A number and its two prime factors, smaller first, as decimal texts.
struct semiprime {
  std::string n, p, q;
};

std::string mpz_text(const mpz_t z) {
  char* s = mpz_get_str(nullptr, 10, z);
  std::string text(s);
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(s, text.size() + 1);
  return text;
}

// The first prime after a random start in [10^8, 10^9 - 10^6]: below 10^9,
// since prime gaps there are far below 10^6.
std::string random_nine_digit_prime(std::mt19937_64& random, mpz_t z) {
  std::uniform_int_distribution<unsigned long> start(100000000UL, 999000000UL);
  mpz_set_ui(z, start(random));
  mpz_nextprime(z, z);
  return mpz_text(z);
}

std::vector<semiprime> make_semiprimes(int count, unsigned long seed) {
  std::mt19937_64 random(seed);
  std::vector<semiprime> out;
  mpz_t a, b, n;
  mpz_inits(a, b, n, nullptr);
  while (static_cast<int>(out.size()) < count) {
    const std::string p = random_nine_digit_prime(random, a);
    const std::string q = random_nine_digit_prime(random, b);
    if (mpz_cmp(a, b) == 0) continue;
    mpz_mul(n, a, b);
    if (mpz_cmp(a, b) < 0)
      out.push_back({mpz_text(n), p, q});
    else
      out.push_back({mpz_text(n), q, p});
  }
  mpz_clears(a, b, n, nullptr);
  return out;
}

// The two factors of an engine result, the product node p*q of two primes
// with multiplicity 1, smaller first; empty texts for any other shape.
std::pair<std::string, std::string> engine_factors(const gen& r) {
  if (r.type != zarn::_SYMB || r.symb().operation != zarn::fn_times) return {};
  const gen& arg = r.symb().argument;
  if (arg.type != zarn::_VECT || arg.vect().size() != 2) return {};
  std::vector<std::string> texts;
  mpz_t z;
  mpz_init(z);
  for (const gen& f : arg.vect()) {
    if (f.type == zarn::_SMALLINT_)
      mpz_set_si(z, f.val);
    else if (f.type == zarn::_BIGINT)
      mpz_set(z, zarn::gen_mpz(f));
    else
      break;
    texts.push_back(mpz_text(z));
  }
  mpz_clear(z);
  if (texts.size() != 2) return {};
  if (texts[0].size() > texts[1].size() || (texts[0].size() == texts[1].size() && texts[0] > texts[1]))
    std::swap(texts[0], texts[1]);
  return {texts[0], texts[1]};
}

struct gp_result {
  double seconds = -1;
  std::vector<std::string> factor_lines;  // "p q" per number, smaller first
};

// One gp process: the rounds of factor over the vector of numbers, timed
// with getabstime (CPU milliseconds), then one line per number with its
// prime factors and their multiplicities.
gp_result gp_factor(const std::vector<semiprime>& numbers, int runs, int rounds, const std::string& gp,
                    const std::string& folder) {
  std::string script = "default(parisizemax, 1000000000);\nzarn_v=[";
  for (std::size_t i = 0; i < numbers.size(); ++i) script += (i ? "," : "") + numbers[i].n;
  script += "];\n";
  script += "zarn_best=10^9; for(zarn_run=1," + std::to_string(runs) + ", zarn_t=getabstime(); for(zarn_k=1," +
            std::to_string(rounds) +
            ", for(zarn_i=1,#zarn_v, zarn_f=factor(zarn_v[zarn_i]))); zarn_t=getabstime()-zarn_t; "
            "if(zarn_t<zarn_best, zarn_best=zarn_t));\n";
  script += "print(\"@@time \", zarn_best/" + std::to_string(rounds) + ".);\n";
  script += "for(zarn_i=1,#zarn_v, zarn_f=factor(zarn_v[zarn_i]); zarn_s=\"\"; "
            "for(zarn_j=1,matsize(zarn_f)[1], zarn_s=concat([zarn_s, if(zarn_j>1,\" \",\"\"), "
            "Str(zarn_f[zarn_j,1]), \"^\", Str(zarn_f[zarn_j,2])])); print(zarn_s));\nquit;\n";
  const std::string script_path = folder + "/ifactor.gp";
  const std::string out_path = folder + "/ifactor.out";
  write_file(script_path, script);
  gp_result r;
  if (!run_process({gp, "-q", "-f", script_path}, out_path, folder + "/ifactor.err")) return r;
  std::istringstream out(read_file(out_path));
  std::string line;
  while (std::getline(out, line)) {
    if (line.rfind("@@time ", 0) == 0)
      r.seconds = std::atof(line.c_str() + 7) / 1000;
    else if (!line.empty())
      r.factor_lines.push_back(line);
  }
  return r;
}

void usage() {
  std::fprintf(stderr, "usage: bench_ifactor [--runs N] [--rounds N] [--count N] [--seed N] [--gp PATH]\n");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5, rounds = 10, count = 100;
  unsigned long seed = 20240611;
  std::string gp = "gp";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--runs" && has_value) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--rounds" && has_value) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--count" && has_value) {
      count = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--seed" && has_value) {
      seed = std::strtoul(argv[++i], nullptr, 10);
    } else if (a == "--gp" && has_value) {
      gp = argv[++i];
    } else {
      usage();
      return 2;
    }
  }

  zarn::engine_startup();
  zarn::no_gui_flag = 1;
  zarn::secure_mode_flag = false;

  const std::vector<semiprime> numbers = make_semiprimes(count, seed);
  std::string text;
  for (const semiprime& s : numbers) text += "ifactor(" + s.n + ");";
  zarn::vecteur inputs;
  zarn::vecteur_from_input_text(text, inputs, nullptr);
  if (inputs.size() != numbers.size()) {
    std::fprintf(stderr, "the inputs did not parse into %zu calls\n", numbers.size());
    return 1;
  }

  // The engine: the best of the runs, a run being `rounds` rounds.
  std::vector<gen> results(inputs.size());
  double engine_best = 1e300;
  for (int run = 0; run < runs; ++run) {
    const double start = cpu_seconds();
    for (int k = 0; k < rounds; ++k)
      for (std::size_t i = 0; i < inputs.size(); ++i) results[i] = zarn::front_end_eval(inputs[i]);
    engine_best = std::min(engine_best, (cpu_seconds() - start) / rounds);
  }

  int engine_wrong = 0;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const auto f = engine_factors(results[i]);
    if (f.first == numbers[i].p && f.second == numbers[i].q) continue;
    if (engine_wrong++ < 5)
      std::printf("engine WRONG for %s: %s (expected %s*%s)\n", numbers[i].n.c_str(),
                  zarn::front_end_print(results[i]).c_str(), numbers[i].p.c_str(), numbers[i].q.c_str());
  }

  char folder_template[] = "/tmp/zarn-ifactor-XXXXXX";
  const char* made = mkdtemp(folder_template);
  if (!made) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = made;
  gp_result peer;
  const bool with_gp = program_exists(gp);
  if (with_gp)
    peer = gp_factor(numbers, runs, rounds, gp, folder);
  else
    std::printf("gp not found (%s): the engine is timed alone (bench/run_ifactor.sh installs it)\n", gp.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  int gp_wrong = 0;
  if (with_gp) {
    if (peer.seconds < 0 || peer.factor_lines.size() != numbers.size()) {
      std::printf("gp did not run or printed %zu factorisations instead of %zu\n", peer.factor_lines.size(),
                  numbers.size());
      gp_wrong = static_cast<int>(numbers.size());
    } else {
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string expected = numbers[i].p + "^1 " + numbers[i].q + "^1";
        if (peer.factor_lines[i] == expected) continue;
        if (gp_wrong++ < 5)
          std::printf("gp DIFFERS for %s: %s (expected %s)\n", numbers[i].n.c_str(), peer.factor_lines[i].c_str(),
                      expected.c_str());
      }
    }
  }

  std::printf("ifactor of %d products of two random 9-digit primes (seed %lu)\n", count, seed);
  std::printf("CPU time of one round over all of them, best of %d runs of %d rounds; ms\n\n", runs, rounds);
  std::printf("%-10s %12s %12s %8s   %s\n", "", "engine", "gp", "ratio", "factors");
  char gp_ms[32] = "-", ratio[32] = "-";
  if (with_gp && peer.seconds > 0) {
    std::snprintf(gp_ms, sizeof gp_ms, "%.2f", 1000 * peer.seconds);
    std::snprintf(ratio, sizeof ratio, "%.2f", engine_best / peer.seconds);
  }
  const char* verdict = engine_wrong || gp_wrong ? "DIFFER" : with_gp ? "equal, as known" : "engine as known";
  std::printf("%-10s %12.2f %12s %8s   %s\n", "total", 1000 * engine_best, gp_ms, ratio, verdict);
  std::printf("%-10s %12.4f\n", "per number", 1000 * engine_best / count);
  return engine_wrong || gp_wrong ? 1 : 0;
}
