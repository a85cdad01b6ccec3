#include "lists/sequence_builders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "arith/add.h"
#include "arith/compare.h"
#include "arith/divide.h"
#include "arith/equal.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/neg.h"
#include "arith/parts.h"
#include "arith/vector_ops.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "prog/binding.h"
#include "prog/commands.h"
#include "prog/markers.h"
#include "prog/program_builders.h"
#include "prog/protected_eval.h"
#include "prog/settings_commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

[[noreturn]] void raise_null_step() { raise_bad_argument_value_msg("Invalid null step"); }

// k + step. A step that leaves k where it is (zero, or too small to change
// a double) would repeat the same term for ever.
gen next_term(const gen& k, const gen& step) {
  const gen next = gen_add(k, step);
  const bool unchanged = (next.type == _DOUBLE_ && k.type == _DOUBLE_) ? next.dbl == k.dbl : gen_equal(next, k);
  if (unchanged) raise_null_step();
  return next;
}

// e with var replaced by value, then evaluated.
gen term_at(const gen& e, const gen& var, const gen& value, int level, const eval_context* ctx) {
  return gen_eval(subst(e, var, value, true, ctx), level, ctx);
}

bool is_number(const gen& g) {
  return g.type == _SMALLINT_ || g.type == _DOUBLE_ || g.type == _BIGINT || g.type == _FRAC;
}

// e is built from numbers and the identifier var by +, *, -, inv and ^
// alone: its value depends on nothing but the value of var (no other
// variable, no command that reads the running program, its frame or the
// debugger, no assignment, no quoting, no nested program).
bool is_arithmetic_of(const gen& e, const gen& var) {
  check_stack_depth();
  if (is_number(e)) return true;
  if (e.type == _IDNT) return gen_equal(e, var);
  if (e.type != _SYMB || e.subtype == SYMB_SPREADSHEET_CELL) return false;
  const function_ref& op = e.symb().operation;
  if (op.quoted) return false;
  if (op.object != fn_plus.object && op.object != fn_times.object && op.object != fn_minus.object &&
      op.object != fn_inv.object && op.object != fn_pow.object)
    return false;
  const gen& a = e.symb().argument;
  if (a.type != _VECT) return is_arithmetic_of(a, var);
  if (a.subtype != VECT_LIST && a.subtype != VECT_SEQUENCE) return false;
  for (const gen& x : a.vect())
    if (!is_arithmetic_of(x, var)) return false;
  return true;
}

// One identifier bound (as bind binds it) for the time of the object, its
// value then replaced in place: a run of evaluations with successive values
// of one variable makes one binding instead of one per value.
class single_binding {
 public:
  single_binding(const gen* var, const gen& declared, const gen& value, const eval_context* ctx) : var_(var), ctx_(ctx) {
    level_ = bind(&value, 1, var, 1, declared, ctx_);
    if (ctx_) slot_ = &const_cast<eval_context*>(ctx_)->symbols[var->idnt().name];
  }
  single_binding(const single_binding&) = delete;
  single_binding& operator=(const single_binding&) = delete;
  ~single_binding() { leave(level_, var_, 1, ctx_); }
  void set(const gen& value) {
    if (slot_) {
      *slot_ = value;
    } else {
      var_->idnt().local_values.back() = value;
    }
  }
  const eval_context* context() const { return ctx_; }

 private:
  const gen* var_;
  const eval_context* ctx_;
  gen* slot_ = nullptr;
  int level_ = 0;
};

// The calls f(k) of makelist. When f is a program of one plain parameter
// whose body is arithmetic of that parameter (is_arithmetic_of), a call
// reads nothing of its frame (call stack, breakpoints, instruction counts,
// debugger record), so the parameter is bound once for the whole run and
// the body evaluated for each argument directly. What a run of calls leaves
// behind is left the same: the parameter as the most recent bound
// variables, and the debugger's input back to the running program's
// record. Any other function, or a debugger in use, goes through gen_apply.
class repeated_call {
 public:
  // numbers: the run steps and compares numbers alone (the binding must not
  // be seen by anything evaluated between the calls).
  repeated_call(const gen& f, bool numbers, const eval_context* ctx) : f_(f), ctx_(ctx) {
    if (!numbers || !gen_is_symbolic_of(f_, fn_program) || f_.symb().argument.type != _VECT) return;
    const vecteur& parts = f_.symb().argument.vect();
    if (parts.size() != 3) return;
    const gen& declared = parts[0];
    const gen* param = declared.type == _VECT ? declared.vect().data() : &declared;
    if (declared.type == _VECT && declared.vect().size() != 1) return;
    if (param->type != _IDNT) return;
    const debug_state& d = *eval_context_debug_state(ctx_);
    if (d.debug_mode || d.sst_mode || d.sst_in_mode ||
        d.saved_breakpoint_lists.size() > static_cast<std::size_t>(max_recursion_level))
      return;
    const gen& body = parts[2];
    if (!is_arithmetic_of(body, *param)) return;
    param_ = param;
    declared_ = &declared;
    body_ = &body;
  }

