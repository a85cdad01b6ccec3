// Session settings commands and the session setup list.
#include "prog/settings_commands.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <ostream>

#include "arith/compare.h"
#include "arith/evalf.h"
#include "elementary/elementary_builders.h"
#include "platform/crt_rand.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function_ref.h"
#include "values/numbers.h"
#include "values/print.h"

namespace zarn {

int threads_allowed_flag = 0;
int mpzclass_allowed_flag = 1;
int threads = 1;
int max_recursion_level = 50;

namespace {

// The largest digit count whose binary precision still fits an int.
constexpr int max_decimal_digits = 600000000;

// The argument of a setting command as an integer request: a double is
// truncated toward zero. A double beyond the immediate integers stays a
// double, so that it reads the setting instead of overflowing the
// conversion.
gen truncated_request(const gen& x) {
  if (x.type != _DOUBLE_) return x;
  const double t = std::trunc(x.dbl);
  if (!(t >= -2147483647.0 && t <= 2147483647.0)) return x;
  return gen(static_cast<int>(t));
}

// |n| for an immediate integer (which never holds INT_MIN after
// truncated_request, but a caller may pass one).
int magnitude(int n) { return n < 0 ? (n == -2147483647 - 1 ? 2147483647 : -n) : n; }

// The integer-setting rule shared by the boolean switches: an integer sets
// the switch to (n != 0), signals the new settings and is returned;
// anything else reads the switch as 0 or 1.
gen boolean_switch(const gen& x, bool& setting, const eval_context* ctx) {
  const gen a = truncated_request(x);
  if (a.type != _SMALLINT_) return gen(setting ? 1 : 0);
  setting = a.val != 0;
  signal_settings_change(ctx);
  return a;
}

// The double-setting rule of epsilon and proba_epsilon.
gen double_setting(const gen& x, double& setting, const eval_context* ctx) {
  const gen d = gen_evalf_double(x, 0, ctx);
  if (d.type != _DOUBLE_) return gen(setting);
  setting = std::fabs(d.dbl);
  signal_settings_change(ctx);
  return d;
}

// The numeric value of an item of a setup list, long floats as doubles.
gen numeric_item(const gen& g, const eval_context* ctx) {
  if (g.type == _SMALLINT_ || g.type == _DOUBLE_) return g;
  return gen_evalf_double(g, 1, ctx);
}

// A double as an int, truncated toward zero and kept within the immediate
// integers.
int truncated_int(double d) {
  if (std::isnan(d)) return 0;
  const double t = std::trunc(d);
  if (t >= 2147483647.0) return 2147483647;
  if (t <= -2147483647.0) return -2147483647;
  return static_cast<int>(t);
}

// The integer of a numeric item (an integer as it is, a double truncated);
// false when the item has no numeric value.
bool item_int(const gen& g, int& out, const eval_context* ctx) {
  const gen n = numeric_item(g, ctx);
  if (n.type == _SMALLINT_) {
    out = n.val;
    return true;
  }
  if (n.type == _DOUBLE_) {
    out = truncated_int(n.dbl);
    return true;
  }
  return false;
}

// Flag A (approx_mode): a double counts by its truncation, so 0.5 is false.
// Flag B (the other switches): a double counts as itself, so 0.5 is true.
void apply_flag(const gen& g, bool& setting, bool truncate_double, const eval_context* ctx) {
  const gen n = numeric_item(g, ctx);
  if (n.type == _SMALLINT_)
    setting = n.val != 0;
  else if (n.type == _DOUBLE_)
    setting = truncate_double ? std::trunc(n.dbl) != 0.0 : n.dbl != 0.0;
}

void apply_epsilons(const gen& g, const eval_context* ctx) {
  const gen n = numeric_item(g, ctx);
  if (n.type == _DOUBLE_) {
    eval_context_set_epsilon(std::fabs(n.dbl), ctx);
    return;
  }
  if (n.type != _VECT || n.vect().size() != 2) return;
  const gen e = numeric_item(n.vect()[0], ctx), p = numeric_item(n.vect()[1], ctx);
  if (e.type != _DOUBLE_ || p.type != _DOUBLE_) return;
  eval_context_set_epsilon(std::fabs(e.dbl), ctx);
  eval_context_proba_epsilon(ctx) = std::fabs(p.dbl);
}

void apply_process_wide(const gen& g, const eval_context* ctx) {
  if (g.type != _VECT || g.vect().size() < 4) return;
  const vecteur& v = g.vect();
  int t[4] = {0, 0, 0, 0};
  bool known[4];
  for (int k = 0; k < 4; ++k) known[k] = item_int(v[static_cast<std::size_t>(k)], t[k], ctx);
  if (known[0]) threads = t[0] < 1 ? 1 : t[0];
  if (known[1]) max_recursion_level = t[1] > 0 ? t[1] : 1;
  if (known[2]) debug_infolevel = t[2] < 0 ? 0 : t[2];
  if (known[3]) default_eval_level = t[3] < 1 ? 1 : t[3];
}

void log_setup_list(const vecteur& items, const eval_context* ctx) {
  std::ostream& log = eval_context_log_stream(ctx);
  if (log.fail() || debug_infolevel == 0) return;
  log << "Cas_setup Vector [";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) log << ',';
    log << gen_print(items[i], ctx);
  }
  log << ']' << '\n' << '\r';
}

}  // namespace

