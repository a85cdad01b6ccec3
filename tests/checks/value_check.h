// Checks of results by value, shared by the corpus tests of tests/checks.
//
// Each kind of command has a corpus file tests/cases/checks/<kind>.txt, one
// case a line. A case line holds fields separated by ';' (the first is the
// input in the default syntax, the variable is always x); a line
// "@section words" starts a section whose words the kind's check reads
// (commands to run, what else to check); "#" lines and blank lines are
// skipped.
//
// The checks need no outside program: a result is compared with its input
// at sample points by the engine's own numeric evaluation, first in doubles
// and, when that disagrees, again at 60 digits (so that cancellation inside
// a correct result is not taken for a wrong value). The sample points of a
// case are drawn from a generator seeded by the case's text, so they do not
// move when other cases are added, and are kept only where the input is
// real and finite.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "arith/arith.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "calculus/contains.h"
#include "calculus/subst.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/sanitizer.h"
#include "test_paths.h"
#include "values/function_ref.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn::value_check {

using complex = std::complex<double>;

// One line of a corpus file.
struct corpus_case {
  std::string file;
  int line = 0;
  std::vector<std::string> section;  // the words of the last "@section" line
  std::vector<std::string> fields;   // the case's fields, trimmed
  std::string where() const { return file + ":" + std::to_string(line); }
  // Field i, or fallback when the case has fewer fields.
  std::string field(std::size_t i, const std::string& fallback = "") const {
    return i < fields.size() && !fields[i].empty() ? fields[i] : fallback;
  }
  bool in_section(const std::string& word) const {
    for (const std::string& w : section)
      if (w == word) return true;
    return false;
  }
};

inline std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

inline std::vector<std::string> split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, separator)) parts.push_back(trim(part));
  if (!s.empty() && s.back() == separator) parts.push_back("");
  return parts;
}

// The cases of tests/cases/checks/<kind>.txt in file order.
inline std::vector<corpus_case> read_corpus(const std::string& kind) {
  const std::string name = kind + ".txt";
  const std::string path = test_paths::cases_folder() + "/checks/" + name;
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << "cannot read " << path;
  std::vector<corpus_case> cases;
  std::vector<std::string> section;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    const std::string line = trim(text);
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("@section", 0) == 0) {
      section.clear();
      std::istringstream words(line.substr(8));
      for (std::string w; words >> w;) section.push_back(w);
      continue;
    }
    cases.push_back({name, number, section, split(line, ';')});
  }
  return cases;
}

// How the cases of one kind came out; printed once at the end.
struct tally {
  std::string kind;
  int checked = 0, abstained = 0, failed = 0;
  bool case_failed = false;  // the running case reported a failure
  std::vector<std::string> abstentions;
  std::vector<std::string> notes;  // passed, with a remark worth reading

  // A failure of the running case: the message is streamed into the value
  // returned and reported when it goes away.
  class failure {
   public:
    failure(tally& t, const std::string& where) : t_(t) { out_ << where << ": "; }
    failure(const failure&) = delete;
    ~failure() {
      t_.case_failed = true;
      ADD_FAILURE() << out_.str();
    }
    template <class T>
    failure& operator<<(const T& v) {
      out_ << v;
      return *this;
    }

   private:
    tally& t_;
    std::ostringstream out_;
  };
  failure fail(const corpus_case& c) { return failure(*this, c.where()); }

  explicit tally(std::string k) : kind(std::move(k)) {}
  void abstain(const corpus_case& c, const std::string& why) {
    ++abstained;
    abstentions.push_back(c.where() + ": " + c.field(0) + "  (" + why + ")");
  }
  void note(const corpus_case& c, const std::string& remark) {
    notes.push_back(c.where() + ": " + c.field(0) + "  (" + remark + ")");
  }
  ~tally() {
    std::cout << kind << ": " << checked << " checked by value, " << abstained << " abstained, " << failed
              << " wrong\n";
    for (const std::string& a : abstentions) std::cout << "  abstained: " << a << "\n";
    for (const std::string& n : notes) std::cout << "  note: " << n << "\n";
  }
};

