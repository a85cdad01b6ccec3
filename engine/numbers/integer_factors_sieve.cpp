// The factorisation of what the rho method leaves: the engine's quadratic
// sieve up to 53 digits (numbers/quadratic_sieve.h), FLINT's fmpz_factor
// beyond (trial division, perfect powers, the elliptic-curve method for
// factors of moderate size and its own quadratic sieve).
//
// FLINT is loaded when it is first needed, by its library's name (dlopen),
// not linked: linking it costs every process some 5 ms at start (its 7 MB
// of relocations and the libraries it brings), which a one-shot evaluator
// pays on every run, while few inputs reach beyond 53 digits. The few
// functions used are declared here with the library's own layout of a
// factorisation (FLINT 2 and 3 alike). Without the library the sieve
// takes numbers up to 230 bits, and beyond that the rho method goes on
// without a budget, as it always did.
#include "numbers/integer_factors_sieve.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gmp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "numbers/quadratic_sieve.h"
#include "session/interrupt.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// FLINT's integer (a word holding a small value or a tagged pointer) and
// its fmpz_factor_struct.
using flint_integer = long;
struct flint_factorisation {
  int sign;
  flint_integer* p;
  unsigned long* exp;
  long alloc;
  long num;
};

struct flint_functions {
  void (*factor_init)(flint_factorisation*) = nullptr;
  void (*factor)(flint_factorisation*, const flint_integer*) = nullptr;
  void (*factor_clear)(flint_factorisation*) = nullptr;
  void (*integer_init)(flint_integer*) = nullptr;
  void (*integer_clear)(flint_integer*) = nullptr;
  void (*set_mpz)(flint_integer*, mpz_srcptr) = nullptr;
  void (*get_mpz)(mpz_ptr, const flint_integer*) = nullptr;
  bool loaded = false;
};

// The library's functions, looked up once; loaded false when the library
// or one of them is missing.
const flint_functions& flint() {
  static const flint_functions functions = [] {
    flint_functions f;
    void* library = nullptr;
    for (const char* name : {"libflint.so.17", "libflint.so.18", "libflint.so.19", "libflint.so.20", "libflint.so"})
      if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (library == nullptr) return f;
    const auto find = [library](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      return function != nullptr;
    };
    f.loaded = find(f.factor_init, "fmpz_factor_init") && find(f.factor, "fmpz_factor") &&
               find(f.factor_clear, "fmpz_factor_clear") && find(f.integer_init, "fmpz_init") &&
               find(f.integer_clear, "fmpz_clear") && find(f.set_mpz, "fmpz_set_mpz") &&
               find(f.get_mpz, "fmpz_get_mpz");
    return f;
  }();
  return functions;
}

// The library's factorisation of m into primes as "p e" lines (p in base
// 16) and a last line "end".
std::string library_factor_text(mpz_srcptr m) {
  const flint_functions& f = flint();
  flint_integer n;
  f.integer_init(&n);
  f.set_mpz(&n, m);
  flint_factorisation factors;
  f.factor_init(&factors);
  f.factor(&factors, &n);
  std::string text;
  mpz_holder p;
  for (long i = 0; i < factors.num; ++i) {
    f.get_mpz(p.z, factors.p + i);
    std::vector<char> digits(mpz_sizeinbase(p.z, 16) + 2);
    mpz_get_str(digits.data(), 16, p.z);
    text += digits.data();
    text += ' ' + std::to_string(factors.exp[i]) + '\n';
  }
  text += "end\n";
  f.factor_clear(&factors);
  f.integer_clear(&n);
  return text;
}

void write_all(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t w = write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<std::size_t>(w);
  }
}

// The "p e" lines of library_factor_text into primes; false unless the
// text ends with "end" and the product of the prime powers is m.
bool read_library_factors(const std::string& text, mpz_srcptr m, std::vector<std::pair<gen, int>>& primes) {
  std::istringstream in(text);
  std::string digits;
  mpz_holder p, power, product;
  mpz_set_ui(product.z, 1);
  std::vector<std::pair<gen, int>> found;
  while (in >> digits) {
    if (digits == "end") {
      if (mpz_cmp(product.z, m) != 0) return false;
      primes.insert(primes.end(), found.begin(), found.end());
      return true;
    }
    long e = 0;
    if (!(in >> e) || e < 1 || e > 1 << 20 || mpz_set_str(p.z, digits.c_str(), 16) != 0 || mpz_cmp_ui(p.z, 1) <= 0)
      return false;
    mpz_pow_ui(power.z, p.z, static_cast<unsigned long>(e));
    mpz_mul(product.z, product.z, power.z);
    found.emplace_back(gen_from_mpz_narrowed(p.z), static_cast<int>(e));
  }
  return false;
}