gen cmd_integer_format(const gen& x, const eval_context* ctx) {
  require_not_secure_mode();
  const gen a = truncated_request(x);
  if (a.type != _SMALLINT_) return gen(eval_context_integer_format(ctx));
  eval_context_set_integer_format(a.val, ctx);
  return a;
}

gen cmd_scientific_format(const gen& x, const eval_context* ctx) {
  require_not_secure_mode();
  const gen a = truncated_request(x);
  if (a.type != _SMALLINT_) return gen(eval_context_scientific_format(ctx));
  eval_context_set_scientific_format(a.val, ctx);
  return a;
}

gen cmd_ntl_on(const gen& x, const eval_context* ctx) {
  const gen a = truncated_request(x);
  if (a.type != _SMALLINT_) return gen(eval_context_ntl_on(ctx) ? 1 : 0);
  eval_context_set_ntl_on(a.val != 0, ctx);
  return a;
}

gen cmd_maple_mode(const gen& x, const eval_context* ctx) {
  const gen a = truncated_request(x);
  if (a.type != _SMALLINT_) return gen(eval_context_syntax_mode(ctx));
  eval_context_set_syntax_mode(a.val, ctx);
  return gen_from_string("Warning: some commands like subs might change arguments order");
}

gen cmd_srand(const gen& x, const eval_context* ctx) {
  if (x.type == _SMALLINT_) {
    crt_srand(static_cast<unsigned>(x.val));
    eval_context_set_random_seed(x.val, ctx);
    return x;
  }
  const int now = static_cast<int>(std::time(nullptr));
  eval_context_set_random_seed(now, ctx);
  crt_srand(static_cast<unsigned>(now));
  return gen(now);
}

gen cmd_threads_allowed(const gen& x, const eval_context*) {
  threads_allowed_flag = gen_is_zero(x) ? 0 : 1;
  return gen(threads_allowed_flag);
}

gen cmd_mpzclass_allowed(const gen& x, const eval_context*) {
  mpzclass_allowed_flag = gen_is_zero(x) ? 0 : 1;
  return gen(mpzclass_allowed_flag);
}

gen cmd_Row(const gen&, const eval_context* ctx) { return gen(eval_context_spreadsheet_eval_row(ctx)); }

gen cmd_Col(const gen&, const eval_context* ctx) { return gen(eval_context_spreadsheet_eval_column(ctx)); }

gen cmd_interactive(const gen&, const eval_context*) { return gen(0); }

