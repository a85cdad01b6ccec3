// Groebner bases by Buchberger's algorithm (every pass forms the
// S-polynomial of every pair of the basis, reduces it by everything known
// and inter-reduces the list, until a pass adds nothing), and the commands
// gbasis, greduce and in_ideal. Over the integers every intermediate
// polynomial is kept primitive; with modular input the coefficients are
// symmetric residues modulo p.
#include "solve/groebner.h"

#include <algorithm>

#include "arith/arith.h"
#include "elementary/command_table.h"
#include "normal/rational_form.h"
#include "normal/variable_lists.h"
#include "poly/fraction.h"
#include "poly/poly_arith.h"
#include "session/interrupt.h"
#include "solve/commands.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The coefficient domain: the integers, or the integers modulo p.
struct groebner_domain {
  bool modular = false;
  gen p = gen(13);
};

constexpr int option_subtype = 14;
constexpr int option_with_cocoa = 0;
constexpr int option_with_f5 = 1;

polynome smod_polynome(const polynome& q, const gen& p) {
  polynome r = polynome_ctor_dim_like(q.dim, q);
  for (const monomial& m : q.coord) {
    const gen c = gen_smod(m.coeff, p);
    if (!gen_is_exactly_zero(c)) r.coord.emplace_back(c, m.index);
  }
  return r;
}

index_m index_difference(const index_m& a, const index_m& b) { return index_m_sub(a, b); }

// Divides out the content (over the integers); the scale follows.
void make_primitive(polynome& r, gen* scale) {
  if (r.coord.empty()) return;
  const gen c = polynome_remove_content(r);
  if (scale && !gen_is_exactly_zero(c)) *scale = gen_div(*scale, c);
}

using poly_iter = std::vector<polynome>::const_iterator;

// Full reduction of p by [first, last); scale (when given) is multiplied
// by the factor b of every step rem <- b*rem - a*x^s*q and divided by the
// contents taken out, so that scale*p - rem lies in the ideal.
polynome reduce_range(const polynome& p, poly_iter first, poly_iter last, const groebner_domain& dom, gen* scale) {
  polynome rem = p;
  if (rem.coord.empty()) return rem;
  for (;;) {
    check_user_interruption();
    const polynome* divisor = nullptr;
    const monomial* term = nullptr;
    for (poly_iter q = first; q != last && !divisor; ++q) {
      if (q->coord.empty()) continue;
      const index_m& lead = q->coord.front().index;
      for (const monomial& t : rem.coord)
        if (index_m_ge(t.index, lead)) {
          divisor = &*q;
          term = &t;
          break;
        }
    }
    if (!divisor) {
      if (!dom.modular) make_primitive(rem, scale);
      return rem;
    }
    gen a = term->coeff;
    gen b = divisor->coord.front().coeff;
    const index_m s = index_difference(term->index, divisor->coord.front().index);
    if (dom.modular) {
      const gen c = gen_smod(gen_mul(a, gen_invmod(b, dom.p)), dom.p);
      rem = smod_polynome(polynome_sub(rem, polynome_shift_mul(*divisor, s, c)), dom.p);
    } else {
      gen_simplify_pair(a, b);
      const polynome shifted = polynome_shift_mul(*divisor, s, a);
      if (gen_is_one(b)) {
        rem = polynome_sub(rem, shifted);
      } else {
        rem = polynome_sub(polynome_mul_gen(rem, b), shifted);
        if (scale) *scale = gen_mul(*scale, b);
        make_primitive(rem, scale);
      }
    }
    if (rem.coord.empty()) return rem;
  }
}

polynome spoly(const polynome& a, const polynome& b, const groebner_domain& dom) {
  if (a.coord.empty() || b.coord.empty()) raise_bad_argument_value_msg("");
  const index_m& la = a.coord.front().index;
  const index_m& lb = b.coord.front().index;
  const index_m l(index_lcm(la.exponents(), lb.exponents()));
  polynome s = polynome_sub(polynome_shift_mul(a, index_difference(l, la), b.coord.front().coeff),
                            polynome_shift_mul(b, index_difference(l, lb), a.coord.front().coeff));
  return dom.modular ? smod_polynome(s, dom.p) : s;
}

void sort_by_lead(std::vector<polynome>& v, std::size_t from) {
  std::stable_sort(v.begin() + static_cast<long>(from), v.end(), [](const polynome& a, const polynome& b) {
    if (a.coord.empty()) return false;
    if (b.coord.empty()) return true;
    return a.monomial_order(a.coord.front(), b.coord.front());
  });
}