// The prime factors of m with their multiplicities from the library; false
// when it is not there or its factorisation failed. The library's call
// cannot be interrupted and may last minutes (a product of two primes of
// 40 digits): it runs in a child process, which the parent waits for while
// it polls the interruption request, and kills when one comes. The
// factors come back through a pipe and are checked by their product.
// Without a child process (fork failing) the call is made here.
bool library_factors(mpz_srcptr m, std::vector<std::pair<gen, int>>& primes) {
  const flint_functions& f = flint();
  if (!f.loaded) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    fds[0] = fds[1] = -1;
  }
  const pid_t parent = getpid();
  const pid_t child = fds[0] >= 0 ? fork() : -1;
  if (child == 0) {
    // The child ends with its parent, and a Ctrl-C sent to the whole
    // process group ends it at once.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    for (int signal : {SIGINT, SIGTERM, SIGUSR1}) std::signal(signal, SIG_DFL);
    close(fds[0]);
    // Nothing may unwind out of the child into its copy of the caller.
    try {
      write_all(fds[1], library_factor_text(m));
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  if (child < 0) {
    if (fds[0] >= 0) {
      close(fds[0]);
      close(fds[1]);
    }
    return read_library_factors(library_factor_text(m), m, primes);
  }
  close(fds[1]);
  std::string text;
  bool stopped = false;
  char buffer[4096];
  for (;;) {
    if (user_interruption_pending()) {
      kill(child, SIGKILL);
      stopped = true;
      break;
    }
    pollfd wait{fds[0], POLLIN, 0};
    const int ready = poll(&wait, 1, 50);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t r = read(fds[0], buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    text.append(buffer, static_cast<std::size_t>(r));
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (stopped) {
    check_user_interruption();
    return false;
  }
  return read_library_factors(text, m, primes);
}

// The largest number the sieve takes when the library is missing.
constexpr unsigned long sieve_bits_without_library = 230;

// The prime factors of m > 1 with their multiplicities: probable primes as
// they are, perfect powers by their roots, other composites split by the
// quadratic sieve up to max_bits, by the library beyond or where the sieve
// gives up; each part in turn. False when neither could split a part.
bool sieve_factors(mpz_srcptr m, int multiplicity, unsigned long max_bits, std::vector<std::pair<gen, int>>& primes) {
  check_user_interruption();
  if (mpz_probab_prime_p(m, 25)) {
    primes.emplace_back(gen_from_mpz_narrowed(m), multiplicity);
    return true;
  }
  mpz_holder root;
  if (mpz_perfect_power_p(m)) {
    for (unsigned long k = mpz_sizeinbase(m, 2); k >= 2; --k) {
      if (mpz_root(root.z, m, k) == 0) continue;
      return sieve_factors(root.z, multiplicity * static_cast<int>(k), max_bits, primes);
    }
  }
  mpz_holder d, rest;
  if (mpz_even_p(m)) {
    mpz_set_ui(d.z, 2);
  } else if (mpz_sizeinbase(m, 2) > max_bits || !quadratic_sieve_divisor(m, d.z)) {
    std::vector<std::pair<gen, int>> found;
    if (!library_factors(m, found)) return false;
    for (auto& [p, e] : found) primes.emplace_back(std::move(p), e * multiplicity);
    return true;
  }
  mpz_divexact(rest.z, m, d.z);
  return sieve_factors(d.z, multiplicity, max_bits, primes) && sieve_factors(rest.z, multiplicity, max_bits, primes);
}

}  // namespace

vecteur factors_by_curves_and_sieve(const gen& m) {
  if (!gen_is_plain_integer(m) || integer_sign(m) <= 0) raise_bad_argument_value(nullptr);
  check_user_interruption();
  mpz_holder n(m);
  std::vector<std::pair<gen, int>> found;
  const unsigned long max_bits = flint().loaded ? quadratic_sieve_max_bits : sieve_bits_without_library;
  if (!sieve_factors(n.z, 1, max_bits, found)) return {};
  check_user_interruption();

  // Equal primes from different parts are merged.
  std::sort(found.begin(), found.end(), [](const std::pair<gen, int>& a, const std::pair<gen, int>& b) {
    return mpz_cmp(mpz_holder(a.first).z, mpz_holder(b.first).z) < 0;
  });
  std::vector<std::pair<gen, int>> primes;
  for (auto& f : found) {
    if (!primes.empty() && mpz_cmp(mpz_holder(primes.back().first).z, mpz_holder(f.first).z) == 0)
      primes.back().second += f.second;
    else
      primes.push_back(std::move(f));
  }
  // The answer is taken only when it is whole: the product of its prime
  // powers is m and every factor passes the engine's own test.
  mpz_holder product, p;
  mpz_set_ui(product.z, 1);
  for (const auto& [q, e] : primes) {
    if (!is_probab_prime_p(q)) raise_bad_argument_value_msg("Integer factorisation failed");
    mpz_set(p.z, mpz_holder(q).z);
    mpz_pow_ui(p.z, p.z, static_cast<unsigned long>(e));
    mpz_mul(product.z, product.z, p.z);
  }
  if (mpz_cmp(product.z, n.z) != 0) raise_bad_argument_value_msg("Integer factorisation failed");
  vecteur flat;
  flat.reserve(2 * primes.size());
  for (auto& [q, e] : primes) {
    flat.push_back(std::move(q));
    flat.push_back(gen(e));
  }
  return flat;
}

bool integer_factors_library_loaded() { return flint().loaded; }

}  // namespace zarn
