// Linearisation of exponentials and of products of sines and cosines;
// combine, conjugate multiplication and the exponential-to-power rule.
#include "calculus/linearise.h"

#include <utility>

#include "arith/arith.h"
#include "calculus/contains.h"
#include "calculus/exp_rewrite.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/rewrite.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "elementary/equation_sides.h"
#include "elementary/exp_command.h"
#include "elementary/operator_commands.h"
#include "elementary/sqrt_log_commands.h"
#include "elementary/subst_commands.h"
#include "elementary/trig_commands.h"
#include "integration/linearity.h"
#include "normal/normal.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// Turns expressions into sums of exponentials or of sines and cosines, and also combines terms,
// multiplies by a conjugate or changes an exponential to a power. The linearisers walk the tree
// and append to a flat list that stands for a sum: lin_exp_pairs reads a pair (c, t) as c*exp(t),
// so 1 is (1, 0), while tlin_pairs reads it as c*t, so 1 is (1, 1). Products and powers multiply
// such lists pair by pair and merge equal terms, and exp_sum_from_pairs or sum_of_pair_products
// turns the list back into an expression. The two kinds of list must not be mixed.
gen normal_no_distribute(const gen& g, const eval_context* ctx) { return non_recursive_normal_core(g, false, ctx); }

// A list is mapped element by element and keeps its subtype; other input goes to
// equation_apply_to_sides with the same f.
gen elementwise_or_sides(const gen& e, gen (*f)(const gen&, const eval_context*), const eval_context* ctx) {
  if (e.type == _VECT) {
    vecteur r;
    for (const gen& g : e.vect()) r.push_back(f(g, ctx));
    return gen_from_vecteur(std::move(r), e.subtype);
  }
  return equation_apply_to_sides(e, f, ctx);
}

}  // namespace

// Terms are matched by gen_equal, so exponents or angles should be normalised before they get
// here. [1, u, 2, v, 3, u] becomes [4, u, 2, v]. A coefficient that cancels to 0 keeps its pair;
// the functions that rebuild the sum drop it.
void merge_equal_terms(vecteur& pairs, const eval_context* ctx) {
  vecteur out;
  for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
    // out.size() means not found. The search visits the odd indices, where the terms are, so the
    // matching coefficient is at found - 1.
    std::size_t found = out.size();
    for (std::size_t j = 1; j < out.size(); j += 2)
      if (gen_equal(out[j], pairs[k + 1])) {
        found = j;
        break;
      }
    if (found < out.size()) {
      out[found - 1] = normal_no_distribute(gen_add(out[found - 1], pairs[k]), ctx);
    } else {
      out.push_back(pairs[k]);
      out.push_back(pairs[k + 1]);
    }
  }
  pairs = std::move(out);
}

// Pairs with a zero coefficient are skipped, and a list with nothing left gives 0 instead of an
// empty sum.
gen exp_sum_from_pairs(const vecteur& pairs, const eval_context* ctx) {
  vecteur terms;
  for (std::size_t k = 0; k + 1 < pairs.size(); k += 2)
    if (!gen_is_zero(pairs[k])) terms.push_back(gen_mul(pairs[k], cmd_exp(pairs[k + 1], ctx)));
  if (terms.empty()) return gen(0);
  return cmd_plus(gen_from_vecteur(std::move(terms)), ctx);
}

// Uses exp(s)*exp(t) = exp(s+t). The result is built in r and moved at the end, so out may be the
// same list as a or b, which the callers rely on. [1, x, 1, -x] times itself gives [1, 2x, 2, 0,
// 1, -2x].
void exp_pairs_product(const vecteur& a, const vecteur& b, vecteur& out, const eval_context* ctx) {
  vecteur r;
  for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
    for (std::size_t j = 0; j + 1 < b.size(); j += 2) {
      r.push_back(gen_mul(a[i], b[j]));
      // The summed exponent is normalised so that x - x becomes 0 and merge_equal_terms can see
      // equal exponents.
      r.push_back(cmd_non_recursive_normal(gen_add(a[i + 1], b[j + 1]), ctx));
    }
    // Merging after each row of a keeps r short while it grows, instead of holding all the
    // products until the end.
    merge_equal_terms(r, ctx);
  }
  out = std::move(r);
}

