// Command objects of equation solving.
#include "solve/commands.h"
#include "platform/startup_code.h"

#include <deque>

#include "solve/fsolve.h"
#include "solve/groebner.h"
#include "solve/kernel_inverse.h"
#include "solve/linsolve.h"
#include "solve/solve.h"
#include "values/function.h"

namespace zarn {

function_ref fn_solve;
function_ref fn_fsolve;
function_ref fn_linsolve;
function_ref fn_gbasis;
function_ref fn_greduce;

namespace {

// The token code of an ordinary function name.
constexpr int function_name_token = 1;

}  // namespace

ZARN_STARTUP_CODE void register_solve_commands() {
  struct row {
    eval_handler handler;
    const char* name;
    int quoted;
    function_ref* target;
  };
  static const row rows[] = {{cmd_reset_solve_counter, "reset_solve_counter", 0, nullptr},
                             {cmd_solve, "solve", 1, &fn_solve},
                             {cmd_fsolve, "fsolve", 1, &fn_fsolve},
                             {cmd_linsolve, "linsolve", 1, &fn_linsolve},
                             {cmd_linsolve, "resoudre_systeme_lineaire", 1, nullptr},
                             {cmd_newton, "newton", 0, nullptr},
                             {cmd_gbasis, "gbasis", 0, &fn_gbasis},
                             {cmd_greduce, "greduce", 0, &fn_greduce},
                             {cmd_in_ideal, "in_ideal", 0, nullptr}};
  // The objects are built once and live for the whole run; a deque keeps
  // each in place.
  static std::deque<unary_function_eval> objects;
  if (objects.empty())
    for (const row& r : rows) objects.emplace_back(r.handler, r.name);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const function_ref f = function_ref_register(&objects[i], rows[i].quoted, function_name_token);
    if (rows[i].target) *rows[i].target = f;
  }
}

}  // namespace zarn
