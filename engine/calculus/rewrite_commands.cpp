// The command table of the rewriting file: multisubst, the rewriting
// commands between trigonometric, exponential, hyperbolic and logarithmic
// forms, simplify, and the French names of several commands.
#include "calculus/commands.h"

#include "calculus/diff_commands.h"
#include "calculus/subst.h"
#include "elementary/subst_commands.h"
#include "integration/commands.h"
#include "normal/commands.h"
#include "prog/command_table.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_multisubst;

namespace {

// Stand-ins: each handler comes with the rewriting code that specifies it
// and then replaces its stand-in here. Two names that share a handler
// share its stand-in.
gen cmd_halftan(const gen&, const eval_context*) { not_yet_available("halftan"); }
gen cmd_hyp2exp(const gen&, const eval_context*) { not_yet_available("hyp2exp"); }
gen cmd_sincos(const gen&, const eval_context*) { not_yet_available("sincos"); }
gen cmd_trig2exp(const gen&, const eval_context*) { not_yet_available("trig2exp"); }
gen cmd_halftan_hyp2exp(const gen&, const eval_context*) { not_yet_available("halftan_hyp2exp"); }
gen cmd_asin2acos(const gen&, const eval_context*) { not_yet_available("asin2acos"); }
gen cmd_asin2atan(const gen&, const eval_context*) { not_yet_available("asin2atan"); }
gen cmd_acos2asin(const gen&, const eval_context*) { not_yet_available("acos2asin"); }
gen cmd_acos2atan(const gen&, const eval_context*) { not_yet_available("acos2atan"); }
gen cmd_atan2asin(const gen&, const eval_context*) { not_yet_available("atan2asin"); }
gen cmd_atan2acos(const gen&, const eval_context*) { not_yet_available("atan2acos"); }
gen cmd_atrig2ln(const gen&, const eval_context*) { not_yet_available("atrig2ln"); }
gen cmd_pow2exp(const gen&, const eval_context*) { not_yet_available("pow2exp"); }
gen cmd_tsimplify(const gen&, const eval_context*) { not_yet_available("tsimplify"); }
gen cmd_trigcos(const gen&, const eval_context*) { not_yet_available("trigcos"); }
gen cmd_trigsin(const gen&, const eval_context*) { not_yet_available("trigsin"); }
gen cmd_trigtan(const gen&, const eval_context*) { not_yet_available("trigtan"); }
gen cmd_tan2sincos(const gen&, const eval_context*) { not_yet_available("tan2sincos"); }
gen cmd_sin2costan(const gen&, const eval_context*) { not_yet_available("sin2costan"); }
gen cmd_cos2sintan(const gen&, const eval_context*) { not_yet_available("cos2sintan"); }
gen cmd_tan2sincos2(const gen&, const eval_context*) { not_yet_available("tan2sincos2"); }
gen cmd_tan2cossin2(const gen&, const eval_context*) { not_yet_available("tan2cossin2"); }
gen cmd_tcollect(const gen&, const eval_context*) { not_yet_available("tcollect"); }
gen cmd_lncollect(const gen&, const eval_context*) { not_yet_available("lncollect"); }
gen cmd_powexpand(const gen&, const eval_context*) { not_yet_available("powexpand"); }
gen cmd_exp2pow(const gen&, const eval_context*) { not_yet_available("exp2pow"); }
gen cmd_factor_xn(const gen&, const eval_context*) { not_yet_available("factor_xn"); }
gen cmd_solve(const gen&, const eval_context*) { not_yet_available("solve"); }
gen cmd_limit(const gen&, const eval_context*) { not_yet_available("limit"); }
gen cmd_mult_conjugate(const gen&, const eval_context*) { not_yet_available("mult_conjugate"); }
gen cmd_mult_c_conjugate(const gen&, const eval_context*) { not_yet_available("mult_c_conjugate"); }
gen cmd_combine(const gen&, const eval_context*) { not_yet_available("combine"); }

// Names of commands whose objects other files build: they call that
// object, so they follow it when its handler is built.
gen call_simplifier(const gen& x, const eval_context* ctx) { return function_ref_call(fn_simplifier, x, ctx); }
gen call_expand(const gen& x, const eval_context* ctx) { return function_ref_call(fn_expand, x, ctx); }
gen call_integrate(const gen& x, const eval_context* ctx) { return function_ref_call(fn_integrate, x, ctx); }

// The token code of an ordinary function name.
constexpr int function_name_token = 1;

}  // namespace