// Repeated squaring: for n = 5 the recursion gives h = a^2, the square gives a^4, and the odd step
// multiplies by a once more. n must not be negative, and out must be a different list from a,
// because a is read again after out has been written.
void exp_pairs_power(const vecteur& a, int n, vecteur& out, const eval_context* ctx) {
  if (n == 0) {
    out = vecteur{gen(1), gen(0)};
    return;
  }
  if (n == 1) {
    out = a;
    return;
  }
  vecteur h;
  exp_pairs_power(a, n / 2, h, ctx);
  exp_pairs_product(h, h, out, ctx);
  if (n % 2) exp_pairs_product(out, a, out, ctx);
}

// Appends to pairs, which may already hold terms of the caller's sum. Merging the whole list is
// therefore harmless, but a step that changes coefficients or multiplies has to work on a list of
// its own first.
void lin_exp_pairs(const gen& e, vecteur& pairs, const eval_context* ctx) {
  if (e.type != _SYMB) {
    pairs.push_back(e);
    pairs.push_back(gen(0));
    return;
  }
  const function_ref& f = e.symb().operation;
  const gen& w = e.symb().argument;
  if (f == fn_exp) {
    pairs.push_back(gen(1));
    pairs.push_back(w);
    return;
  }
  // cosh(w) = exp(w)/2 + exp(-w)/2, and sinh(w) is the same with the second coefficient negated.
  if (f == fn_cosh || f == fn_sinh) {
    pairs.push_back(const_half);
    pairs.push_back(w);
    pairs.push_back(f == fn_cosh ? const_half : gen_neg(const_half));
    pairs.push_back(gen_neg(w));
    return;
  }
  if (f == fn_plus && w.type == _VECT) {
    for (const gen& t : w.vect()) lin_exp_pairs(t, pairs, ctx);
    merge_equal_terms(pairs, ctx);
    return;
  }
  if (f == fn_minus && w.type != _VECT) {
    // The operand is collected apart so that the sign change does not reach the pairs already in
    // the caller's list.
    vecteur p;
    lin_exp_pairs(w, p, ctx);
    for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
      pairs.push_back(gen_neg(p[k]));
      pairs.push_back(p[k + 1]);
    }
    return;
  }
  if (f == fn_inv && w.type != _VECT) {
    vecteur p;
    lin_exp_pairs(w, p, ctx);
    // A single term inverts exactly: 1/(c*exp(t)) = (1/c)*exp(-t). The inverse of a sum has no
    // such form, so it becomes one coefficient with exponent 0, its inside already linearised.
    if (p.size() == 2) {
      pairs.push_back(gen_inv(p[0], ctx));
      pairs.push_back(gen_neg(p[1]));
    } else {
      pairs.push_back(gen_inv(exp_sum_from_pairs(p, ctx), ctx));
      pairs.push_back(gen(0));
    }
    return;
  }
  if (f == fn_times) {
    if (w.type != _VECT) {
      lin_exp_pairs(w, pairs, ctx);
      return;
    }
    vecteur P;
    bool first = true;
    for (const gen& factor : w.vect()) {
      vecteur q;
      lin_exp_pairs(factor, q, ctx);
      if (first)
        P = std::move(q);
      else
        exp_pairs_product(P, q, P, ctx);
      first = false;
    }
    pairs.insert(pairs.end(), P.begin(), P.end());
    return;
  }
  if (f == fn_pow && is_pair(w)) {
    const gen& b = w.vect()[0];
    const gen& n = w.vect()[1];
    vecteur A;
    lin_exp_pairs(b, A, ctx);
    // One term to a power stays one term, (c*exp(t))^n = c^n*exp(t*n), whatever n is.
    if (A.size() == 2) {
      gen c = A[0], t = A[1];
      // A plain integer base is moved into the exponent so that its powers can merge with other
      // exponentials: for 2^x, A is [2, 0], then t = ln(2) and c = 1, and the exponent appended is
      // ln(2)*x.
      if (gen_is_zero(t) && c.type == _SMALLINT_) {
        t = cmd_ln(c, ctx);
        c = gen(1);
      }
      pairs.push_back(gen_pow(c, n, ctx));
      pairs.push_back(gen_mul(t, n));
      return;
    }
    // A sum can be multiplied out for a non-negative integer exponent; with another exponent the
    // power is kept whole as a coefficient, over the linearised base.
    if (n.type != _SMALLINT_ || n.val < 0) {
      pairs.push_back(gen_pow(exp_sum_from_pairs(A, ctx), n, ctx));
      pairs.push_back(gen(0));
      return;
    }
    vecteur P;
    exp_pairs_power(A, n.val, P, ctx);
    pairs.insert(pairs.end(), P.begin(), P.end());
    merge_equal_terms(pairs, ctx);
    return;
  }
  // Other nodes count as plain coefficients, and exponentials inside their arguments are left as
  // they are.
  pairs.push_back(e);
  pairs.push_back(gen(0));
}

