// How fast does ifactor split numbers that trial division cannot reach?
// Rows of numbers with known factorisations, each row factored by the
// engine's ifactor and, in the same run, by PARI/GP's factor as the outside
// peer:
//   - "semiprimes D": ten balanced products of two random primes of D/2
//     digits (seeded), D = 18 to 60 digits by default;
//   - "many small factors": ten products of eight random primes of 4 to 9
//     digits, and ten products of four random primes of 11 to 13 digits;
//   - "2^128+1": the Fermat number F7 (two primes of 17 and 22 digits).
//
// Both sides are timed in-process: the engine evaluates the parsed inputs
// as the front ends do (protected evaluation, no context), GP runs the
// same numbers inside one gp process. A pass factors every number of a
// row; a row is timed over several passes (as many as a first pass says
// fill a fifth of a second, at least one), the CPU time of one pass is
// the row's time, the median of the runs taken (GP's clock counts
// milliseconds, hence the passes). The engine's and GP's runs alternate
// row by row, so that a change of the machine's load meets both.
//
// Every factorisation is checked: the engine's product node must hold the
// known primes with their multiplicities (in any order), and so must GP's
// matrix; a difference is reported and makes the exit code 1. GP is a
// benchmark-only dependency (bench/run_ifactor.sh installs it when it is
// missing), run as a separate program, never linked; without it the engine
// is timed alone.
//
//   bench_ifactor [--runs N] [--digits D1,D2,...] [--seed N] [--gp PATH]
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
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "elementary/commands.h"
#include "session/context.h"
#include "session/server_loop.h"
#include "startup.h"
#include "values/bigint.h"
#include "values/gen.h"
#include "values/vecteur.h"

namespace {

using zarn::gen;
using zarn_bench::cpu_seconds;
using zarn_bench::program_exists;
using zarn_bench::read_file;
using zarn_bench::run_process;
using zarn_bench::write_file;

std::string mpz_text(const mpz_t z) {
  char* s = mpz_get_str(nullptr, 10, z);
  std::string text(s);
  void (*release)(void*, size_t);
  mp_get_memory_functions(nullptr, nullptr, &release);
  release(s, text.size() + 1);
  return text;
}

// A number and its prime factorisation as "p^e" texts, sorted as texts.
struct known_number {
  std::string n;
  std::vector<std::string> factors;
};

struct row {
  std::string name;
  std::vector<known_number> numbers;
};

// The canonical form of a factorisation: "p^e" texts, sorted.
std::vector<std::string> canonical(std::map<std::string, int> powers) {
  std::vector<std::string> out;
  for (const auto& [p, e] : powers) out.push_back(p + "^" + std::to_string(e));
  std::sort(out.begin(), out.end());
  return out;
}

class number_maker {
 public:
  explicit number_maker(unsigned long seed) {
    gmp_randinit_mt(state_);
    gmp_randseed_ui(state_, seed);
    mpz_inits(low_, span_, p_, n_, nullptr);
  }
  ~number_maker() {
    gmp_randclear(state_);
    mpz_clears(low_, span_, p_, n_, nullptr);
  }
  // A random prime of the given number of digits (the first prime after a
  // random start; redrawn when it has more digits).
  std::string prime(int digits) {
    for (;;) {
      mpz_ui_pow_ui(low_, 10, static_cast<unsigned long>(digits - 1));
      mpz_mul_ui(span_, low_, 9);
      mpz_urandomm(p_, state_, span_);
      mpz_add(p_, p_, low_);
      mpz_nextprime(p_, p_);
      const std::string t = mpz_text(p_);
      if (static_cast<int>(t.size()) == digits) return t;
    }
  }
  // A product of two random primes with exactly `digits` digits, the
  // primes of digits/2 and digits - digits/2 digits.
  known_number semiprime(int digits) {
    for (;;) {
      const std::string p = prime(digits / 2), q = prime(digits - digits / 2);
      if (p == q) continue;
      known_number k = product({p, q});
      if (static_cast<int>(k.n.size()) == digits) return k;
    }
  }
  known_number product(const std::vector<std::string>& primes) {
    mpz_set_ui(n_, 1);
    std::map<std::string, int> powers;
    for (const std::string& p : primes) {
      mpz_set_str(p_, p.c_str(), 10);
      mpz_mul(n_, n_, p_);
      ++powers[p];
    }
    return {mpz_text(n_), canonical(powers)};
  }
  unsigned long below(unsigned long bound) { return gmp_urandomm_ui(state_, bound); }