// Interrupts the engine (as Ctrl-C does) when one case runs longer than its
// limit, so that a hang shows as a failure of that case; the sanitizer
// build runs several times slower and gets a longer limit.
class case_timer {
 public:
  explicit case_timer(double seconds) {
    const double limit = engine_address_sanitizer_build() ? 8 * seconds : seconds;
    watcher_ = std::thread([this, limit] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_cv_.wait_for(lock, std::chrono::duration<double>(limit), [this] { return done_; })) {
        fired_ = true;
        ctrl_c_flag = 1;
      }
    });
  }
  ~case_timer() { stop(); }
  // Ends the watch; true when the limit was reached.
  bool stop() {
    if (watcher_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
      }
      done_cv_.notify_all();
      watcher_.join();
      ctrl_c_flag = 0;  // a request that came too late is dropped
    }
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::atomic<bool> fired_{false};
  std::thread watcher_;
};

// Long-float arithmetic takes its precision from MPFR's process-wide
// default, which a session moves along with its digits setting: while it
// lives, the default is the precision of the given digits.
class mpfr_precision_guard {
 public:
  explicit mpfr_precision_guard(int digits) : saved_(mpfr_get_default_prec()) {
    mpfr_set_default_prec(bits_for_decimal_digits(digits));
  }
  ~mpfr_precision_guard() { mpfr_set_default_prec(saved_); }
  mpfr_precision_guard(const mpfr_precision_guard&) = delete;
  mpfr_precision_guard& operator=(const mpfr_precision_guard&) = delete;

 private:
  mpfr_prec_t saved_;
};

inline bool is_finite(const std::optional<complex>& v) {
  return v && std::isfinite(v->real()) && std::isfinite(v->imag());
}

// The engine as the harness uses it: an exact context for the commands,
// one at 60 digits for precise evaluation, and the variable x.
class engine {
 public:
  static constexpr int precise_digits = 60;

  engine() {
    no_gui_flag = 1;
    eval_context_decimal_digits(&precise_) = precise_digits;
    x_ = gen_from_text("x", &exact_);
  }

  const gen& x() const { return x_; }
  const eval_context* exact() const { return &exact_; }

  // The text parsed and evaluated; an engine error is thrown on.
  gen eval(const std::string& text) {
    const gen parsed = gen_from_text(text, &exact_);
    return gen_eval(parsed, eval_context_eval_level(&exact_), &exact_);
  }

  // The command applied to the arguments and evaluated.
  gen call(const std::string& command, const std::vector<gen>& args) {
    const function_ref op = command_named(command);
    const gen arg = args.size() == 1 ? args[0] : gen_from_vecteur(vecteur(args.begin(), args.end()), VECT_SEQUENCE);
    return gen_eval(gen_symbolic(op, arg), eval_context_eval_level(&exact_), &exact_);
  }

  std::string print(const gen& g) { return gen_print(g, &exact_); }