  gen operator()(const gen& argument) {
    if (!body_ || !is_number(argument)) {
      // Through the call as usual, with nothing of the run bound.
      binding_.reset();
      return gen_apply(f_, argument, ctx_);
    }
    check_stack_depth();
    if (!binding_) {
      debug_state& d = *eval_context_debug_state(ctx_);
      if (!gen_is_same_object(d.debug_input, d.debug_info)) d.debug_input = d.debug_info;
      binding_.emplace(param_, *declared_, argument, ctx_);
    } else {
      binding_->set(argument);
    }
    const eval_context* c = binding_->context();
    gen res = gen_eval(*body_, program_body_eval_level(c), c);
    gen returned;
    if ((res.type == _SYMB || (res.type == _VECT && res.subtype == VECT_SEQUENCE && res.vect().size() == 1)) &&
        unwrap_return(res, returned))
      gen_swap(res, returned);
    return res;
  }

 private:
  const gen f_;  // held: the run reads its parts
  const eval_context* ctx_;
  const gen* param_ = nullptr;
  const gen* declared_ = nullptr;
  const gen* body_ = nullptr;
  std::optional<single_binding> binding_;
};

// The terms of $: e with var replaced by each value, then evaluated. When
// e is arithmetic of var (is_arithmetic_of) and the value a number, this
// is e evaluated with var bound to the value, which a run of terms binds
// once (the debugger's record of bound variables left as it was).
class dollar_terms {
 public:
  // numbers: as for repeated_call.
  dollar_terms(const gen& e, const gen& var, bool numbers, int level, const eval_context* ctx)
      : e_(e), var_(var), level_(level), ctx_(ctx) {
    direct_ = numbers && var_.type == _IDNT && eval_context_local_values_lookup(ctx_) && is_arithmetic_of(e_, var_);
  }
  dollar_terms(const dollar_terms&) = delete;
  dollar_terms& operator=(const dollar_terms&) = delete;
  ~dollar_terms() { release(); }

  gen operator()(const gen& value) {
    if (!direct_ || !is_number(value)) {
      // Substituted as usual, with nothing of the run bound.
      release();
      return term_at(e_, var_, value, level_, ctx_);
    }
    if (!binding_) {
      saved_bound_variables_ = eval_context_debug_state(ctx_)->bound_variables;
      binding_.emplace(&var_, gen(0), value, ctx_);
    } else {
      binding_->set(value);
    }
    return gen_eval(e_, level_, binding_->context());
  }

 private:
  void release() {
    if (!binding_) return;
    binding_.reset();
    eval_context_debug_state(ctx_)->bound_variables = saved_bound_variables_;
  }

  const gen e_;
  const gen var_;
  const int level_;
  const eval_context* ctx_;
  bool direct_ = false;
  gen saved_bound_variables_;
  std::optional<single_binding> binding_;
};

bool is_range_node(const gen& g) { return gen_is_symbolic_of(g, fn_interval) && is_pair(g.symb().argument); }

// Room for the terms from lo to hi by steps of |step| when all three are
// immediate integers (none otherwise, and at most a few million: the list
// grows as usual beyond), so that a long list is not copied as it grows.
void reserve_terms(vecteur& out, const gen& lo, const gen& hi, const gen& step) {
  if (lo.type != _SMALLINT_ || hi.type != _SMALLINT_ || step.type != _SMALLINT_ || step.val == 0) return;
  constexpr std::int64_t reserved_terms_max = std::int64_t{1} << 22;
  const std::int64_t span = std::llabs(std::int64_t{hi.val} - lo.val);
  const std::int64_t terms = span / std::llabs(std::int64_t{step.val}) + 1;
  out.reserve(static_cast<std::size_t>(std::min(terms, reserved_terms_max)));
}

