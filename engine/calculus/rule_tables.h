// The rule tables of the rewriting commands: operator lists paired by
// position with rule lists, run by rewrite_by_operator_table. They are
// built once at start-up by rule_tables_startup, after the command objects
// of the elementary functions, and live for the whole run.
#pragma once

#include <vector>

#include "calculus/rewrite.h"
#include "values/function_ref.h"

namespace zarn {

struct rule_table {
  std::vector<function_ref> operators;
  std::vector<node_converter> rules;
  bool quote = false;
};

// Trigonometric forms.
extern rule_table tan2sincos_table, tan2sincos2_table, tan2cossin2_table, halftan_table, halftan_hyp2exp_table,
    trig2exp_table, sincos_tan_table, sincos_exp_table, trigtan_table, trigsin_table, trigcos_table;
// Exponentials, powers and logarithms.
extern rule_table exp2pow_table, powexpand_table, atrig2ln_table;
// Hyperbolic and inverse trigonometric forms, factorials.
extern rule_table hyp2exp_table, atan2acos_table, atan2asin_table, acos2atan_table, acos2asin_table,
    asin2atan_table, asin2acos_table, factorial_to_gamma_table, gamma_to_factorial_table;

// Every table above, for the checks of start-up.
std::vector<const rule_table*> all_rule_tables();

// e rewritten by the table.
gen rewrite_with_table(const gen& e, const rule_table& table, const eval_context* ctx);

// Builds the tables (called by the elementary functions' initialiser).
void rule_tables_startup();

}  // namespace zarn