  // The value of e with x = p as a complex double: in doubles, or computed
  // at 60 digits when precise (then p is a long float rounded from exact
  // when given, else from p). Empty when e has no numeric value there.
  std::optional<complex> value_at(const gen& e, double p, bool precise, const gen* exact = nullptr) {
    return value_with(e, x_, point(p, precise, exact), precise);
  }
  std::optional<complex> value_with(const gen& e, const gen& var, const gen& value, bool precise) {
    const eval_context* ctx = precise ? &precise_ : &exact_;
    const mpfr_precision_guard precision(precise ? precise_digits : eval_context_decimal_digits(&exact_));
    try {
      // The nodes are rebuilt unevaluated and approximated at once: an
      // exact evaluation in between would mix the point with exact
      // constants at the default precision.
      const gen at = subst(e, var, value, true, ctx);
      return as_complex(gen_evalf(at, 1, ctx));
    } catch (const std::runtime_error&) {
      return std::nullopt;
    }
  }
  // Whether the derivative of e at x = p, estimated without symbolic
  // differentiation (which takes ln(abs(u))' as u'/u also where u is
  // complex and the logarithm of the modulus is no antiderivative), agrees
  // with expected. The estimates are central differences with Richardson's
  // extrapolation, (4 D(h/2) - D(h))/3 with D(h) = (e(p+h) - e(p-h))/(2h),
  // for the steps h = 2^-9, 2^-11 and 2^-13 in turn. The values are taken
  // at 60 digits, but complex functions may be evaluated in doubles: no one
  // step suits every case, while a right antiderivative agrees at one of
  // them at least. The estimates made are left in estimates.
  bool derivative_agrees(const gen& e, double p, complex expected, std::vector<complex>& estimates) {
    estimates.clear();
    const gen exact = dyadic(p);
    const auto at = [&](int k, int sign) {
      const gen h = eval("1/2^" + std::to_string(k));
      return value_with(e, x_, approx(sign > 0 ? gen_add(exact, h) : gen_sub(exact, h)), true);
    };
    for (int k = 9; k <= 13; k += 2) {
      const std::optional<complex> a1 = at(k, 1), b1 = at(k, -1), a2 = at(k + 1, 1), b2 = at(k + 1, -1);
      if (!is_finite(a1) || !is_finite(b1) || !is_finite(a2) || !is_finite(b2)) continue;
      const complex d1 = (*a1 - *b1) * std::pow(2.0, k - 1), d2 = (*a2 - *b2) * std::pow(2.0, k);
      estimates.push_back((4.0 * d2 - d1) / 3.0);
      if (std::abs(estimates.back() - expected) <= 1e-8 + 1e-6 * std::max(std::abs(expected), std::abs(estimates.back())))
        return true;
    }
    return false;
  }
  // The numeric value of a constant expression (at 60 digits when precise).
  std::optional<complex> value_of(const gen& e, bool precise) {
    const eval_context* ctx = precise ? &precise_ : &exact_;
    const mpfr_precision_guard precision(precise ? precise_digits : eval_context_decimal_digits(&exact_));
    try {
      return as_complex(gen_evalf(e, 1, ctx));
    } catch (const std::runtime_error&) {
      return std::nullopt;
    }
  }
  // The numeric value of a constant expression as an engine value: a long
  // float (or a complex of long floats) of 60 digits.
  gen approx(const gen& e) {
    const mpfr_precision_guard precision(precise_digits);
    return gen_evalf(e, 1, &precise_);
  }
  // The point as the engine value substituted for x.
  gen point(double p, bool precise, const gen* exact = nullptr) {
    if (!precise) return gen(p);
    return approx(exact ? *exact : dyadic(p));
  }
  // p as an exact fraction: the sample points are multiples of 1/1024.
  gen dyadic(double p) {
    const long long n = std::llround(p * 1024);
    return eval(std::to_string(n) + "/1024");
  }

 private:
  const function_ref& command_named(const std::string& name) {
    for (const auto& known : commands_)
      if (known.first == name) return known.second;
    const gen node = gen_from_text(name + "(x,x)", &exact_);
    if (node.type != _SYMB) throw std::logic_error("not a command: " + name);
    commands_.emplace_back(name, node.symb().operation);
    return commands_.back().second;
  }
  static std::optional<complex> as_complex(const gen& v) {
    const gen d = gen_evalf_double(v, 1, nullptr);
    if (d.type == _DOUBLE_) return complex(d.dbl, 0.0);
    if (d.type == _COMPLEX && d.pair()[0].type == _DOUBLE_ && d.pair()[1].type == _DOUBLE_)
      return complex(d.pair()[0].dbl, d.pair()[1].dbl);
    if (d.type == _SMALLINT_) return complex(d.val, 0.0);
    return std::nullopt;
  }

