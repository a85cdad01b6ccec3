// What does a user meet? pelqcli on a Cas.txt against a program linked to
// FLINT (bench/flint_peer.cpp) on the same work, both timed as whole
// processes in turns (A B A B ...): start-up, parsing the input text,
// the computation, printing the result into a file.
//
//   gcd      gcd(a*b, a*c), a = (1+x+y+z+t)^7+1, b = (1-x+2y-z+t)^7+2,
//            c = (2+x-y+z-2t)^7+3, the products given expanded as text
//            (3,060 terms each)
//   factor   factor(f*(f+1)), f = (1+x+y+z+t)^7, given expanded
//   product  f:=(1+x+y+z+t)^N; g:=expand(f*(f+1)) (N = 10 and 20); FLINT
//            reads "(1+x+y+z+t)^N", powers it while parsing, and writes f
//            and f*(f+1), as pelqcli writes both results
//
// The FLINT side includes the process start, reading and parsing the
// text, the kernel (fmpz_mpoly_gcd, fmpz_mpoly_factor, fmpz_mpoly_mul)
// and fmpz_mpoly_get_str_pretty into the output file; it has no session,
// no evaluator and no expression form. Each of pelqcli's results is read
// back by FLINT's parser and checked against FLINT's answer (the gcd up to
// sign, the product of the factors, the expanded product) before the
// figures. For each side: the median of the runs' processor time (user +
// system), wall time and peak memory (the largest resident set); then the
// ratios engine / FLINT taken pair by pair, as min, median and max.
//
//   bench_whole_process [runs [workload ...]]   (default 7 runs; workloads
//                                                gcd factor product10
//                                                product20)
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>

#include "bench_process.h"

namespace {

using zarn_bench::read_file;
using zarn_bench::write_file;

const char* variables[] = {"x", "y", "z", "t"};

struct run_figures {
  double cpu = 0, wall = 0, peak_mib = 0;
  bool ok = false;
};

// Runs the program with stdin and stdout on /dev/null; its own rusage.
run_figures run_process(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  run_figures f;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return f;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) _exit(127);
    dup2(null, 0);
    dup2(null, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage u{};
  if (wait4(pid, &status, 0, &u) != pid) return f;
  f.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
  f.peak_mib = static_cast<double>(u.ru_maxrss) / 1024;
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return f;
}

// The results of an Out.txt written by pelqcli: the text between the end
// of each input line and the record's end mark.
std::vector<std::string> pelqcli_results(const std::string& out) {
  static const std::string input_end = "\x20\x0A\x0D", result_end = "\xA4\x20\x0A\x0D";
  std::vector<std::string> results;
  std::size_t at = 0;
  for (;;) {
    const std::size_t lead = out.find(input_end, at);
    if (lead == std::string::npos) break;
    const std::size_t end = out.find(result_end, lead);
    if (end == std::string::npos) break;
    results.push_back(out.substr(lead + input_end.size(), end - lead - input_end.size()));
    at = end + result_end.size();
  }
  return results;
}

struct poly {
  fmpz_mpoly_t p;
  const fmpz_mpoly_ctx_struct* ctx;
  explicit poly(const fmpz_mpoly_ctx_t c) : ctx(c) { fmpz_mpoly_init(p, ctx); }
  ~poly() { fmpz_mpoly_clear(p, ctx); }
  poly(const poly&) = delete;
  poly& operator=(const poly&) = delete;
  bool parse(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return fmpz_mpoly_set_str_pretty(p, text.c_str(), variables, ctx) == 0;
  }
  std::string text() const {
    char* s = fmpz_mpoly_get_str_pretty(p, variables, ctx);
    std::string t(s);
    flint_free(s);
    return t;
  }
};

struct workload {
  std::string name, flint_op, cas, flint_input;
  // Checks pelqcli's last result (text) against FLINT's answer.
  bool (*check)(const std::string& result, const std::string& flint_input, const fmpz_mpoly_ctx_t ctx);
};

bool check_gcd(const std::string& result, const std::string& input, const fmpz_mpoly_ctx_t ctx) {
  std::istringstream lines(input);
  std::string a, b;
  std::getline(lines, a);
  std::getline(lines, b);
  poly pa(ctx), pb(ctx), g(ctx), r(ctx);
  if (!pa.parse(a) || !pb.parse(b) || !r.parse(result)) return false;
  fmpz_mpoly_gcd(g.p, pa.p, pb.p, ctx);
  if (fmpz_mpoly_equal(g.p, r.p, ctx)) return true;
  fmpz_mpoly_neg(r.p, r.p, ctx);
  return fmpz_mpoly_equal(g.p, r.p, ctx);
}

bool check_factor(const std::string& result, const std::string& input, const fmpz_mpoly_ctx_t ctx) {
  poly p(ctx), r(ctx);
  // A product of several factors, not the input given back.
  if (result.find(")*") == std::string::npos && result.find(")^") == std::string::npos) return false;
  return p.parse(input) && r.parse(result) && fmpz_mpoly_equal(p.p, r.p, ctx);
}

bool check_product(const std::string& result, const std::string& input, const fmpz_mpoly_ctx_t ctx) {
  poly f(ctx), g(ctx), r(ctx);
  if (!f.parse(input) || !r.parse(result)) return false;
  fmpz_mpoly_add_ui(g.p, f.p, 1, ctx);
  fmpz_mpoly_mul(g.p, g.p, f.p, ctx);
  return fmpz_mpoly_equal(g.p, r.p, ctx);
}

std::string expanded(const std::string& text, const fmpz_mpoly_ctx_t ctx) {
  poly p(ctx);
  if (!p.parse(text)) return "";
  return p.text();
}

std::vector<workload> make_workloads(const fmpz_mpoly_ctx_t ctx) {
  const std::string a = "((1+x+y+z+t)^7+1)", b = "((1-x+2*y-z+t)^7+2)", c = "((2+x-y+z-2*t)^7+3)";
  const std::string ab = expanded(a + "*" + b, ctx), ac = expanded(a + "*" + c, ctx);
  const std::string f7 = "(1+x+y+z+t)^7";
  const std::string p = expanded(f7 + "*(" + f7 + "+1)", ctx);
  std::vector<workload> w;
  w.push_back({"gcd", "gcd", "gcd(" + ab + "," + ac + ")", ab + "\n" + ac + "\n", check_gcd});
  w.push_back({"factor", "factor", "factor(" + p + ")", p + "\n", check_factor});
  for (int n : {10, 20}) {
    const std::string f = "(1+x+y+z+t)^" + std::to_string(n);
    w.push_back({"product" + std::to_string(n), "product", "f:=" + f + ";g:=expand(f*(f+1))", f + "\n", check_product});
  }
  return w;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  char s[96];
  std::snprintf(s, sizeof s, "%.2f %.2f %.2f", v.front(), median(v), v.back());
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<std::string> chosen;
  for (int i = 2; i < argc; ++i) chosen.push_back(argv[i]);
  const std::string pelqcli = ZARN_PELQCLI_PATH, peer = ZARN_FLINT_PEER_PATH;

  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 4, ORD_LEX);
  char folder_template[] = "/tmp/zarn-whole-XXXXXX";
  const char* made = mkdtemp(folder_template);
  if (!made) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string folder = made;
  const std::string work = folder + "/work/";
  std::filesystem::create_directory(work);

