#include "compat/calculator_if.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "arith/equal.h"
#include "compat/commands.h"
#include "prog/builders.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The block of the items first .. last-1.
gen block_of(const vecteur& items, std::size_t first, std::size_t last) {
  return bloc_make(gen_from_vecteur(vecteur_from_range(items, first, last), VECT_LIST));
}

}  // namespace

gen ti_if_structure(const vecteur& items, const eval_context*) {
  const gen then_marker = gen_from_function_ref(fn_ti_then, 1);
  const gen elseif_marker = gen_from_function_ref(fn_ti_elseif, 1);
  const gen else_marker = gen_from_function_ref(fn_ti_else, 1);
  // The test and then-part of the If and of each ElseIf in order; the
  // chain is built from its last branch outwards once the else-part is
  // known, so a long ElseIf chain takes no stack.
  std::vector<std::pair<gen, gen>> branches;
  gen else_part = symbol_undef;
  vecteur q = items;
  for (;;) {
    // An If or ElseIf with nothing after it has no test.
    if (q.empty()) raise_bad_argument_value_msg("Empty If block");
    gen test;
    if (const int p = vecteur_position(q, then_marker)) {
      test = block_of(q, 0, static_cast<std::size_t>(p - 1));
      q = vecteur_from_range(q, static_cast<std::size_t>(p), q.size());
    } else {
      test = q.front();
      q = vecteur_from_range(q, 1, q.size());
    }
    if (const int p = vecteur_position(q, elseif_marker)) {
      branches.emplace_back(test, block_of(q, 0, static_cast<std::size_t>(p - 1)));
      q = vecteur_from_range(q, static_cast<std::size_t>(p), q.size());
      continue;
    }
    if (const int p = vecteur_position(q, else_marker)) {
      else_part = block_of(q, static_cast<std::size_t>(p), q.size());
      q = vecteur_from_range(q, 0, static_cast<std::size_t>(p - 1));
    }
    branches.emplace_back(test, block_of(q, 0, q.size()));
    break;
  }
  gen result = else_part;
  for (auto branch = branches.rbegin(); branch != branches.rend(); ++branch)
    result = ifte_make(branch->first, branch->second, result);
  return result;
}

}  // namespace zarn