gen cmd_inputform(const gen&, const eval_context* ctx) {
  const std::string text = "inputform may be used in a window environment only";
  eval_context_log_stream(ctx) << text << '\n';
  return gen_from_string(text);
}

gen cmd_nodisp(const gen&) { return gen_from_string("Done"); }

gen cmd_threads(const gen& x, const eval_context* ctx) {
  const gen a = truncated_request(x);
  if (a.type != _SMALLINT_) return gen(threads);
  const int n = magnitude(a.val);
  threads = n < 1 ? 1 : n;
  signal_settings_change(ctx);
  return a;
}

gen cmd_approx_mode(const gen& x, const eval_context* ctx) {
  return boolean_switch(x, eval_context_approx_mode(ctx), ctx);
}

gen cmd_complex_variables(const gen& x, const eval_context* ctx) {
  return boolean_switch(x, eval_context_complex_variables(ctx), ctx);
}

gen cmd_angle_radian(const gen& x, const eval_context* ctx) {
  return boolean_switch(x, eval_context_angle_radian(ctx), ctx);
}

gen cmd_complex_mode(const gen& x, const eval_context* ctx) {
  return boolean_switch(x, eval_context_complex_mode(ctx), ctx);
}

gen cmd_all_trig_solutions(const gen& x, const eval_context* ctx) {
  return boolean_switch(x, eval_context_all_trig_solutions(ctx), ctx);
}

gen cmd_epsilon(const gen& x, const eval_context* ctx) { return double_setting(x, eval_context_epsilon(ctx), ctx); }

gen cmd_proba_epsilon(const gen& x, const eval_context* ctx) {
  return double_setting(x, eval_context_proba_epsilon(ctx), ctx);
}

vecteur eval_context_settings_vecteur(const eval_context* ctx) {
  vecteur v;
  v.reserve(11);
  v.push_back(gen(eval_context_approx_mode(ctx) ? 1 : 0));
  v.push_back(gen(eval_context_complex_variables(ctx) ? 1 : 0));
  v.push_back(gen(eval_context_complex_mode(ctx) ? 1 : 0));
  v.push_back(gen(eval_context_angle_radian(ctx) ? 1 : 0));
  v.push_back(gen(eval_context_scientific_format(ctx) + 16 * eval_context_integer_format(ctx)));
  v.push_back(gen_from_vecteur(vecteur_of2(gen(eval_context_epsilon(ctx)), gen(eval_context_proba_epsilon(ctx)))));
  v.push_back(gen(eval_context_decimal_digits(ctx)));
  v.push_back(gen_from_vecteur(
      vecteur{gen(threads), gen(max_recursion_level), gen(debug_infolevel), gen(default_eval_level)}));
  v.push_back(gen(eval_context_increasing_power(ctx) ? 1 : 0));
  v.push_back(gen(eval_context_factor_with_sqrt(ctx) ? 1 : 0));
  v.push_back(gen(eval_context_all_trig_solutions(ctx) ? 1 : 0));
  return v;
}

void cas_setup_apply(const vecteur& list, const eval_context* ctx) {
  const vecteur items(list);  // the list may be the value of a setting changed below
  if (items.size() < 7) raise_bad_argument_value(ctx);
  log_setup_list(items, ctx);
  apply_flag(items[0], eval_context_approx_mode(ctx), true, ctx);
  apply_flag(items[1], eval_context_complex_variables(ctx), false, ctx);
  apply_flag(items[2], eval_context_complex_mode(ctx), false, ctx);
  apply_flag(items[3], eval_context_angle_radian(ctx), false, ctx);
  int formats = 0;
  if (item_int(items[4], formats, ctx)) {
    eval_context_set_scientific_format(formats % 16, ctx);
    eval_context_set_integer_format(formats / 16, ctx);
  }
  apply_epsilons(items[5], ctx);
  int digits = 0;
  if (item_int(items[6], digits, ctx)) set_decimal_digits(digits, ctx);
  if (items.size() > 7) apply_process_wide(items[7], ctx);
  if (items.size() > 8) apply_flag(items[8], eval_context_increasing_power(ctx), false, ctx);
  if (items.size() > 9) apply_flag(items[9], eval_context_factor_with_sqrt(ctx), false, ctx);
  if (items.size() > 10) apply_flag(items[10], eval_context_all_trig_solutions(ctx), false, ctx);
}