void interreduce(std::vector<polynome>& v, const groebner_domain& dom) {
  if (v.empty()) return;
  sort_by_lead(v, 0);
  std::size_t i = 0;
  while (v.size() > 1 && i + 1 < v.size()) {
    check_user_interruption();
    const polynome red = reduce_range(v[i], v.begin() + static_cast<long>(i) + 1, v.end(), dom, nullptr);
    if (red.coord.empty()) {
      v.erase(v.begin() + static_cast<long>(i));
      continue;
    }
    if (red.coord.size() == v[i].coord.size() &&
        polynome_equal(polynome_mul_gen(red, v[i].coord.front().coeff), polynome_mul_gen(v[i], red.coord.front().coeff))) {
      ++i;
      continue;
    }
    v[i] = red;
    sort_by_lead(v, i);
    i = 0;
  }
}

void set_order(std::vector<polynome>& v, int order) {
  if (order == order_tdeg || order == order_revlex)
    for (polynome& p : v) polynome_set_order(p, order);
}

struct groebner_options {
  int order = order_plex;
  bool with_f5 = false;
};

void read_options(const vecteur& args, std::size_t from, groebner_options& options) {
  for (std::size_t i = from; i < args.size(); ++i) {
    const gen& a = args[i];
    if (gen_is_symbolic_of(a, fn_equal) && is_pair(a.symb().argument)) {
      const gen& l = a.symb().argument.vect()[0];
      const gen& r = a.symb().argument.vect()[1];
      if (l.type == _SMALLINT_ && r.type == _SMALLINT_ && l.val == option_with_f5) options.with_f5 = r.val != 0;
      continue;
    }
    // with_cocoa names an external engine that this system does not have:
    // it is accepted and changes nothing, the order asked is always used.
    if (a.type == _SMALLINT_ && a.subtype == option_subtype && a.val != option_with_cocoa) {
      if (a.val == option_with_f5)
        options.with_f5 = true;
      else
        options.order = a.val;
    }
  }
}

// The polynomial numerators of the converted elements; false when one is
// a non-zero constant (the ideal holds a unit).
bool fractions_to_polynomials(const vecteur& forms, std::vector<polynome>& out) {
  for (const gen& f : forms) {
    const gen num = f.type == _FRAC ? f.frac().num : f;
    if (num.type == _POLYNOME) {
      out.push_back(num.poly());
      continue;
    }
    if (gen_is_exactly_zero(num)) continue;
    return false;
  }
  return true;
}

// The first modular coefficient of p decides the domain.
bool find_modular_coefficient(const polynome& p, gen& modulus) {
  for (const monomial& m : p.coord)
    if (m.coeff.type == _MODULAR) {
      modulus = m.coeff.pair()[1];
      return true;
    }
  return false;
}

polynome strip_modular(const polynome& p) {
  polynome r = polynome_ctor_dim_like(p.dim, p);
  for (const monomial& m : p.coord) r.coord.emplace_back(m.coeff.type == _MODULAR ? m.coeff.pair()[0] : m.coeff, m.index);
  return r;
}

// The variable list [vars] completed by the other variables of the lists.
vecteur variable_rows(const gen& vars, const vecteur& lists) {
  vecteur rows = vecteur_of1(vars);
  for (const gen& l : lists) algvar_collect(l, rows);
  return rows;
}

vecteur convert(const gen& list, const vecteur& rows, const eval_context* ctx) {
  const gen r = sym2r_gen(list, rows, ctx);
  return r.type == _VECT ? r.vect() : vecteur_of1(r);
}

gen to_expression(const polynome& p, const vecteur& rows, const eval_context* ctx) {
  return r2e_gen(gen_from_polynome(p), rows, ctx);
}

}  // namespace

polynome groebner_reduce(const polynome& p, const std::vector<polynome>& basis, int, gen& scale,
                         const eval_context*) {
  scale = gen(1);
  return reduce_range(p, basis.begin(), basis.end(), groebner_domain(), &scale);
}

namespace {

std::vector<polynome> buchberger(const std::vector<polynome>& g, const groebner_domain& dom) {
  if (g.size() == 1) return g;
  std::vector<polynome> p = g;
  interreduce(p, dom);
  for (;;) {
    std::vector<polynome> q = p;
    bool added = false;
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = i + 1; j < p.size(); ++j) {
        check_user_interruption();
        const polynome r = reduce_range(spoly(p[i], p[j], dom), q.begin(), q.end(), dom, nullptr);
        if (!r.coord.empty()) {
          q.push_back(r);
          added = true;
        }
      }
    interreduce(q, dom);
    p = std::move(q);
    if (!added) return p;
  }
}

}  // namespace

std::vector<polynome> groebner_buchberger(const std::vector<polynome>& polys, int order, const eval_context*) {
  std::vector<polynome> v = polys;
  set_order(v, order);
  return buchberger(v, groebner_domain());
}

