// Indexing of values, the maximum norm and the small operator wrappers.
#include "arith/index.h"

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/pow.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/payloads.h"

namespace zarn {

namespace {

// The unevaluated indexing node at[g, index] over a plain list.
gen at_node(const gen& g, const gen& index) { return gen_symbolic2(fn_at, g, index); }

// The index as the user counts it: users count from 1 in the syntax modes
// other than 0. Computed in 64 bits so that the largest index cannot wrap.
std::int64_t user_index(int i, const eval_context* ctx) {
  return eval_context_syntax_mode(ctx) != 0 ? static_cast<std::int64_t>(i) + 1 : i;
}

[[noreturn]] void raise_index_outside_range(int i, std::size_t size, const eval_context* ctx) {
  const int mode = eval_context_syntax_mode(ctx);
  raise_invalid_dimension_msg("Index outside range : " + std::to_string(user_index(i, ctx)) + ", vector size is " +
                              std::to_string(size) + ", syntax compatibility mode " + syntax_mode_name(mode) +
                              "\n");
}

// Index i of a symbolic node: 0 is the operator as a function value, the
// arguments count from 1.
gen index_symbolic(const gen& g, int i, const eval_context* ctx) {
  const symbolic_node& node = g.symb();
  if (i == 0) return gen_from_function_ref(node.operation, 1);
  const gen& argument = node.argument;
  if (argument.type == _VECT) {
    const vecteur& args = argument.vect();
    // Compared as unsigned: a negative index is too large.
    if (static_cast<unsigned>(i) > args.size()) raise_invalid_dimension(ctx);
    return args[static_cast<std::size_t>(i) - 1];
  }
  if (i == 1) return argument;
  raise_invalid_dimension(ctx);
}

// root[n]: the composition of root with the program x -> makesuite(n, x),
// that is the function x -> root(n, x).
gen root_of_order(const gen& n, const eval_context* ctx) {
  const gen x = gen_from_identifier(identifier_from_string(" x"));
  const gen body = gen_symbolic2(fn_makesuite, n, x);
  const gen program = program_make(x, gen(0), body, const_cast<eval_context*>(ctx));
  return compose_make(gen_from_vecteur(vecteur_of2(gen_from_function_ref(fn_root, 1), program), VECT_LIST));
}

bool is_function(const gen& g, const function_ref& f) { return g.type == _FUNCTION && g.func() == f; }

// A range index m..l: the interval node over two machine integers.
bool range_bounds(const gen& index, int& first, int& last) {
  if (!gen_is_symbolic_of(index, fn_interval)) return false;
  const gen& arg = index.symb().argument;
  if (arg.type != _VECT || arg.vect().size() != 2) return false;
  const gen& a = arg.vect()[0];
  const gen& b = arg.vect()[1];
  if (a.type != _SMALLINT_ || b.type != _SMALLINT_) return false;
  first = a.val;
  last = b.val;
  return true;
}

// Positions first..last of a container of the given size, clamped to it;
// false when nothing remains.
bool clamp_range(int first, int last, std::size_t size, std::size_t& from, std::size_t& to) {
  if (size == 0 || last < 0) return false;
  const std::int64_t lo = first < 0 ? 0 : first;
  const std::int64_t hi = static_cast<std::int64_t>(last) >= static_cast<std::int64_t>(size)
                              ? static_cast<std::int64_t>(size) - 1
                              : last;
  if (lo > hi) return false;
  from = static_cast<std::size_t>(lo);
  to = static_cast<std::size_t>(hi);
  return true;
}

gen index_by_range(const gen& g, const gen& index, int first, int last, const eval_context*) {
  if (last < first) return gen_from_vecteur(vecteur(), g.subtype);
  std::size_t from = 0, to = 0;
  if (g.type == _STRING) {
    const std::string& s = g.str();
    // Clamped like a list, so that nothing outside the text is read.
    if (!clamp_range(first, last, s.size(), from, to)) return gen_from_string(std::string());
    return gen_from_string(s.substr(from, to - from + 1));
  }
  if (g.type == _VECT) {
    const vecteur& v = g.vect();
    if (!clamp_range(first, last, v.size(), from, to)) return gen_from_vecteur(vecteur(), g.subtype);
    return gen_from_vecteur(vecteur(v.begin() + static_cast<std::ptrdiff_t>(from),
                                    v.begin() + static_cast<std::ptrdiff_t>(to) + 1),
                            g.subtype);
  }
  return at_node(g, index);
}

// A list of indices, applied level by level.
gen index_by_list(const gen& g, const vecteur& indices, const eval_context* ctx) {
  gen r = g;
  for (std::size_t p = 0; p < indices.size(); ++p) {
    const gen& k = indices[p];
    if (k.type == _VECT) {
      vecteur out;
      out.reserve(k.vect().size());
      for (const gen& e : k.vect()) out.push_back(gen_index_gen_ctx(r, e, ctx));
      return gen_from_vecteur(std::move(out), k.subtype);
    }
    int first = 0, last = 0;
    if (p + 1 < indices.size() && r.type == _VECT && range_bounds(k, first, last)) {
      if (last < first) std::swap(first, last);
      const gen rest = gen_from_vecteur(vecteur(indices.begin() + static_cast<std::ptrdiff_t>(p) + 1, indices.end()),
                                        VECT_SEQUENCE);
      const vecteur& rows = r.vect();
      vecteur out;
      std::size_t from = 0, to = 0;
      if (clamp_range(first, last, rows.size(), from, to))
        for (std::size_t row = from; row <= to; ++row) out.push_back(gen_index_gen_ctx(rows[row], rest, ctx));
      return gen_from_vecteur(std::move(out), r.subtype);
    }
    r = gen_index_gen_ctx(r, k, ctx);
  }
  return r;
}

// A double used as an index counts when it fits in a machine integer;
// truncated toward zero.
bool double_index(double d, int& i) {
  if (!(d > -2147483649.0 && d < 2147483648.0)) return false;
  i = static_cast<int>(d);
  return true;
}

// The absolute value of a real number, directly; any other value through
// gen_abs.
gen abs_value(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _SMALLINT_:
      return g.val < 0 ? gen_from_int64(-static_cast<std::int64_t>(g.val)) : g;
    case _DOUBLE_:
      return gen(std::fabs(g.dbl));
    case _BIGINT:
      return mpz_sgn(gen_mpz(g)) < 0 ? gen_neg(g) : g;
    default:
      return gen_abs(g, ctx);
  }
}

}  // namespace