// The number of terms from lo to hi by steps of |step|, estimated in
// doubles: |hi - lo| / |step| rounded down, plus 1; infinite when an end is
// infinite; NaN (unknown) when the ends or the step have no numeric value.
// A list builder checks it before building (check_list_size).
double estimated_terms(const gen& lo, const gen& hi, const gen& step, const eval_context* ctx) {
  const gen span = gen_abs(gen_div(gen_sub(hi, lo), step), ctx);
  if (gen_is_inf(span)) return HUGE_VAL;
  const gen value = gen_evalf_then_double(span, 1, ctx);
  if (value.type != _DOUBLE_) return std::nan("");
  return std::floor(value.dbl) + 1;
}

}  // namespace

gen cmd_dollar(const gen& args, const eval_context* ctx) {
  const int level = eval_context_eval_level(ctx);
  vecteur p;
  if (args.type == _VECT) {
    p = args.vect();
  } else {
    // A bare range: enumerate it through a variable of its own.
    const gen t = gen_from_identifier(identifier_from_string(" _t"));
    p = vecteur_of2(t, gen_make_equation(t, args));
  }
  if (p.size() < 2) return dollar_make(args);
  imaginary_unit_as_variable(p, 1);
  const gen e = p[0];

  const gen count = gen_eval(p[1], level, ctx);
  if (count.type == _SMALLINT_ && count.val >= 0) {
    vecteur out;
    for (int i = 0; i < count.val; ++i) out.push_back(gen_eval(e, level, ctx));
    return gen_from_vecteur(std::move(out), VECT_SEQUENCE);
  }

  gen var(0), range(0), step(1);
  if (gen_is_symbolic_of(p[1], fn_equal) || gen_is_symbolic_of(p[1], fn_same)) {
    const gen& sides = p[1].symb().argument;
    if (!is_pair(sides) || sides.vect()[0].type != _IDNT) raise_bad_argument_value(ctx);
    var = sides.vect()[0];
    range = gen_eval(sides.vect()[1], level, ctx);
    if (p.size() >= 3) step = p[2];
  } else if (p.size() >= 3) {
    var = p[1];
    range = gen_eval(p[2], level, ctx);
    if (p.size() >= 4) step = p[3];
  }

  if (range.type == _VECT) {
    vecteur out;
    out.reserve(range.vect().size());
    dollar_terms term(e, var, true, level, ctx);
    for (const gen& v : range.vect()) out.push_back(term(v));
    return gen_from_vecteur(std::move(out), VECT_SEQUENCE);
  }
  if (!is_range_node(range)) return dollar_make(args);

  const gen lo = range.symb().argument.vect()[0];
  const gen hi = range.symb().argument.vect()[1];
  // The direction comes from the bounds; lo = hi counts as descending.
  const bool descending = gen_is_greater_equal_checked(lo, hi, ctx);
  gen s = gen_symbolic(fn_abs, step);
  if (descending) s = gen_symbolic(fn_minus, s);
  s = gen_eval(s, level, ctx);
  if (gen_is_zero(s)) raise_null_step();
  // A step that cannot move the running value is refused as such, before
  // the count of the terms it would take.
  if (!gen_equal(lo, hi)) next_term(lo, s);
  check_list_size(estimated_terms(lo, hi, s, ctx), ctx);
  vecteur out;
  reserve_terms(out, lo, hi, s);
  dollar_terms term(e, var, is_number(lo) && is_number(hi) && is_number(s), level, ctx);
  if (lo.type == _SMALLINT_ && hi.type == _SMALLINT_ && s.type == _SMALLINT_ && lo.subtype == 0 &&
      hi.subtype == 0 && s.subtype == 0) {
    // Immediate bounds and step: the same running values, compared and
    // stepped on machine words (every value passing the bound test lies
    // between the bounds, an immediate).
    const std::int64_t last = hi.val, step = s.val;
    for (std::int64_t k = lo.val; descending ? k >= last : k <= last; k += step) {
      out.push_back(term(gen(static_cast<int>(k))));
      if (k == last) break;
    }
    return gen_from_vecteur(std::move(out), VECT_SEQUENCE);
  }
  for (gen k = lo;; k = next_term(k, s)) {
    if (descending ? gen_is_greater_checked(hi, k, ctx) : gen_is_greater_checked(k, hi, ctx)) break;
    out.push_back(term(k));
    if (gen_equal(k, hi)) break;
  }
  return gen_from_vecteur(std::move(out), VECT_SEQUENCE);
}