namespace {

gen lin_one(const gen& e, const eval_context* ctx) {
  vecteur p;
  lin_exp_pairs(e, p, ctx);
  return exp_sum_from_pairs(p, ctx);
}

gen tlin_one(const gen& e, const eval_context* ctx) {
  vecteur p;
  tlin_pairs(e, p, ctx);
  return sum_of_pair_products(p);
}

}  // namespace

gen cmd_lin(const gen& e, const eval_context* ctx) { return elementwise_or_sides(e, lin_one, ctx); }

// Brings a term to the form the lists need, since cmd_sin and cmd_cos may return something other
// than a bare sine or cosine. A leading minus moves into the coefficient, so (c, -sin(u)) becomes
// (-c, sin(u)). A value that is neither sin nor cos is multiplied into the coefficient with term
// 1, and a zero product adds nothing.
void trig_pair_append(vecteur& out, const gen& c_in, const gen& t_in) {
  gen c = c_in, t = t_in;
  if (gen_is_symbolic_of(t, fn_minus) && t.symb().argument.type != _VECT) {
    c = gen_neg(c);
    t = t.symb().argument;
  }
  if (gen_is_symbolic_of(t, fn_sin) || gen_is_symbolic_of(t, fn_cos)) {
    out.push_back(c);
    out.push_back(t);
    return;
  }
  const gen ct = gen_mul(c, t);
  if (!gen_is_zero(ct)) {
    out.push_back(ct);
    out.push_back(gen(1));
  }
}

// Product-to-sum formulas, with the halved coefficient on both resulting terms. For sin(x)*sin(x),
// half is 1/2 and the terms are cos(0), stored as (1/2, 1), and (-1/2, cos(2x)). As in
// exp_pairs_product, r is separate so that out may be a or b.
void trig_pairs_product(const vecteur& a, const vecteur& b, vecteur& out, const eval_context* ctx) {
  vecteur r;
  auto N = [&](const gen& g) { return normal_no_distribute(g, ctx); };
  for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
    const gen& c = a[i];
    const gen& t = a[i + 1];
    const bool t_cos = gen_is_symbolic_of(t, fn_cos), t_sin = gen_is_symbolic_of(t, fn_sin);
    for (std::size_t j = 0; j + 1 < b.size(); j += 2) {
      const gen& c2 = b[j];
      const gen& t2 = b[j + 1];
      const gen k = gen_mul(c, c2);
      const bool t2_cos = gen_is_symbolic_of(t2, fn_cos), t2_sin = gen_is_symbolic_of(t2, fn_sin);
      if (t_cos || t_sin) {
        const gen& u = t.symb().argument;
        if (t2_cos || t2_sin) {
          const gen& v = t2.symb().argument;
          const gen half = N(gen_div(k, gen(2)));
          if (t_cos && t2_cos) {
            // Sums and differences of angles are normalised, so that u - v collapses to 0 when the
            // angles agree and equal angles can merge.
            trig_pair_append(r, half, cmd_cos(N(gen_sub(u, v)), ctx));
            trig_pair_append(r, half, cmd_cos(N(gen_add(u, v)), ctx));
          } else if (t_cos && t2_sin) {
            trig_pair_append(r, half, cmd_sin(N(gen_add(v, u)), ctx));
            trig_pair_append(r, half, cmd_sin(N(gen_sub(v, u)), ctx));
          } else if (t_sin && t2_cos) {
            trig_pair_append(r, half, cmd_sin(N(gen_add(u, v)), ctx));
            trig_pair_append(r, half, cmd_sin(N(gen_sub(u, v)), ctx));
          } else {
            trig_pair_append(r, half, cmd_cos(N(gen_sub(u, v)), ctx));
            trig_pair_append(r, gen_neg(half), cmd_cos(N(gen_add(u, v)), ctx));
          }
        } else {
          // t2 is not a sine or cosine here, so it is absorbed into the coefficient and t stays
          // the term.
          trig_pair_append(r, N(gen_mul(k, t2)), t);
        }
      } else {
        // t is the non-trigonometric one, so it goes into the coefficient. t2 may be of either
        // kind; trig_pair_append sorts that out.
        trig_pair_append(r, N(gen_mul(c2, gen_mul(c, t))), t2);
      }
    }
    if (t_cos || t_sin) merge_equal_terms(r, ctx);
  }
  out = std::move(r);
}