gen gen_index_int_ctx(const gen& g, int i, const eval_context* ctx) {
  if (g.type == _SYMB) return index_symbolic(g, i, ctx);
  if (g.type == _IDNT) return at_node(g, gen(i));
  if (is_function(g, fn_ln)) {
    const gen base = gen_from_int64(user_index(i, ctx));
    return gen_div(gen_from_function_ref(fn_ln, 1), gen_symbolic(fn_ln, base));
  }
  if (is_function(g, fn_root)) return root_of_order(gen_from_int64(user_index(i, ctx)), ctx);
  if (g.type != _VECT) raise_bad_argument_type_msg("Gen [int]");
  const vecteur& v = g.vect();
  // Compared as unsigned: negative indices are out of range too.
  if (static_cast<unsigned>(i) >= v.size()) raise_index_outside_range(i, v.size(), ctx);
  return v[static_cast<std::size_t>(i)];
}

gen gen_index_int(const gen& g, int i) { return gen_index_int_ctx(g, i, nullptr); }

gen gen_index_gen_ctx(const gen& g, const gen& index, const eval_context* ctx) {
  int i = 0;
  if (index.type == _DOUBLE_ || index.type == _LONGFLOAT) {
    const gen approx = index.type == _DOUBLE_ ? index : gen_longfloat_to_double(index);
    if (approx.type == _DOUBLE_ && approx.dbl == std::trunc(approx.dbl) && double_index(approx.dbl, i))
      return gen_index_int_ctx(g, i, ctx);
  }
  if (g.type == _STRING && index.type == _SMALLINT_ && index.val >= 0 &&
      static_cast<std::size_t>(index.val) < g.str().size())
    return gen_from_string(std::string(1, g.str()[static_cast<std::size_t>(index.val)]));
  if (g.type == _IDNT) return gen_symbolic(fn_at, gen_from_vecteur(vecteur_of2(g, index), VECT_SEQUENCE));
  if (g.type == _USERTYPE) return g.user().index(index);
  if (g.type == _TABLE) {
    const gen_map& table = g.table().m;
    const auto found = table.find(index);
    if (found != table.end()) return found->second;
  }
  if (gen_is_symbolic_of(g, fn_at)) {
    const gen& arg = g.symb().argument;
    if (arg.type == _VECT && arg.vect().size() == 2) {
      const gen& pending = arg.vect()[1];
      vecteur indices;
      if (pending.type == _VECT && pending.subtype == VECT_SEQUENCE)
        indices = pending.vect();
      else
        indices.push_back(pending);
      indices.push_back(index);
      return at_node(arg.vect()[0], gen_from_vecteur(std::move(indices), VECT_SEQUENCE));
    }
  }
  if (index.type == _DOUBLE_) {
    // Not an integer: truncated toward zero.
    if (double_index(index.dbl, i)) return gen_index_int_ctx(g, i, ctx);
    return at_node(g, index);
  }
  int first = 0, last = 0;
  if (range_bounds(index, first, last)) return index_by_range(g, index, first, last, ctx);
  if (index.type == _VECT) return index_by_list(g, index.vect(), ctx);
  if (index.type == _SMALLINT_) return gen_index_int_ctx(g, index.val, ctx);
  return at_node(g, index);
}

gen gen_index_gen(const gen& g, const gen& index) { return gen_index_gen_ctx(g, index, nullptr); }

gen Linfnorm(const gen& g, const eval_context* ctx) {
  switch (g.type) {
    case _SMALLINT_:
    case _DOUBLE_:
    case _BIGINT:
      return abs_value(g, ctx);
    case _COMPLEX:
      return gen_add(abs_value(g.pair()[0], ctx), abs_value(g.pair()[1], ctx));
    case _IDNT:
    case _SYMB:
      return gen_symbolic(fn_abs, g);
    case _VECT:
      return vecteur_max_abs(g.vect(), ctx);
    case _USERTYPE:
      return g.user().abs(ctx);
    default:
      raise_bad_argument_type_msg("Linfnorm");
  }
}

gen vecteur_max_abs(const vecteur& v, const eval_context* ctx) {
  gen result(0);
  for (const gen& e : v) result = gen_max(result, abs_value(e, ctx), ctx);
  return result;
}

gen gen_square(const gen& g) { return gen_mul(g, g); }

gen gen_pow_callback(const gen& a, const gen& b, const eval_context* ctx) { return gen_pow(a, b, ctx); }

vecteur vecteur_negate_first(const vecteur& v) {
  vecteur result(v);
  if (!result.empty()) result.front() = gen_neg(result.front());
  return result;
}

}  // namespace zarn