gen cmd_makelist(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& v = args.vect();
  const gen& f = v[0];
  gen lo, hi, step(1);
  if (is_range_node(v[1])) {
    lo = v[1].symb().argument.vect()[0];
    hi = v[1].symb().argument.vect()[1];
    if (v.size() >= 3) step = v[2];
  } else {
    if (v.size() < 3) raise_bad_argument_value(ctx);
    lo = v[1];
    hi = v[2];
    if (v.size() >= 4) step = v[3];
  }
  if (gen_is_zero(step)) raise_null_step();
  // The loop steps after every term, the last one too: a step that cannot
  // move the running value is refused as such, before the count.
  next_term(lo, step);
  check_list_size(estimated_terms(lo, hi, step, ctx), ctx);
  vecteur out;
  reserve_terms(out, lo, hi, step);
  repeated_call call(f, is_number(lo) && is_number(hi) && is_number(step), ctx);
  // An undecidable comparison counts as false and ends the list.
  if (gen_is_greater_equal(hi, lo, ctx)) {
    const gen s = gen_abs(step, ctx);
    for (gen k = lo; gen_is_greater_equal(hi, k, ctx); k = next_term(k, s)) out.push_back(call(k));
  } else {
    const gen s = gen_neg(gen_abs(step, ctx));
    for (gen k = lo; gen_is_greater_equal(k, hi, ctx); k = next_term(k, s)) out.push_back(call(k));
  }
  return gen_from_vecteur(std::move(out));
}

namespace {

// The indices of one dimension of makemat: start, start + direction, ...
struct index_run {
  int start = 0;
  int direction = 1;
  std::int64_t length = 0;
};

}  // namespace

gen cmd_makemat(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || (args.vect().size() != 2 && args.vect().size() != 3)) return makemat_make(args);
  const vecteur& v = args.vect();
  const bool with_f = v.size() == 3;
  const gen f = with_f ? v[0] : gen(0);
  const gen dims[2] = {v[with_f ? 1 : 0], v[with_f ? 2 : 1]};
  index_run runs[2];
  bool counted[2] = {false, false};
  // A count n gives the indices 0 .. n-1: none for 0. (Read as the range
  // 0 .. n-1 it would run downwards and give two rows for 0.)
  for (int d = 0; d < 2; ++d) {
    if (dims[d].type != _SMALLINT_) continue;
    if (dims[d].val < 0) raise_bad_argument_value(ctx);
    runs[d] = index_run{0, 1, dims[d].val};
    counted[d] = true;
  }
  for (int d = 0; d < 2; ++d)
    if (!counted[d] && !gen_is_symbolic_of(dims[d], fn_interval)) raise_bad_argument_value_msg("makemat");
  for (int d = 0; d < 2; ++d)
    if (!counted[d] && !is_pair(dims[d].symb().argument)) raise_bad_argument_value_msg("interval");
  for (int d = 0; d < 2; ++d) {
    if (counted[d]) continue;
    const gen& a = dims[d].symb().argument.vect()[0];
    const gen& b = dims[d].symb().argument.vect()[1];
    if (a.type != _SMALLINT_ || b.type != _SMALLINT_) raise_bad_argument_value_msg("Boundaries not integer");
    runs[d] = index_run{a.val, a.val > b.val ? -1 : 1,
                        std::llabs(static_cast<long long>(b.val) - static_cast<long long>(a.val)) + 1};
  }
  for (const index_run& run : runs) check_list_size(static_cast<double>(run.length), ctx);
  const bool program = gen_is_symbolic_of(f, fn_program);
  vecteur rows;
  for (std::int64_t r = 0; r < runs[0].length; ++r) {
    const int i = static_cast<int>(runs[0].start + r * runs[0].direction);
    vecteur row;
    for (std::int64_t c = 0; c < runs[1].length; ++c) {
      const int j = static_cast<int>(runs[1].start + c * runs[1].direction);
      row.push_back(program ? gen_apply(f, gen_from_vecteur(vecteur_of2(gen(i), gen(j)), VECT_SEQUENCE), ctx) : f);
    }
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

namespace {

// n rows of m entries cut from the flat list values, padded with zeros.
vecteur rows_from_flat(const vecteur& values, std::size_t n, std::size_t m) {
  vecteur rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    vecteur row(m, gen(0));
    for (std::size_t j = 0; j < m && i * m + j < values.size(); ++j) row[j] = values[i * m + j];
    rows.push_back(gen_from_vecteur(vecteur_deep_copy(row)));
  }
  return rows;
}

// The first n rows of the matrix rows, each cut or padded with zeros to m
// entries, then zero rows up to n.
vecteur rows_from_matrix(const vecteur& source, std::size_t n, std::size_t m) {
  vecteur rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    vecteur row(m, gen(0));
    if (i < source.size()) {
      const vecteur& given = source[i].vect();
      for (std::size_t j = 0; j < m && j < given.size(); ++j) row[j] = given[j];
    }
    rows.push_back(gen_from_vecteur(vecteur_deep_copy(row)));
  }
  return rows;
}