// Same squaring scheme and same conditions on n and out as exp_pairs_power, but the unit is (1,
// 1). For cos(x)^3 the square is [1/2, 1, 1/2, cos(2x)], and multiplying by cos(x) gives [3/4,
// cos(x), 1/4, cos(3x)].
void trig_pairs_power(const vecteur& a, int n, vecteur& out, const eval_context* ctx) {
  if (n == 0) {
    out = vecteur{gen(1), gen(1)};
    return;
  }
  if (n == 1) {
    out = a;
    return;
  }
  vecteur h;
  trig_pairs_power(a, n / 2, h, ctx);
  trig_pairs_product(h, h, out, ctx);
  if (n % 2) trig_pairs_product(out, a, out, ctx);
}

void tlin_pairs(const gen& e, vecteur& pairs, const eval_context* ctx) {
  if (e.type != _SYMB) {
    pairs.push_back(e);
    pairs.push_back(gen(1));
    return;
  }
  const function_ref& f = e.symb().operation;
  const gen& w = e.symb().argument;
  if (f == fn_sin || f == fn_cos) {
    pairs.push_back(gen(1));
    // The whole node is the term, not its argument, because the product formulas depend on which
    // of the two functions it is.
    pairs.push_back(e);
    return;
  }
  if (f == fn_plus && w.type == _VECT) {
    for (const gen& t : w.vect()) tlin_pairs(t, pairs, ctx);
    merge_equal_terms(pairs, ctx);
    return;
  }
  if (f == fn_minus && w.type != _VECT) {
    vecteur p;
    tlin_pairs(w, p, ctx);
    for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
      pairs.push_back(gen_neg(p[k]));
      pairs.push_back(p[k + 1]);
    }
    return;
  }
  if (f == fn_times) {
    if (w.type != _VECT) {
      tlin_pairs(w, pairs, ctx);
      return;
    }
    vecteur P;
    bool first = true;
    for (const gen& factor : w.vect()) {
      vecteur q;
      tlin_pairs(factor, q, ctx);
      if (first)
        P = std::move(q);
      else
        trig_pairs_product(P, q, P, ctx);
      first = false;
    }
    pairs.insert(pairs.end(), P.begin(), P.end());
    return;
  }
  // Other exponents, negative ones included, fall through to the end, where the whole power
  // becomes a coefficient with term 1.
  if (f == fn_pow && is_pair(w) && w.vect()[1].type == _SMALLINT_ && w.vect()[1].val >= 0) {
    vecteur A, P;
    tlin_pairs(w.vect()[0], A, ctx);
    trig_pairs_power(A, w.vect()[1].val, P, ctx);
    pairs.insert(pairs.end(), P.begin(), P.end());
    return;
  }
  pairs.push_back(e);
  pairs.push_back(gen(1));
}

gen sum_of_pair_products(const vecteur& pairs) {
  vecteur terms;
  for (std::size_t k = 0; k + 1 < pairs.size(); k += 2) {
    const gen p = gen_mul(pairs[k], pairs[k + 1]);
    if (!gen_is_zero(p)) terms.push_back(p);
  }
  if (terms.empty()) return gen(0);
  // A lone term is returned bare, so no sum node with a single operand is built.
  if (terms.size() == 1) return terms.front();
  return gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms)));
}

gen cmd_tlin(const gen& e, const eval_context* ctx) { return elementwise_or_sides(e, tlin_one, ctx); }