  eval_context exact_;
  eval_context precise_;
  gen x_;
  std::vector<std::pair<std::string, function_ref>> commands_;
};

// A finite value whose imaginary part is zero (or rounding noise at 60
// digits).
inline bool is_real_finite(const std::optional<complex>& v) {
  return is_finite(v) && std::abs(v->imag()) <= 1e-30 * (1 + std::abs(v->real()));
}
inline bool close(complex a, complex b, double rel, double abs) {
  return std::abs(a - b) <= abs + rel * std::max(std::abs(a), std::abs(b));
}
inline std::string show(const std::optional<complex>& v) {
  if (!v) return "no numeric value";
  std::ostringstream out;
  out.precision(15);
  out << v->real();
  if (v->imag() != 0) out << (v->imag() < 0 ? "" : "+") << v->imag() << "*i";
  return out.str();
}

// g or one of its parts is a node of the named command.
inline bool has_command(const gen& g, const std::string& name) {
  if (g.type == _SYMB) return g.symb().operation.name() == name || has_command(g.symb().argument, name);
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (has_command(e, name)) return true;
  }
  return false;
}
// g or one of its parts is undef or an infinity.
inline bool has_undef_or_inf(const gen& g) {
  if (gen_is_undef(g) || gen_is_inf(g)) return true;
  if (g.type == _SYMB) return has_undef_or_inf(g.symb().argument);
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (has_undef_or_inf(e)) return true;
  }
  return false;
}
// g with every node of the named command replaced by value.
inline gen replace_command(const gen& g, const std::string& name, const gen& value) {
  if (g.type == _SYMB) {
    if (g.symb().operation.name() == name) return value;
    return gen_symbolic(g.symb().operation, replace_command(g.symb().argument, name, value));
  }
  if (g.type == _VECT) {
    vecteur v;
    for (const gen& e : g.vect()) v.push_back(replace_command(e, name, value));
    return gen_from_vecteur(v, g.subtype);
  }
  return g;
}

// The generator of a case's sample points, seeded by the case's text
// (FNV-1a, the same on every platform).
inline std::mt19937_64 case_generator(const corpus_case& c) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::string& f : c.fields)
    for (unsigned char ch : f) h = (h ^ ch) * 1099511628211ull;
  return std::mt19937_64(h);
}

// Up to count points of [lo, hi] (odd multiples of 1/1024) where e is real
// (with real_only false: any complex value), finite and not huge (a point
// next to a pole tells little and loses digits), drawn from gen. The
// interval is cut into count equal strata and one point is drawn in each
// where e is real there, the rest anywhere: a
// result right on part of the domain only (x for sqrt(x^2)) cannot escape
// by chance through points that all fall on that part.
inline std::vector<double> sample_points(engine& eng, const gen& e, double lo, double hi, int count,
                                         std::mt19937_64& gen_points, bool real_only = true) {
  std::vector<double> points;
  const auto draw = [&](double from, double to, int attempts) {
    std::uniform_real_distribution<double> uniform(from, to);
    for (int attempt = 0; attempt < attempts; ++attempt) {
      // An odd multiple of 1/1024: never an integer or a simple fraction,
      // where removable singularities of a correct result tend to sit.
      const double p = (2 * std::floor(uniform(gen_points) * 512) + 1) / 1024;
      if (p < lo || p > hi || std::find(points.begin(), points.end(), p) != points.end()) continue;
      const std::optional<complex> v = eng.value_at(e, p, false);
      if ((real_only ? is_real_finite(v) : is_finite(v)) && std::abs(*v) < 1e6) {
        points.push_back(p);
        return;
      }
    }
  };
  const double width = (hi - lo) / count;
  for (int k = 0; k < count; ++k) draw(lo + k * width, lo + (k + 1) * width, 10);
  for (int k = (int)points.size(); k < count; ++k) draw(lo, hi, 40);
  return points;
}

