#include "calculus/subst.h"

#include <utility>

#include "arith/divide.h"
#include "arith/equal.h"
#include "plot/graphic.h"
#include "poly/fraction.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The variables and their values: count entries from vars and values (a
// single pair needs no list).
struct substitution {
  const gen* vars;
  const gen* values;
  std::size_t count;
  bool apply;  // apply the operators of rebuilt nodes again
  const eval_context* ctx;
};

// Sets out and returns true when e holds something to replace; leaves out
// alone otherwise, so that unchanged parts are shared, not copied.
bool subst_into(const gen& e, const substitution& s, gen& out);

// The elements of the list e with the substitution made, as a new list of
// e's subtype in out; false (out untouched) when no element changes.
bool subst_elements(const gen& e, const substitution& s, gen& out) {
  const vecteur& v = e.vect();
  gen changed;
  for (std::size_t i = 0; i < v.size(); ++i) {
    gen replaced;
    if (!subst_into(v[i], s, replaced)) continue;
    if (changed.type != _VECT) {
      changed = gen_new_vecteur(v.size(), e.subtype);
      changed.vect().assign(v.begin(), v.end());
    }
    changed.vect()[i] = std::move(replaced);
  }
  if (changed.type != _VECT) return false;
  out = std::move(changed);
  return true;
}

bool subst_into(const gen& e, const substitution& s, gen& out) {
  check_stack_depth();
  for (std::size_t i = 0; i < s.count; ++i) {
    if (gen_equal_ctx(e, s.vars[i], s.ctx)) {
      out = s.values[i];
      return true;
    }
  }
  switch (e.type) {
    case _VECT:
      return subst_elements(e, s, out);
    case _SYMB: {
      const symbolic_node& node = e.symb();
      gen argument;
      if (!subst_into(node.argument, s, argument)) return false;
      if (gen_is_graphic_object(e)) {
        out = subst_in_graphic_object(e, vecteur(s.vars, s.vars + s.count), vecteur(s.values, s.values + s.count),
                                      s.ctx);
        return true;
      }
      out = s.apply ? function_ref_call(node.operation, argument, s.ctx) : gen_symbolic(node.operation, argument);
      return true;
    }
    case _FRAC: {
      const fraction& f = e.frac();
      gen num = f.num, den = f.den;
      const bool num_changed = subst_into(f.num, s, num);
      const bool den_changed = subst_into(f.den, s, den);
      if (!num_changed && !den_changed) return false;
      if (s.apply)
        out = gen_div(num, den);
      else
        out = gen_from_fraction(fraction(num, den));
      return true;
    }
    case _SPOL1:
      out = subst_in_series(e, vecteur(s.vars, s.vars + s.count), vecteur(s.values, s.values + s.count), s.ctx);
      return true;
    default:
      return false;
  }
}

gen subst_with(const gen& e, const gen* vars, const gen* values, std::size_t count, bool apply,
               const eval_context* ctx) {
  if (count == 0) return e;
  const substitution s{vars, values, count, apply, ctx};
  gen out;
  if (subst_into(e, s, out)) return out;
  return e;
}

}  // namespace

gen subst(const gen& e, const gen& vars, const gen& values, bool quote, const eval_context* ctx) {
  if (vars.type == _VECT) {
    if (values.type != _VECT || values.vect().size() != vars.vect().size()) raise_invalid_dimension(ctx);
    return subst_vecteur(e, vars.vect(), values.vect(), quote, ctx);
  }
  return subst_with(e, &vars, &values, 1, !quote, ctx);
}

gen subst_vecteur(const gen& e, const vecteur& vars, const vecteur& values, bool, const eval_context* ctx) {
  if (values.size() != vars.size()) raise_invalid_dimension(ctx);
  return subst_with(e, vars.data(), values.data(), vars.size(), false, ctx);
}

gen subst_in_series(const gen&, const vecteur&, const vecteur&, const eval_context*) {
  not_yet_available("substitution in a series");
}

gen subst_in_graphic_object(const gen&, const vecteur&, const vecteur&, const eval_context*) {
  not_yet_available("substitution in a graphic object");
}

}  // namespace zarn