void register_rewrite_commands() {
  const int t = function_name_token;
  struct row {
    eval_handler handler;
    const char* name;
    int quoted;
  };
  // The objects are built once, in the order of the table, and live for
  // the whole run.
  static const row rows[] = {{cmd_multisubst, "multisubst", 0},
                             {cmd_halftan, "halftan", 0},
                             {cmd_hyp2exp, "hyp2exp", 0},
                             {cmd_sincos, "sincos", 0},
                             {cmd_trig2exp, "trig2exp", 0},
                             {cmd_halftan_hyp2exp, "halftan_hyp2exp", 0},
                             {cmd_asin2acos, "asin2acos", 0},
                             {cmd_asin2atan, "asin2atan", 0},
                             {cmd_acos2asin, "acos2asin", 0},
                             {cmd_acos2atan, "acos2atan", 0},
                             {cmd_atan2asin, "atan2asin", 0},
                             {cmd_atan2acos, "atan2acos", 0},
                             {cmd_atrig2ln, "atrig2ln", 0},
                             {cmd_pow2exp, "pow2exp", 0},
                             {cmd_tsimplify, "tsimplify", 0},
                             {call_simplifier, "simplify", 0},
                             {cmd_trigcos, "trigcos", 0},
                             {cmd_trigsin, "trigsin", 0},
                             {cmd_trigtan, "trigtan", 0},
                             {cmd_tan2sincos, "tan2sincos", 0},
                             {cmd_sin2costan, "sin2costan", 0},
                             {cmd_cos2sintan, "cos2sintan", 0},
                             {cmd_tan2sincos2, "tan2sincos2", 0},
                             {cmd_tan2cossin2, "tan2cossin2", 0},
                             {cmd_tcollect, "tcollect", 0},
                             {cmd_tcollect, "rassembler_trigo", 0},
                             {cmd_lncollect, "lncollect", 0},
                             {cmd_powexpand, "powexpand", 0},
                             {cmd_exp2pow, "exp2pow", 0},
                             {cmd_factor_xn, "factor_xn", 0},
                             {call_expand, "developper", 0},
                             {cmd_factor, "factoriser", 0},
                             {cmd_factor_xn, "factoriser_xn", 0},
                             {cmd_solve, "resoudre", 1},
                             {cmd_subst, "substituer", 0},
                             {cmd_diff, "deriver", 0},
                             {call_integrate, "integrer", 0},
                             {cmd_limit, "limite", 0},
                             {cmd_mult_conjugate, "mult_conjugate", 0},
                             {cmd_mult_c_conjugate, "mult_c_conjugate", 1},
                             {cmd_mult_conjugate, "multiplier_conjugue", 0},
                             {cmd_mult_c_conjugate, "multiplier_conjugue_complexe", 0},
                             {cmd_combine, "combine", 0}};
  static_assert(sizeof(rows) / sizeof(rows[0]) == 43, "the rewriting file registers 43 names");
  // The command objects live as long as the process: the list of them is
  // never destroyed, so that they stay reachable (the registry refers to
  // them until the very end) and no leak checker takes them for lost.
  static const std::vector<const unary_function_eval*>* const objects = [] {
    auto* built = new std::vector<const unary_function_eval*>;
    for (const row& r : rows) built->push_back(new unary_function_eval(r.handler, r.name));
    return built;
  }();
  for (std::size_t i = 0; i < objects->size(); ++i) {
    const function_ref f = function_ref_register((*objects)[i], rows[i].quoted, t);
    if (i == 0) fn_multisubst = f;
  }
}

}  // namespace zarn