// The integral of e over [a, b] by adaptive Gauss-Kronrod quadrature
// (7 and 15 points) on the values of e in doubles, a panel halved until
// the two rules agree to 1e-11 relative to the whole (at most 64 panels).
// Empty when e has no finite value at a node, a value above 1e4 (a pole
// inside, whose two sides the rules may cancel), or the quadrature does
// not settle.
inline std::optional<complex> gauss_kronrod(engine& eng, const gen& e, double a, double b) {
  static const double xk[8] = {0.991455371120812639, 0.949107912342758525, 0.864864423359769073,
                               0.741531185599394440, 0.586087235467691130, 0.405845151377397167,
                               0.207784955007898468, 0.0};
  static const double wk[8] = {0.022935322010529225, 0.063092092629978553, 0.104790010322250184,
                               0.140653259715525919, 0.169004726639267903, 0.190350578064785410,
                               0.204432940075298892, 0.209482141084727828};
  static const double wg[4] = {0.129484966168869693, 0.279705391489276668, 0.381830050505118945,
                               0.417959183673469388};
  struct panel {
    double a, b;
  };
  // Two unequal first panels: on an interval symmetric about a pole of an
  // odd integrand the two rules would agree on 0 at once.
  const double cut = a + 0.381966 * (b - a);
  std::vector<panel> todo{{a, cut}, {cut, b}};
  complex total = 0;
  int panels = 0;
  while (!todo.empty()) {
    const panel pn = todo.back();
    todo.pop_back();
    const double c = (pn.a + pn.b) / 2, h = (pn.b - pn.a) / 2;
    complex kronrod = 0, gauss = 0;
    for (int i = 0; i < 8; ++i) {
      const int signs = i == 7 ? 1 : 2;
      for (int s = 0; s < signs; ++s) {
        const std::optional<complex> v = eng.value_at(e, c + (s == 0 ? h : -h) * xk[i], false);
        if (!is_finite(v) || std::abs(*v) > 1e4) return std::nullopt;
        kronrod += wk[i] * *v;
        if (i % 2 == 1) gauss += wg[i / 2] * *v;
      }
    }
    kronrod *= h;
    gauss *= h;
    if (std::abs(kronrod - gauss) <= 1e-11 * std::max(1.0, std::abs(total + kronrod)) || std::abs(h) < 1e-6) {
      total += kronrod;
      continue;
    }
    if (++panels > 64) return std::nullopt;
    todo.push_back({pn.a, c});
    todo.push_back({c, pn.b});
  }
  return total;
}

// A parameter of a case (a name other than x in its input) and the range
// its values are drawn from.
struct parameter_range {
  std::string name;
  double lo = 0, hi = 0;
};

// The parameters of a field "a=-2..2 n=0.5..3" (names with ranges,
// separated by blanks); empty for an empty field. A malformed entry throws.
inline std::vector<parameter_range> parse_parameters(const std::string& field) {
  std::vector<parameter_range> out;
  std::istringstream words(field);
  for (std::string w; words >> w;) {
    const std::size_t eq = w.find('='), dots = w.find("..");
    if (eq == std::string::npos || dots == std::string::npos || dots < eq)
      throw std::invalid_argument("parameter \"" + w + "\" is not name=lo..hi");
    out.push_back({w.substr(0, eq), std::stod(w.substr(eq + 1, dots - eq - 1)), std::stod(w.substr(dots + 2))});
  }
  return out;
}

