#include "calculator/calculator_if.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "arith/equal.h"
#include "calculator/commands.h"
#include "prog/program_builders.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The block of the items first .. last-1.
gen block_of(const vecteur& items, std::size_t first, std::size_t last) {
  return bloc_make(gen_from_vecteur(vecteur_from_range(items, first, last), VECT_LIST));
}

// The index of the first item from first on equal to marker, or the end.
std::size_t find_marker(const vecteur& items, std::size_t first, const gen& marker) {
  while (first < items.size() && !gen_equal(items[first], marker)) ++first;
  return first;
}

}  // namespace

gen ti_if_structure(const vecteur& items, const eval_context*) {
  const gen then_marker = gen_from_function_ref(fn_ti_then, 1);
  const gen elseif_marker = gen_from_function_ref(fn_ti_elseif, 1);
  const gen else_marker = gen_from_function_ref(fn_ti_else, 1);
  // The test and then-part of the If and of each ElseIf in order; the
  // chain is built from its last branch outwards once the else-part is
  // known, so a long ElseIf chain takes no stack. The rest of the block
  // is the items from start on (never copied: a chain of n branches costs
  // the length of the block, not n times it).
  std::vector<std::pair<gen, gen>> branches;
  gen else_part = symbol_undef;
  const std::size_t end = items.size();
  std::size_t start = 0;
  for (;;) {
    // An If or ElseIf with nothing after it has no test.
    if (start == end) raise_bad_argument_value_msg("Empty If block");
    gen test;
    const std::size_t then_at = find_marker(items, start, then_marker);
    if (then_at < end) {
      test = block_of(items, start, then_at);
      start = then_at + 1;
    } else {
      test = items[start];
      ++start;
    }
    const std::size_t elseif_at = find_marker(items, start, elseif_marker);
    if (elseif_at < end) {
      branches.emplace_back(test, block_of(items, start, elseif_at));
      start = elseif_at + 1;
      continue;
    }
    std::size_t then_end = end;
    const std::size_t else_at = find_marker(items, start, else_marker);
    if (else_at < end) {
      else_part = block_of(items, else_at + 1, end);
      then_end = else_at;
    }
    branches.emplace_back(test, block_of(items, start, then_end));
    break;
  }
  gen result = else_part;
  for (auto branch = branches.rbegin(); branch != branches.rend(); ++branch)
    result = ifte_make(branch->first, branch->second, result);
  return result;
}

}  // namespace zarn
