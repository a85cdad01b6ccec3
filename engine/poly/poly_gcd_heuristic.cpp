// The heuristic gcd: contents out, the easy cases first (constant operand,
// exact division, one-term operand, operand free of x1, degree-0 gcd seen
// at an evaluation point, a primitive part dividing the other operand),
// then a method chosen by cost among the EZ gcd, the pseudo-remainder gcd,
// the modular gcd and the evaluation of x1 at a large integer xi (Char,
// Geddes and Gonnet's GCDHEU: the gcd of the images, written in symmetric
// base xi, is checked by division).
#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/equal.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/modular.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "linalg/random_vectors.h"
#include "normal/ezgcd.h"
#include "normal/modpoly.h"
#include "poly/poly_arith.h"
#include "poly/poly_div.h"
#include "poly/poly_first_var.h"
#include "poly/poly_gcd.h"
#include "poly/poly_gcd_modular.h"
#include "poly/poly_modular.h"
#include "poly/poly_mul.h"
#include "poly/poly_settings.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

bool gcdheu_active = false;

namespace {

// Term pairs of the EZ gcd's lifting per unit of the modular gcd's cost
// estimate, at equal time (see the budget in gcdheu).
constexpr double ez_work_per_modular_unit = 4.0;

// Saves gcdheu_active, sets it, and puts the saved value back on every
// exit (restore() does it early for the modular route).
struct gcdheu_flag_guard {
  bool saved;
  gcdheu_flag_guard() : saved(gcdheu_active) { gcdheu_active = true; }
  ~gcdheu_flag_guard() { gcdheu_active = saved; }
  void restore() const { gcdheu_active = saved; }
  void set() const { gcdheu_active = true; }
};

// A trace line: label, clock, and the values given.
struct gcdheu_tracer {
  bool I, I2, D;
  int dim;
  void dim_clock_terms(const char* text, bool when, const polynome& d) const {
    if (when) std::cerr << text << dim << " " << std::clock() << " " << d.coord.size() << '\n';
  }
  void dim_clock(const char* text, bool when) const {
    if (when) std::cerr << text << dim << " " << std::clock() << '\n';
  }
};

std::ostream& degree_and_terms(std::ostream& out, const polynome& p) {
  int_vector_print_stream(out, polynome_degree_vector(p)) << " " << p.coord.size();
  return out;
}

bool exact_quotient_integral(const polynome& a, const polynome& b, polynome& q) {
  return !polynome_division_refuted_modulo_prime(a, b) && polynome_exact_quotient(a, b, q, false);
}

// p_prim and q_prim divided exactly by d.
void divide_cofactors(polynome& p_prim, polynome& q_prim, const polynome& d) {
  if (polynome_is_one(d)) return;
  polynome w(p_prim.dim);
  if (exact_quotient_integral(p_prim, d, w)) p_prim = w;
  if (exact_quotient_integral(q_prim, d, w)) q_prim = w;
}

bool integer_coefficients(const polynome& p) {
  for (const monomial& m : p.coord)
    if (m.coeff.type != _SMALLINT_ && m.coeff.type != _BIGINT) return false;
  return true;
}

// True when b (non-zero) cannot divide a in Z[x1..xn], seen from the degrees
// alone: a = b w needs deg_v(w) = deg_v(a) - deg_v(b) >= 0 in every
// variable, and when every difference is 0, w is a constant, so that a is
// a multiple of b term by term. False when the division may succeed (and
// for coefficients other than integers, where nothing is concluded): the
// caller divides then.
bool integer_quotient_impossible(const polynome& a, const polynome& b) {
  if (a.coord.empty() || b.coord.empty() || !integer_coefficients(a) || !integer_coefficients(b)) return false;
  const index_t da = polynome_degree_vector(a), db = polynome_degree_vector(b);
  bool all_equal = true;
  for (std::size_t v = 0; v < da.size(); ++v) {
    if (db[v] > da[v]) return true;
    all_equal = all_equal && db[v] == da[v];
  }
  if (!all_equal) return false;
  if (a.coord.size() != b.coord.size()) return true;
  const gen& la = a.coord.front().coeff;
  const gen& lb = b.coord.front().coeff;
  for (std::size_t k = 0; k < a.coord.size(); ++k) {
    if (index_m_not_equal(a.coord[k].index, b.coord[k].index)) return true;
    if (!gen_equal(gen_mul(a.coord[k].coeff, lb), gen_mul(b.coord[k].coeff, la))) return true;
  }
  return false;
}

gen smallest_prime_3_mod_4_from(const gen& start) {
  gen m = gen_nextprime(start);
  while (gen_equal(gen_irem(m, gen(4)), gen(1))) m = gen_nextprime(gen_add(m, gen(1)));
  return m;
}

}  // namespace

