// The command table of the rewriting file: multisubst, the rewriting
// commands between trigonometric, exponential, hyperbolic and logarithmic
// forms, simplify, and the French names of several commands.
#include "calculus/commands.h"
#include "platform/startup_code.h"

#include "calculus/diff_commands.h"
#include "calculus/exp_rewrite.h"
#include "calculus/hyp_rewrite.h"
#include "calculus/limit.h"
#include "calculus/linearise.h"
#include "calculus/simplify.h"
#include "calculus/subst.h"
#include "calculus/trig_rewrite.h"
#include "elementary/subst_commands.h"
#include "integration/commands.h"
#include "normal/commands.h"
#include "prog/commands.h"
#include "solve/solve.h"
#include "values/errors.h"
#include "values/function.h"

#include <deque>

namespace zarn {

function_ref fn_multisubst, fn_tcollect;

namespace {

// Names of commands whose objects other files build: they call that
// object, so they follow it when its handler is built.
gen call_expand(const gen& x, const eval_context* ctx) { return function_ref_call(fn_expand, x, ctx); }
gen call_integrate(const gen& x, const eval_context* ctx) { return function_ref_call(fn_integrate, x, ctx); }

// The token code of an ordinary function name.
constexpr int function_name_token = 1;

}  // namespace

ZARN_STARTUP_CODE void register_rewrite_commands() {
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
                             {cmd_simplify, "simplify", 0},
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
  // A deque keeps each object in place as it grows; the objects live as long
  // as the other command objects, which are statics too.
  static std::deque<unary_function_eval> objects;
  if (objects.empty())
    for (const row& r : rows) objects.emplace_back(r.handler, r.name);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const function_ref f = function_ref_register(&objects[i], rows[i].quoted, t);
    if (i == 0) fn_multisubst = f;
    if (objects[i].name == "tcollect") fn_tcollect = f;
  }
}

}  // namespace zarn