  std::printf("pelqcli against a program linked to FLINT, whole processes in turns, %d runs each\n", runs);
  std::printf("medians; ratios engine/FLINT pair by pair as min median max\n\n");
  std::printf("%-10s %9s %9s %9s %9s %9s %9s   %-16s %-16s %-16s %s\n", "workload", "cpu s", "FLINT", "wall s",
              "FLINT", "peak MiB", "FLINT", "cpu ratio", "wall ratio", "peak ratio", "result");
  int failures = 0;
  for (const workload& w : make_workloads(ctx)) {
    if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), w.name) == chosen.end()) continue;
    write_file(work + "Cas.txt", w.cas);
    const std::string input = folder + "/peer.in", output = folder + "/peer.out";
    write_file(input, w.flint_input);
    std::vector<run_figures> engine, flint;
    bool ran = true;
    for (int r = 0; r <= runs; ++r) {  // the first pair warms the caches and is not counted
      const run_figures e = run_process({pelqcli, work, "x"});
      const run_figures f = run_process({peer, w.flint_op, input, output});
      ran = ran && e.ok && f.ok;
      if (r == 0) continue;
      engine.push_back(e);
      flint.push_back(f);
    }
    const std::vector<std::string> results = pelqcli_results(read_file(work + "Out.txt"));
    const bool right = ran && !results.empty() && w.check(results.back(), w.flint_input, ctx);
    failures += !right;
    std::vector<double> ec, fc, ew, fw, ep, fp, rc, rw, rp;
    for (std::size_t i = 0; i < engine.size(); ++i) {
      ec.push_back(engine[i].cpu);
      fc.push_back(flint[i].cpu);
      ew.push_back(engine[i].wall);
      fw.push_back(flint[i].wall);
      ep.push_back(engine[i].peak_mib);
      fp.push_back(flint[i].peak_mib);
      rc.push_back(engine[i].cpu / std::max(flint[i].cpu, 1e-6));
      rw.push_back(engine[i].wall / std::max(flint[i].wall, 1e-6));
      rp.push_back(engine[i].peak_mib / std::max(flint[i].peak_mib, 1e-6));
    }
    std::printf("%-10s %9.4f %9.4f %9.4f %9.4f %9.1f %9.1f   %-16s %-16s %-16s %s\n", w.name.c_str(), median(ec),
                median(fc), median(ew), median(fw), median(ep), median(fp), spread(rc).c_str(), spread(rw).c_str(),
                spread(rp).c_str(), right ? "checked" : "WRONG or not run");
    std::fflush(stdout);
  }
  fmpz_mpoly_ctx_clear(ctx);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return failures ? 1 : 0;
}