bool gcdheu(const polynome& p, const polynome& q, polynome& p_prim, gen& p_cont, polynome& q_prim, gen& q_cont,
            polynome& d, gen& d_cont, bool heuristic_only, bool with_cofactors, gcd_route* route) {
  check_stack_depth();
  gcdheu_flag_guard flag;
  const int dim = p.dim;
  const gcdheu_tracer tr{debug_infolevel != 0, debug_infolevel > 1, debug_infolevel != 0 && dim >= trace_dim_threshold, dim};
  auto took = [route](gcd_route r) {
    if (route) *route = r;
  };
  took(gcd_route::failed);
  if (tr.D) {
    std::cerr << "Gcdheu begin " << dim << " " << std::clock() << " ";
    degree_and_terms(std::cerr, p) << " ";
    degree_and_terms(std::cerr, q) << '\n';
  }
  p_prim = p;
  q_prim = q;
  if (tr.D) std::cerr << "Gcdheu end copy" << std::clock() << '\n';
  // The contents stay 1 on the routes that do not take them out (modular
  // and user-type coefficients), so that p = p_cont * p_prim * d holds on
  // every route for the callers that multiply the cofactors back.
  d_cont = gen(1);
  p_cont = gen(1);
  q_cont = gen(1);
  d.dim = dim;

  // Coefficients of a special kind.
  gen special;
  int kind = polynome_special_coeff_type(p_prim, special);
  if (!kind) kind = polynome_special_coeff_type(q_prim, special);
  if (kind == _MODULAR) {
    const gen m = special.pair()[1];
    if (tr.I) std::cerr << "gcdmod begin " << std::clock() << '\n';
    const polynome P = polynome_strip_modular(p_prim), Q = polynome_strip_modular(q_prim);
    const polynome g = polynome_gcd_mod(P, Q, m);
    if (tr.I) std::cerr << "gcdmod end " << std::clock() << '\n';
    d = g;
    polynome_make_modular(d, m);
    if (with_cofactors) {
      polynome quo(dim), rem(dim);
      hashdivrem(P, g, m, quo, rem);
      polynome_make_modular(quo, m);
      p_prim = quo;
      hashdivrem(Q, g, m, quo, rem);
      polynome_make_modular(quo, m);
      q_prim = quo;
    }
    took(gcd_route::modular_coefficients);
    return true;
  }
  if (kind == _USERTYPE) {
    special.user().polynomial_gcd(p_prim, q_prim, d);
    if (with_cofactors) {
      p_prim = polynome_div(p_prim, d);
      q_prim = polynome_div(q_prim, d);
    }
    took(gcd_route::user_type);
    return true;
  }

  // Contents.
  p_cont = polynome_remove_content(p_prim);
  q_cont = polynome_remove_content(q_prim);
  if (kind == _EXT) return false;
  if (tr.D)
    std::cerr << "Gcdheu end ppz" << std::clock() << " " << gen_print_default(p_cont) << " "
              << gen_print_default(q_cont) << '\n';
  d_cont = gen_gcd(p_cont, q_cont);

  // Constant operand.
  if (polynome_is_constant(p_prim) || polynome_is_constant(q_prim)) {
    if (tr.I2) std::cerr << "//Gcdheu p constant!\n";
    d = polynome_from_constant(gen(1), dim);
    took(gcd_route::easy);
    return true;
  }

  // Exact division, and the one-term rule.
  const index_t pdeg = polynome_degree_vector(p_prim), qdeg = polynome_degree_vector(q_prim);
  auto try_exact = [&](polynome& divisor, polynome& other, const char* text) {
    polynome w(dim);
    if (!integer_quotient_impossible(other, divisor) && exactquo(other, divisor, w)) {
      d = divisor;
      other = w;
      divisor = polynome_from_constant(gen(1), dim);
      if (gen_is_positive(gen_neg(d.coord.front().coeff), nullptr)) {
        d = polynome_neg(d);
        divisor = polynome_neg(divisor);
        other = polynome_neg(other);
      }
      tr.dim_clock_terms(text, tr.I2 || tr.D, d);
      return true;
    }
    if (tr.I2 || tr.D) std::cerr << "//Gcdheu exact division failed! " << std::clock() << '\n';
    if (divisor.coord.size() == 1) {
      const index_t e = index_gcd(divisor.coord.front().index.exponents(), polynome_min_exponents(other));
      d = polynome_from_monomial(monomial(gen(1), index_m(e)));
      if (!index_t_is_zero(e)) {
        const index_m shift(index_t_neg(e));
        divisor = polynome_shift(divisor, shift);
        other = polynome_shift(other, shift);
      }
      return true;
    }
    return false;
  };
  if (!(pdeg > qdeg) && try_exact(p_prim, q_prim, "// End exact ")) {
    took(gcd_route::easy);
    return true;
  }
  if (!(qdeg > pdeg) && try_exact(q_prim, p_prim, "//End exact ")) {
    took(gcd_route::easy);
    return true;
  }

  // An operand free of the first variable.
  auto free_of_first = [&](const polynome& free_one, const polynome& other) {
    tr.dim_clock_terms("Begin cst ", tr.D, d);
    if (polynome_first_degree(other) != 0) {
      d = free_one;
      polynome_lgcd_into(other, d);
    } else {
      d = polynome_prepend_var(polynome_gcd(polynome_drop_first_var(free_one), polynome_drop_first_var(other)), 0);
    }
    if (!polynome_is_one(d) && with_cofactors) divide_cofactors(p_prim, q_prim, d);
    tr.dim_clock_terms("End cst ", tr.D, d);
    took(gcd_route::easy);
    return true;
  };
  if (polynome_first_degree(p_prim) == 0) return free_of_first(p_prim, q_prim);
  if (polynome_first_degree(q_prim) == 0) return free_of_first(q_prim, p_prim);

  // The main path.
  int e0 = std::min(polynome_first_degree(p), polynome_first_degree(q));
  const bool is_real = polynome_is_real(p_prim) && polynome_is_real(q_prim);
  if (tr.I2) {
    std::cerr << "//Gcdheu ";
    degree_and_terms(std::cerr, p) << " ";
    degree_and_terms(std::cerr, q) << '\n';
  }

  // Degree of the gcd in x1 from images at points of the other variables.
  if (!heuristic_only && dim > 1) {
    if (tr.I2 || tr.D) {
      std::cerr << "// GCD eval dimension " << dim << " " << std::clock() << " ";
      degree_and_terms(std::cerr, p_prim) << " ";
      degree_and_terms(std::cerr, q_prim) << '\n';
    }
    gen m(30011);
    vecteur b(static_cast<std::size_t>(dim - 1), gen(0));
    polynome Fb(1), Gb(1);
    evaluation_points points;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (attempt > 0) b = points.next(static_cast<std::size_t>(dim - 1));
      while (!Find_good_eval(p_prim, q_prim, Fb, Gb, b, tr.I2 || tr.D, m))
        m = smallest_prime_3_mod_4_from(gen_add(m, gen(1)));
      polynome g(1);
      // The other way runs once the error is handled, not inside the
      // handler: a held interruption request stops it too.
      bool modular_failed = false;
      try {
        g = polynome_gcd_mod(Fb, Gb, m);
      } catch (const std::runtime_error&) {
        modular_failed = true;
      }
      if (modular_failed) g = polynome_gcd(Fb, Gb);
      e0 = polynome_first_degree(g);
      if (tr.I2 || tr.D) std::cerr << "// evaled GCD deg " << e0 << '\n';
      if (e0 == 0) {
        d = polynome(dim);
        polynome_lgcd_pair(p_prim, q_prim, d);
        tr.dim_clock_terms("end eval ", tr.I2 || tr.D, d);
        if (with_cofactors) divide_cofactors(p_prim, q_prim, d);
        took(gcd_route::evaluation);
        return true;
      }
      // The primitive part of one operand in x1 may be the gcd.
      auto primitive_part_divides = [&](polynome& first, polynome& second, const char* trying, const char* ok,
                                        const char* success, const char* failed) {
        tr.dim_clock(trying, tr.I2 || tr.D);
        const polynome c = polynome_lgcd(first);
        tr.dim_clock(ok, tr.I2 || tr.D);
        polynome w(dim), v(dim);
        if (!exact_quotient_integral(first, c, w)) raise_bad_argument_value_msg("gausspol/gcdheu");
        if (!exact_quotient_integral(second, w, v)) {
          tr.dim_clock(failed, tr.I2 || tr.D);
          return false;
        }
        tr.dim_clock(success, tr.I2 || tr.D);
        polynome c2 = c;
        polynome_lgcd_into(v, c2);
        d = polynome_mul(w, c2);
        if (with_cofactors) {
          first = polynome_div(c, c2);
          second = polynome_div(v, c2);
        }
        return true;
      };
      if (e0 == polynome_first_degree(p_prim) &&
          primitive_part_divides(p_prim, q_prim, "Trying p/lgcd(p) as gcd ", "lgcd(p) ok ",
                                 "Success p/lgcd(p) as gcd ", "Failed p/lgcd(p) as gcd ")) {
        took(gcd_route::evaluation);
        return true;
      }
      if (e0 == polynome_first_degree(q_prim) &&
          primitive_part_divides(q_prim, p_prim, "Trying q/lgcd(q) as gcd ", "lgcd(q) ok ",
                                 "Success q/lgcd(q) as gcd ", "Failed q/lgcd(q) as gcd ")) {
        took(gcd_route::evaluation);
        return true;
      }
    }
  }

  // Integer (Gaussian) coefficients only from here on.
  gen pnorm, qnorm;
  if (!polynome_integer_norm(p_prim, pnorm) || !polynome_integer_norm(q_prim, qnorm)) return false;

  // One variable: the degree of the gcd modulo small primes. A runtime
  // error of the dense conversion skips the check.
  if (dim == 1) {
    try {
      modular_environment none;
      const modpoly A = modularize(p_prim, gen(0), &none), B = modularize(q_prim, gen(0), &none);
      modular_environment env;
      env.modulus = gen(1001);
      env.modular = true;
      env.field_size = env.modulus;
      env.complex = !is_real;
      for (int round = 0; round < 2 && e0 > 0; ++round) {
        gen prime = gen_nextprime(gen_add(env.modulus, gen(2)));
        while (gen_equal(gen_irem(prime, gen(4)), gen(1)) ||
               !gen_is_one(gen_gcd(gen_gcd(prime, A.front()), B.front())))
          prime = gen_nextprime(gen_add(prime, gen(2)));
        env.modulus = prime;
        env.field_size = prime;
        modpoly G;
        modpoly_gcd_euclid_mod(A, B, &env, G);
        e0 = std::min(e0, static_cast<int>(G.size()) - 1);
      }
      if (e0 == 0) {
        d = polynome_from_constant(gen(1), dim);
        took(gcd_route::degree_check);
        return true;
      }
    } catch (const std::runtime_error&) {
    }
  }

  // Cost estimates of the methods.
  gen xi = gen_add(gen_mul(gen(2), gen_is_greater(pnorm, qnorm, nullptr) ? pnorm : qnorm), gen(2));
  const index_t pd = polynome_degree_vector(p), qd = polynome_degree_vector(q);
  const int n = dim;
  const int maxdeg0 = std::max(pd[0], qd[0]), mindeg0 = std::min(pd[0], qd[0]);
  const double tpq = static_cast<double>(p.coord.size()) * static_cast<double>(q.coord.size());
  double A = 1, B = 1;
  for (int k = 0; k < n; ++k) {
    const int a = pd[static_cast<std::size_t>(k)], c = qd[static_cast<std::size_t>(k)];
    A *= a + c + std::min(a, c) + 1;
    B *= std::max(a, c);
  }
  const double C = std::pow(e0 + 1.0, n);
  // The remainder sequence in x1 makes its coefficients dense in the other
  // variables, of degrees growing with those of the operands: its cost
  // grows with the dense size of a coefficient, not only with the number
  // of steps. (Without this factor sparse operands of high degree in the
  // other variables, whose sequence is short, chose the sequence and took
  // minutes where the modular gcd takes milliseconds.)
  double coefficient_size = 1;
  for (int k = 1; k < n; ++k)
    coefficient_size *= 1 + std::max(pd[static_cast<std::size_t>(k)], qd[static_cast<std::size_t>(k)]);
  const double psrgcdop =
      std::pow(static_cast<double>(mindeg0 - e0), 2.0 * n - 2) * tpq / mindeg0 * coefficient_size;
  const double modgcdop = std::sqrt(C * A);
  const double heuop = B * B / 10;
  const double cost = std::min(std::min(psrgcdop, heuop), modgcdop);
  if (tr.I) {
    std::cerr << "Psr " << psrgcdop << ", Mod " << modgcdop << ", Heu " << heuop << ", Min" << cost << '\n';
    if (n == 1) {
      std::cerr << "GCD dim 1, n=" << gen_print_default(xi) << " maxpqdeg0 " << maxdeg0 << "(";
      for (int k = 0; k < n; ++k) std::cerr << std::max(pd[static_cast<std::size_t>(k)], qd[static_cast<std::size_t>(k)]);
      std::cerr << ")\n";
    } else {
      std::cerr << "GCD dim " << n << " degree " << e0 << " psrgcdop " << psrgcdop << " heuop " << heuop
                << " modgcdop " << C << "," << A << '\n';
    }
  }

  if (!heuristic_only) {
    // The EZ gcd's budget counts the term pairs of its lifting products,
    // each far cheaper than a unit of the modular estimate (measured: about
    // a fifth of the time; gcd(a*b, a*c) of seventh powers in four
    // variables lifts to completion at 2.5 times modgcdop, in half the time
    // of the modular gcd). Against the modular estimate the budget is
    // therefore four times it: a lifting that gives up has spent less than
    // the modular gcd would.
    const double ez_budget = std::min(std::min(psrgcdop, heuop), ez_work_per_modular_unit * modgcdop);
    double ez_needed = 0;
    std::vector<polynome> ez_cofactors;
    // The operands are primitive over the integers only, not in x1: their
    // contents in x1 (polynomials of the other variables) may share a
    // factor, which the EZ gcd takes out itself when told they are not
    // primitive.
    if (n > 3 && polynome_gcd_ez(p_prim, q_prim, d, false, 0, ez_budget, &ez_needed, &ez_cofactors)) {
      if (tr.I) std::cout << "// Used EZ gcd \n";
      if (ez_needed > cost) {
        // Beyond the budget of the plain estimate the modular gcd used to
        // answer: its result and cofactors are kept, the gcd with a
        // positive leading coefficient (the EZ lifting gives either sign)
        // and the operands replaced by their cofactors.
        const bool negate = !d.coord.empty() && gen_is_positive(gen_neg(d.coord.front().coeff), nullptr);
        if (negate) d = polynome_neg(d);
        flag.restore();
        if (ez_cofactors.size() == 2) {
          p_prim = negate ? polynome_neg(ez_cofactors[0]) : std::move(ez_cofactors[0]);
          q_prim = negate ? polynome_neg(ez_cofactors[1]) : std::move(ez_cofactors[1]);
        } else {
          divide_cofactors(p_prim, q_prim, d);
        }
        took(gcd_route::ez);
        return true;
      }
      if (with_cofactors) divide_cofactors(p_prim, q_prim, d);
      took(gcd_route::ez);
      return true;
    }
    if (n > 1 && psrgcdop < modgcdop && psrgcdop < heuop) {
      d = polynome_gcd_psr(p_prim, q_prim, e0);
      flag.restore();
      if (with_cofactors) divide_cofactors(p_prim, q_prim, d);
      took(gcd_route::psr);
      return true;
    }
    if (modgcdop < heuop) {
      if (tr.I) std::cout << "// " << std::clock() << " Using modular gcd \n";
      flag.restore();
      if (polynome_gcd_modular(p_prim, q_prim, d, with_cofactors)) {
        if (tr.I) std::cout << "// " << std::clock() << " End modular gcd \n";
        took(gcd_route::modular);
        return true;
      }
      flag.set();
    }
  }

  // Evaluation of x1 at xi.
  if (tr.I) std::cout << "// Using Heu gcd \n";
  for (int attempt = 0; attempt < heuristic_max_tries; ++attempt) {
    check_user_interruption();
    const polynome F = polynome_horner_first_var(p_prim, xi), G = polynome_horner_first_var(q_prim, xi);
    if (heuristic_only) {
      polynome Fp(F.dim), Gp(F.dim);
      gen Fc, Gc, dc;
      if (!gcdheu(F, G, Fp, Fc, Gp, Gc, d, dc, true, with_cofactors)) return false;
      d = polynome_symmetric_base_expand(polynome_mul_gen(d, dc), xi);
    } else {
      d = polynome_symmetric_base_expand(polynome_gcd(F, G), xi);
    }
    polynome_remove_content(d);
    if (!d.coord.empty()) {
      gen c = d.coord.front().coeff;
      if (gen_is_zero(gen_re(c, nullptr))) {
        d = polynome_mul_gen(d, imaginary_unit);
        c = gen_mul(c, imaginary_unit);
      }
      if (gen_is_positive(gen_neg(c), nullptr)) d = polynome_neg(d);
    }
    polynome qp(dim), qq(dim), rest(dim);
    if (!d.coord.empty() && polynome_divrem_recursive(p_prim, d, qp, rest, false, false) && rest.coord.empty() &&
        polynome_divrem_recursive(q_prim, d, qq, rest, false, false) && rest.coord.empty()) {
      p_prim = qp;
      q_prim = qq;
      tr.dim_clock_terms("end gcdheu ", tr.D, d);
      took(gcd_route::heuristic);
      return true;
    }
    xi = gen_iquo(gen_mul(xi, gen(73794)), gen(27011));
  }
  return false;
}

}  // namespace zarn