// count draws of values for the parameters (odd multiples of 1/1024, as the
// points): the k-th value of each parameter lies in the k-th of count equal
// parts of its range, the parts taken in an order shuffled per parameter,
// so that a range across 0 gives values of both signs and two parameters
// do not rise together.
inline std::vector<std::vector<double>> parameter_draws(const std::vector<parameter_range>& params, int count,
                                                        std::mt19937_64& gen_values) {
  std::vector<std::vector<double>> draws(static_cast<std::size_t>(count), std::vector<double>(params.size()));
  for (std::size_t j = 0; j < params.size(); ++j) {
    std::vector<int> parts(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) parts[static_cast<std::size_t>(k)] = k;
    std::shuffle(parts.begin(), parts.end(), gen_values);
    const double width = (params[j].hi - params[j].lo) / count;
    for (int k = 0; k < count; ++k) {
      const double from = params[j].lo + parts[static_cast<std::size_t>(k)] * width;
      std::uniform_real_distribution<double> uniform(from, from + width);
      const double p = (2 * std::floor(uniform(gen_values) * 512) + 1) / 1024;
      draws[static_cast<std::size_t>(k)][j] = std::min(std::max(p, params[j].lo), params[j].hi);
    }
  }
  return draws;
}

// The sampling interval of a case: fields lo and hi when given, else the
// default.
inline std::pair<double, double> case_interval(const corpus_case& c, std::size_t lo_field, double lo, double hi) {
  if (c.fields.size() > lo_field + 1 && !c.fields[lo_field].empty())
    return {std::stod(c.fields[lo_field]), std::stod(c.fields[lo_field + 1])};
  return {lo, hi};
}

// a and b agree at x = p: in doubles, or else at 60 digits. On a mismatch
// the 60-digit values are left in va and vb.
inline bool agree_at(engine& eng, const gen& a, const gen& b, double p, std::optional<complex>& va,
                     std::optional<complex>& vb, double rel = 1e-8, double abs = 1e-10) {
  va = eng.value_at(a, p, false);
  vb = eng.value_at(b, p, false);
  if (is_finite(va) && is_finite(vb) && close(*va, *vb, rel, abs)) return true;
  va = eng.value_at(a, p, true);
  vb = eng.value_at(b, p, true);
  return is_finite(va) && is_finite(vb) && close(*va, *vb, rel, abs);
}

// Runs one case under a time limit: the body's engine errors and a time
// out become failures with the case's place and input. The body reports
// wrong values through tally::fail and abstentions through tally::abstain;
// a case that did neither counts as checked.
inline void run_case(tally& t, const corpus_case& c, double seconds, const std::function<void()>& body) {
  // ZARN_CHECK_TRACE=1 names each case before it runs: the case that
  // crashes the program is the last one named.
  static const bool trace = std::getenv("ZARN_CHECK_TRACE") != nullptr;
  if (trace) std::cout << "case " << c.where() << ": " << c.field(0) << std::endl;
  t.case_failed = false;
  const int abstained_before = t.abstained;
  case_timer timer(seconds);
  std::string error;
  try {
    body();
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  const bool late = timer.stop();
  if (late)
    t.fail(c) << c.field(0) << "\n  stopped at the time limit" << (error.empty() ? "" : ": " + error);
  else if (!error.empty())
    t.fail(c) << c.field(0) << "\n  engine error: " << error;
  if (t.case_failed)
    ++t.failed;
  else if (t.abstained == abstained_before)
    ++t.checked;
}

// The checks of one case of each kind, defined beside their tests: each
// reports a wrong value through t.fail and an abstention through
// t.abstain; an engine error passes through to run_case.
void check_antiderivative(engine& eng, tally& t, const corpus_case& c);
void check_definite(engine& eng, tally& t, const corpus_case& c);
void check_sum_to_infinity(engine& eng, tally& t, const corpus_case& c);
void check_limit(engine& eng, tally& t, const corpus_case& c);
void check_series(engine& eng, tally& t, const corpus_case& c);
void check_extrema(engine& eng, tally& t, const corpus_case& c);
void check_solve(engine& eng, tally& t, const corpus_case& c);
void check_rewrites(engine& eng, tally& t, const corpus_case& c);
void check_parts(engine& eng, tally& t, const corpus_case& c);
void check_eigen(engine& eng, tally& t, const corpus_case& c);
void check_root_list(engine& eng, tally& t, const corpus_case& c);

}  // namespace zarn::value_check