gen combine_trig_pairs(const gen& e, const eval_context* ctx) {
  // The phase below is an angle from cmd_arg that is subtracted from t, so the angle unit has to
  // be radians.
  require_radian_mode(ctx);
  vecteur p;
  tlin_pairs(e, p, ctx);
  std::vector<bool> used(p.size() / 2, false);
  gen sum(0);
  for (std::size_t k = 0; k < used.size(); ++k) {
    if (used[k]) continue;
    const gen& ck = p[2 * k];
    const gen& tk = p[2 * k + 1];
    std::size_t partner = used.size();
    if (tk.type == _SYMB)
      for (std::size_t j = k + 1; j < used.size(); ++j)
        if (!used[j] && p[2 * j + 1].type == _SYMB && gen_equal(p[2 * j + 1].symb().argument, tk.symb().argument)) {
          partner = j;
          break;
        }
    if (partner == used.size()) {
      sum = gen_add(sum, gen_mul(ck, tk));
      continue;
    }
    used[partner] = true;
    const gen& t = tk.symb().argument;
    const bool k_is_cos = gen_is_symbolic_of(tk, fn_cos);
    // For 3*cos(x) + 4*sin(x), A = 3 and B = 4 in whichever order the two terms are listed, so R =
    // sqrt(9 + 16) = 5 and phi = arg(3 + 4i), the angle with R*cos(phi) = 3 and R*sin(phi) = 4.
    const gen A = k_is_cos ? ck : p[2 * partner];
    const gen B = k_is_cos ? p[2 * partner] : ck;
    const gen R = cmd_non_recursive_normal(cmd_sqrt(gen_add(gen_pow_int(A, 2), gen_pow_int(B, 2)), ctx), ctx);
    const gen phi = cmd_non_recursive_normal(cmd_arg(gen_add(A, gen_mul(imaginary_unit, B)), ctx), ctx);
    sum = gen_add(sum, gen_mul(R, symb_cos(gen_sub(t, phi))));
  }
  return sum;
}

// The first element is the expression and the last one selects the rewriting; fewer than two
// elements, or a selector that is not recognised, raise an error.
gen cmd_combine(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  const gen& e = args.vect().front();
  const gen& what = args.vect().back();
  if (what.type == _FUNCTION) {
    const function_ref& f = what.func();
    if (f.name() == "sincos" || f == fn_sin || f == fn_cos) return combine_trig_pairs(e, ctx);
    if (f == fn_exp) return cmd_lin(e, ctx);
    if (f == fn_ln) return lncollect_rewrite(e, ctx);
    raise_bad_argument_value(ctx);
  }
  // The conversion keywords trig and expln.
  constexpr short conversion_keyword = 10;
  // The subtype is checked as well as the value, so an ordinary integer 100 or 101 is not taken
  // for a keyword.
  if (what.type == _SMALLINT_ && what.subtype == conversion_keyword) {
    if (what.val == 100) return combine_trig_pairs(e, ctx);
    // Logarithms are collected before the exponentials are linearised, so lin works on the
    // collected form.
    if (what.val == 101) return cmd_lin(lncollect_rewrite(e, ctx), ctx);
  }
  raise_bad_argument_value(ctx);
}

// Multiplies N/D by M/M, where M is D with the replacements found by first_half_power_conjugate.
// The denominator is tried first unless the second element of a pair names the numerator; when it
// offers nothing to replace, the numerator is used.
gen cmd_mult_conjugate(const gen& a, const eval_context* ctx) {
  gen q = a;
  bool denominator = true;
  if (is_pair(a)) {
    q = a.vect()[0];
    denominator = !names_numer(a.vect()[1]);
  }
  vecteur num, den;
  gen_num_den_factors(q, num, den);
  const gen N = cmd_multiply(gen_from_vecteur(num), ctx);
  const gen D = cmd_multiply(gen_from_vecteur(den), ctx);
  vecteur vars, values;
  gen M = N;
  if (denominator) first_half_power_conjugate(D, vars, values);
  if (denominator && !vars.empty()) {
    M = subst_vecteur(D, vars, values, false, ctx);
  } else {
    first_half_power_conjugate(N, vars, values);
    if (!vars.empty()) M = subst_vecteur(N, vars, values, false, ctx);
  }
  return gen_div(gen_mul(N, M), gen_mul(D, M));
}

// The single logarithm is replaced by a fresh identifier so that linearity in it can be tested.
// For u = 3*ln(y) + 2 this gives c = 3, d = 2 and the result exp(2)*y^3. With no logarithm,
// several of them, or a non-linear u, exp(u) is returned unevaluated.
gen exp2pow_node(const gen& u, const eval_context* ctx) {
  const vecteur logs = gen_collect_nodes_of_op(u, fn_ln);
  if (logs.size() == 1) {
    // The space at the start of the name keeps this identifier distinct from one called x.
    const gen fresh = gen_from_identifier(identifier_from_cstring(" x"));
    const gen v = subst_vecteur(u, logs, vecteur{fresh}, false, ctx);
    gen c, d;
    if (gen_is_linear_in(v, fresh, c, d, ctx))
      return gen_mul(cmd_exp(d, ctx), gen_pow(logs.front().symb().argument, c, ctx));
  }
  return symb_exp(u);
}

}  // namespace zarn