 private:
  gmp_randstate_t state_;
  mpz_t low_, span_, p_, n_;
};

std::vector<row> make_rows(const std::vector<int>& digits, unsigned long seed) {
  number_maker make(seed);
  std::vector<row> rows;
  for (int d : digits) {
    row r{"semiprimes " + std::to_string(d), {}};
    for (int i = 0; i < 10; ++i) r.numbers.push_back(make.semiprime(d));
    rows.push_back(r);
  }
  row small{"8 primes, 4-9 digits", {}};
  for (int i = 0; i < 10; ++i) {
    std::vector<std::string> primes;
    for (int j = 0; j < 8; ++j) primes.push_back(make.prime(4 + static_cast<int>(make.below(6))));
    small.numbers.push_back(make.product(primes));
  }
  rows.push_back(small);
  row medium{"4 primes, 11-13 digits", {}};
  for (int i = 0; i < 10; ++i) {
    std::vector<std::string> primes;
    for (int j = 0; j < 4; ++j) primes.push_back(make.prime(11 + static_cast<int>(make.below(3))));
    medium.numbers.push_back(make.product(primes));
  }
  rows.push_back(medium);
  rows.push_back({"2^128+1", {make.product({"59649589127497217", "5704689200685129054721"})}});
  return rows;
}

// The factorisation of an engine result: a product node of primes and
// powers p^e, or a lone prime.
std::vector<std::string> engine_factors(const gen& r) {
  std::map<std::string, int> powers;
  auto integer_text = [](const gen& g, std::string& out) {
    if (g.type == zarn::_SMALLINT_) {
      out = std::to_string(g.val);
      return true;
    }
    if (g.type != zarn::_BIGINT) return false;
    out = mpz_text(zarn::gen_mpz(g));
    return true;
  };
  auto add = [&](const gen& f) {
    std::string p;
    if (integer_text(f, p)) {
      ++powers[p];
      return true;
    }
    if (f.type == zarn::_SYMB && f.symb().operation == zarn::fn_pow && f.symb().argument.type == zarn::_VECT &&
        f.symb().argument.vect().size() == 2 && integer_text(f.symb().argument.vect()[0], p) &&
        f.symb().argument.vect()[1].type == zarn::_SMALLINT_) {
      powers[p] += f.symb().argument.vect()[1].val;
      return true;
    }
    return false;
  };
  if (r.type == zarn::_SYMB && r.symb().operation == zarn::fn_times && r.symb().argument.type == zarn::_VECT) {
    for (const gen& f : r.symb().argument.vect())
      if (!add(f)) return {};
  } else if (!add(r)) {
    return {};
  }
  return canonical(powers);
}

// One gp process for one row: `runs` timed runs of `passes` passes over
// the row's numbers (getabstime, CPU milliseconds), each run's time
// printed, then one line per number with its prime factors.
struct gp_result {
  std::vector<double> seconds;  // of one pass, per run
  std::vector<std::vector<std::string>> factors;
};

gp_result gp_factor(const row& r, int runs, int passes, const std::string& gp, const std::string& folder) {
  std::string script = "default(parisizemax, 1000000000);\nzarn_v=[";
  for (std::size_t i = 0; i < r.numbers.size(); ++i) script += (i ? "," : "") + r.numbers[i].n;
  script += "];\n";
  script += "for(zarn_run=1," + std::to_string(runs) + ", zarn_t=getabstime(); for(zarn_k=1," +
            std::to_string(passes) +
            ", for(zarn_i=1,#zarn_v, zarn_f=factor(zarn_v[zarn_i]))); print(\"@@time \", getabstime()-zarn_t));\n";
  script += "for(zarn_i=1,#zarn_v, zarn_f=factor(zarn_v[zarn_i]); zarn_s=\"\"; "
            "for(zarn_j=1,matsize(zarn_f)[1], zarn_s=concat([zarn_s, if(zarn_j>1,\" \",\"\"), "
            "Str(zarn_f[zarn_j,1]), \"^\", Str(zarn_f[zarn_j,2])])); print(zarn_s));\nquit;\n";
  const std::string script_path = folder + "/ifactor.gp";
  const std::string out_path = folder + "/ifactor.out";
  write_file(script_path, script);
  gp_result result;
  if (run_process({gp, "-q", "-f", script_path}, out_path, folder + "/ifactor.err") < 0) return result;
  std::istringstream out(read_file(out_path));
  std::string line;
  while (std::getline(out, line)) {
    if (line.rfind("@@time ", 0) == 0) {
      result.seconds.push_back(std::atof(line.c_str() + 7) / 1000 / passes);
    } else if (!line.empty()) {
      std::istringstream words(line);
      std::vector<std::string> f;
      std::string w;
      while (words >> w) f.push_back(w);
      std::sort(f.begin(), f.end());
      result.factors.push_back(f);
    }
  }
  return result;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void usage() {
  std::fprintf(stderr, "usage: bench_ifactor [--runs N] [--digits D1,D2,...] [--seed N] [--gp PATH]\n");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  unsigned long seed = 20240611;
  std::string gp = "gp";
  std::vector<int> digits{18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 40, 44, 48, 52, 56, 60};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--runs" && has_value) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--digits" && has_value) {
      digits.clear();
      std::stringstream list(argv[++i]);
      std::string d;
      while (std::getline(list, d, ','))
        if (std::atoi(d.c_str()) >= 4) digits.push_back(std::atoi(d.c_str()));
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

  char folder_template[] = "/tmp/zarn-ifactor-XXXXXX";
  const char* made = mkdtemp(folder_template);
  if (!made) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = made;
  const bool with_gp = program_exists(gp);
  if (!with_gp) std::printf("gp not found (%s): the engine is timed alone (bench/run_ifactor.sh installs it)\n", gp.c_str());

  std::printf("ifactor against GP's factor (seed %lu); CPU time of one pass over a row, median of %d runs\n\n", seed,
              runs);
  std::printf("%-24s %7s %12s %12s %8s   %s\n", "row", "passes", "engine ms", "gp ms", "ratio", "factors");
  std::fflush(stdout);
  int wrong = 0;
  for (const row& r : make_rows(digits, seed)) {
    std::string text;
    for (const known_number& k : r.numbers) text += "ifactor(" + k.n + ");";
    zarn::vecteur inputs;
    zarn::vecteur_from_input_text(text, inputs, nullptr);
    if (inputs.size() != r.numbers.size()) {
      std::fprintf(stderr, "the inputs did not parse into %zu calls\n", r.numbers.size());
      return 1;
    }
    std::vector<gen> results(inputs.size());
    auto pass = [&] {
      for (std::size_t i = 0; i < inputs.size(); ++i) results[i] = zarn::front_end_eval(inputs[i]);
    };
    double start = cpu_seconds();
    pass();
    const double first = cpu_seconds() - start;
    const int passes = std::max(1, std::min(1000, static_cast<int>(0.2 / std::max(first, 1e-6))));
    std::vector<double> engine_times;
    gp_result peer;
    for (int run = 0; run < runs; ++run) {
      start = cpu_seconds();
      for (int k = 0; k < passes; ++k) pass();
      engine_times.push_back((cpu_seconds() - start) / passes);
      if (with_gp) {
        gp_result one = gp_factor(r, 1, passes, gp, folder);
        peer.seconds.insert(peer.seconds.end(), one.seconds.begin(), one.seconds.end());
        peer.factors = one.factors;
      }
    }
    bool row_wrong = false;
    for (std::size_t i = 0; i < r.numbers.size(); ++i) {
      const std::vector<std::string> f = engine_factors(results[i]);
      if (f != r.numbers[i].factors) {
        row_wrong = true;
        std::printf("engine WRONG for %s: %s\n", r.numbers[i].n.c_str(), zarn::front_end_print(results[i]).c_str());
      }
      if (with_gp && (i >= peer.factors.size() || peer.factors[i] != r.numbers[i].factors)) {
        row_wrong = true;
        std::printf("gp DIFFERS for %s\n", r.numbers[i].n.c_str());
      }
    }
    wrong += row_wrong;
    const double engine_ms = 1000 * median(engine_times);
    char gp_ms[32] = "-", ratio[32] = "-";
    const double gp_seconds = median(peer.seconds);
    if (with_gp && gp_seconds > 0) {
      std::snprintf(gp_ms, sizeof gp_ms, "%.2f", 1000 * gp_seconds);
      std::snprintf(ratio, sizeof ratio, "%.2f", engine_ms / (1000 * gp_seconds));
    } else if (with_gp && gp_seconds == 0) {
      std::snprintf(gp_ms, sizeof gp_ms, "< %.3f", 1.0 / passes);
    }
    std::printf("%-24s %7d %12.3f %12s %8s   %s\n", r.name.c_str(), passes, engine_ms, gp_ms, ratio,
                row_wrong ? "DIFFER" : "as known");
    std::fflush(stdout);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return wrong ? 1 : 0;
}