gen cmd_cas_setup(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) raise_bad_argument_value(ctx);
  cas_setup_apply(args.vect(), ctx);
  if (!no_gui_flag) function_ref_call(fn_signal, symb_quote(gen_symbolic(fn_cas_setup, args)), ctx);
  return args;
}

gen cmd_Digits(const gen& x, const eval_context* ctx) {
  const gen a = truncated_request(x);
  if (a.type != _SMALLINT_) return gen(eval_context_decimal_digits(ctx));
  set_decimal_digits(a.val, ctx);
  return cmd_cas_setup(gen_from_vecteur(eval_context_settings_vecteur(ctx)), ctx);
}

void signal_settings_change(const eval_context* ctx) {
  if (no_gui_flag) return;
  const gen list = gen_from_vecteur(eval_context_settings_vecteur(ctx));
  function_ref_call(fn_signal, symb_quote(gen_symbolic(fn_cas_setup, list)), ctx);
}

int set_decimal_digits(int n, const eval_context* ctx) {
  int digits = magnitude(n);
  if (digits < 1) digits = 1;
  if (digits > max_decimal_digits) raise_bad_argument_value(ctx);
  return eval_context_set_decimal_digits(digits, ctx);
}

bool setting_prints_as_assignment(const gen& x, const std::string& name, const eval_context* ctx) {
  // The reader takes name := number for the setting commands it knows as
  // such (integer_format is read as an ordinary name), and a number only:
  // not a sign, a fraction or a name.
  if (name == "integer_format") return false;
  switch (x.type) {
    case _SMALLINT_: return x.val >= 0;
    case _BIGINT: return gen_is_positive(x, ctx);
    case _DOUBLE_: return std::isfinite(x.dbl) && !std::signbit(x.dbl);
    default: return false;
  }
}

std::string print_setting(const gen& x, const std::string& name, const eval_context* ctx) {
  if (x.type == _VECT && x.vect().empty()) return name;
  // Other values print as the call, which reads back as the same node
  // (threads := -3 and integer_format := 16 did not).
  if (!setting_prints_as_assignment(x, name, ctx)) return name + "(" + gen_print(x, ctx) + ")";
  return name + " := " + gen_print(x, ctx);
}

namespace {

// Whether g holds a spreadsheet formula =x anywhere.
bool holds_formula(const gen& g) {
  if (g.type == _SYMB) return g.subtype == SYMB_SPREADSHEET_FORMULA || holds_formula(g.symb().argument);
  if (g.type != _VECT) return false;
  for (const gen& e : g.vect())
    if (holds_formula(e)) return true;
  return false;
}

}  // namespace

std::string print_nodisp(const gen& x, const std::string& name, const eval_context* ctx) {
  const int mode = eval_context_syntax_mode(ctx) & 7;
  if ((mode != 1 && mode != 2) || !printing_whole_instruction()) return name + "(" + gen_print(x, ctx) + ")";
  std::string text = gen_print(x, ctx);
  // Until a formula =x is read to its end, the scanner reads a colon as the
  // operator (=a:b): after a formula the hidden command ends with ":;",
  // which always ends it (b:==nop(c):c3 read back as b:==(nop(c):c3)).
  const char* const end = holds_formula(x) ? ":;" : ":";
  const std::size_t last = text.find_last_not_of(' ');
  if (last != std::string::npos && text[last] == ';')
    text.replace(last, 1, end);
  else
    text += end;
  return text;
}

}  // namespace zarn