gen cmd_gbasis(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_gbasis, args);
  const vecteur& a = args.vect();
  if (a.size() < 2) raise_too_few_arguments("gbasis", ctx);
  if (a[0].type != _VECT || a[1].type != _VECT) raise_bad_argument_value(ctx);
  groebner_options options;
  read_options(a, 2, options);
  const vecteur rows = variable_rows(a[1], vecteur_of1(a[0]));
  std::vector<polynome> polys;
  if (!fractions_to_polynomials(convert(a[0], rows, ctx), polys)) return gen_from_vecteur(vecteur_of1(gen(1)));
  groebner_domain dom;
  if (!polys.empty() && find_modular_coefficient(polys.front(), dom.p)) {
    dom.modular = true;
    for (polynome& p : polys) p = strip_modular(p);
  }
  set_order(polys, options.order);
  const std::vector<polynome> basis = buchberger(polys, dom);
  // A constant in the basis (-1 from [x,x+1]) means the unit ideal, whose
  // reduced basis is [1].
  if (std::any_of(basis.begin(), basis.end(), polynome_is_constant)) return gen_from_vecteur(vecteur_of1(gen(1)));
  vecteur out;
  for (const polynome& p : basis) out.push_back(to_expression(p, rows, ctx));
  return gen_from_vecteur(std::move(out));
}

gen cmd_greduce(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_greduce, args);
  const vecteur& a = args.vect();
  if (a.size() < 3) raise_too_few_arguments("greduce", ctx);
  if (a[1].type != _VECT || a[2].type != _VECT) raise_bad_argument_value(ctx);
  groebner_options options;
  read_options(a, 3, options);
  const vecteur rows = variable_rows(a[2], vecteur_of2(a[0], a[1]));
  const vecteur target = convert(a[0], rows, ctx);
  if (target.size() != 1 || target.front().type != _POLYNOME) return a[0];
  polynome p = target.front().poly();
  std::vector<polynome> ideal;
  if (!fractions_to_polynomials(convert(a[1], rows, ctx), ideal)) return gen(0);
  groebner_domain dom;
  if (find_modular_coefficient(p, dom.p)) {
    dom.modular = true;
    p = strip_modular(p);
    for (polynome& q : ideal) q = strip_modular(q);
  }
  std::vector<polynome> one = {p};
  set_order(one, options.order);
  set_order(ideal, options.order);
  gen scale(1);
  const polynome rem = reduce_range(one.front(), ideal.begin(), ideal.end(), dom, dom.modular ? nullptr : &scale);
  if (dom.modular) {
    // The reduction works with monic steps modulo p: no scale to undo.
    vecteur coefficients;
    polynome r = polynome_ctor_dim_like(rem.dim, rem);
    for (const monomial& m : rem.coord) r.coord.emplace_back(gen_from_modular_pair(m.coeff, dom.p), m.index);
    return to_expression(r, rows, ctx);
  }
  // scale * p = (combination of the ideal) + rem: the remainder of p itself
  // is rem / scale.
  return to_expression(polynome_mul_gen(rem, gen_inv(scale, ctx)), rows, ctx);
}

gen cmd_in_ideal(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  const vecteur& a = args.vect();
  if (a.size() < 3) raise_too_few_arguments("in_ideal", ctx);
  if (a[1].type != _VECT || a[2].type != _VECT) raise_bad_argument_value(ctx);
  const bool single = a[0].type != _VECT;
  const vecteur tested = gen_to_vecteur(a[0]);
  groebner_options options;
  read_options(a, 3, options);
  const vecteur rows = variable_rows(a[2], vecteur_of2(a[1], gen_from_vecteur(tested)));
  std::vector<polynome> ideal;
  bool unit = !fractions_to_polynomials(convert(a[1], rows, ctx), ideal);
  // One numerator per tested element: none for 0, a constant flagged.
  struct tested_numerator {
    std::vector<polynome> poly;
    bool constant = false;
  };
  std::vector<tested_numerator> polys;
  for (const gen& f : convert(gen_from_vecteur(tested), rows, ctx)) {
    polys.emplace_back();
    polys.back().constant = !fractions_to_polynomials(vecteur_of1(f), polys.back().poly);
  }
  groebner_domain dom;
  if (!ideal.empty() && find_modular_coefficient(ideal.front(), dom.p)) {
    dom.modular = true;
    for (polynome& p : ideal) p = strip_modular(p);
    for (tested_numerator& t : polys)
      for (polynome& p : t.poly) p = strip_modular(p);
  }
  set_order(ideal, options.order);
  // A polynomial lies in the ideal exactly when its full reduction by a
  // Groebner basis of the ideal is zero; everything lies in the unit ideal
  // and a non-zero constant in no other.
  std::vector<polynome> basis;
  if (!unit) {
    basis = buchberger(ideal, dom);
    unit = std::any_of(basis.begin(), basis.end(), polynome_is_constant);
  }
  vecteur answers;
  for (tested_numerator& t : polys) {
    bool member = unit || (!t.constant && t.poly.empty());
    if (!member && !t.constant) {
      set_order(t.poly, options.order);
      member = reduce_range(t.poly.front(), basis.begin(), basis.end(), dom, nullptr).coord.empty();
    }
    answers.push_back(gen(member ? 1 : 0));
  }
  if (single && answers.size() == 1) return answers.front();
  return gen_from_vecteur(std::move(answers));
}

}  // namespace zarn