// The values of the column lists from index 2 on, each list of n k values
// read as n rows of k: its k columns one after the other.
vecteur column_values(const vecteur& v, std::size_t n, const eval_context* ctx) {
  vecteur values;
  for (std::size_t l = 2; l < v.size(); ++l) {
    if (v[l].type != _VECT) raise_bad_argument_type(ctx);
    const vecteur& list = v[l].vect();
    if (n == 0 || list.size() % n != 0) raise_invalid_dimension(ctx);
    const std::size_t k = list.size() / n;
    for (std::size_t i = 0; i < k; ++i)
      for (std::size_t p = i; p < list.size(); p += k) values.push_back(list[p]);
  }
  return values;
}

}  // namespace

gen cmd_matrix(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_type(ctx);
  if (vecteur_is_matrix(args.vect())) return gen_from_vecteur(args.vect(), VECT_MATRIX);
  vecteur v = args.vect();
  if (v.size() < 2) raise_bad_argument_type(ctx);
  if (v.size() == 2) v.push_back(gen(0));
  if (v[0].type != _SMALLINT_ || v[1].type != _SMALLINT_) raise_bad_argument_value(ctx);
  // A negative size would ask for a negative number of rows or entries.
  if (v[0].val < 0 || v[1].val < 0) raise_bad_argument_value(ctx);
  std::size_t n = static_cast<std::size_t>(v[0].val);
  std::size_t m = static_cast<std::size_t>(v[1].val);

  const bool columns = v.size() > 3;
  if (columns) {
    // The values of the columns, one column after the other: cut into m
    // rows of n, then transposed.
    const gen values = gen_from_vecteur(column_values(v, n, ctx));
    v.resize(3);
    v[2] = values;
    std::swap(n, m);
  }
  const gen& filler = v[2];
  // The rows share one list at first; any change to the matrix copies
  // them, so the whole size has to fit.
  check_matrix_size(static_cast<double>(n), static_cast<double>(m));
  vecteur rows;
  if (filler.type == _VECT) {
    rows = vecteur_is_matrix(filler.vect()) ? rows_from_matrix(filler.vect(), n, m) : rows_from_flat(filler.vect(), n, m);
    if (columns) rows = matrix_transpose(rows);
  } else if (gen_is_symbolic_of(filler, fn_program)) {
    for (std::size_t i = 1; i <= n; ++i) {
      vecteur row;
      for (std::size_t j = 1; j <= m; ++j)
        row.push_back(gen_apply(
            filler, gen_from_vecteur(vecteur_of2(gen(static_cast<int>(i)), gen(static_cast<int>(j))), VECT_SEQUENCE),
            ctx));
      rows.push_back(gen_from_vecteur(std::move(row)));
    }
  } else {
    rows = vecteur(n, gen_from_vecteur(vecteur(m, filler)));
  }
  return gen_from_vecteur(std::move(rows), VECT_MATRIX);
}

namespace {

void append_rows(const gen& side, vecteur& rows) {
  if (gen_is_matrix(side)) {
    rows.insert(rows.end(), side.vect().begin(), side.vect().end());
  } else if (side.type == _VECT) {
    rows.push_back(gen_from_vecteur(side.vect()));
  } else {
    rows.push_back(gen_from_vecteur(vecteur_of1(side)));
  }
}

}  // namespace

gen cmd_semicolon(const gen& args) {
  if (!is_pair(args)) return gen_symbolic(fn_semicolon, args);
  vecteur rows;
  append_rows(args.vect()[0], rows);
  append_rows(args.vect()[1], rows);
  return gen_from_vecteur(std::move(rows));
}

}  // namespace zarn
