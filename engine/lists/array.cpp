#include "lists/array.h"

#include <cstdint>
#include <vector>

#include "aliases/library_commands.h"
#include "arith/mul.h"
#include "prog/commands.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

struct array_dimension {
  std::int64_t offset;  // the key of the first index
  std::int64_t extent;
};

// The range lo..hi of one dimension. The key of index i (from 0) is i + lo
// in the own syntax and i + lo - 1 in the others, whose indices count from
// 1, so that A[lo] names the first cell in every syntax.
array_dimension read_range(const gen& range, const eval_context* ctx) {
  const gen& bounds = range.symb().argument;
  const bool well_formed = bounds.type == _VECT && bounds.vect().size() == 2 &&
                           bounds.vect()[0].type == _SMALLINT_ && bounds.vect()[1].type == _SMALLINT_ &&
                           bounds.vect()[1].val >= bounds.vect()[0].val;
  if (!well_formed) raise_invalid_dimension_msg(gen_print(range, ctx));
  const std::int64_t lo = bounds.vect()[0].val;
  const std::int64_t hi = bounds.vect()[1].val;
  return {eval_context_syntax_mode(ctx) != 0 ? lo - 1 : lo, hi - lo + 1};
}

// The value of a cell: the initial values descended along the indices; the
// integer 0 when a step finds no such element.
gen cell_value(const gen& initial, const std::vector<std::int64_t>& indices) {
  const gen* value = &initial;
  for (std::int64_t i : indices) {
    if (value->type != _VECT || static_cast<std::uint64_t>(i) >= value->vect().size()) return gen(0);
    value = &value->vect()[static_cast<std::size_t>(i)];
  }
  return *value;
}

}  // namespace

gen cmd_array(const gen& args, const eval_context* ctx) {
  const vecteur arguments = args.type == _VECT && args.subtype == VECT_SEQUENCE ? args.vect() : vecteur{args};
  std::vector<array_dimension> dimensions;
  vecteur initial;
  // The count is an exact integer: a product of extents of up to 2^32 each
  // would overflow any machine word.
  gen count(1);
  for (const gen& a : arguments) {
    if (gen_is_symbolic_of(a, fn_interval)) {
      const array_dimension d = read_range(a, ctx);
      dimensions.push_back(d);
      count = gen_mul(count, gen_from_int64(d.extent));
    } else if (a.type == _VECT) {
      initial.insert(initial.end(), a.vect().begin(), a.vect().end());
    }
  }
  if (count.type != _SMALLINT_ || count.val > array_max_cells)
    raise_invalid_dimension_msg("Array too large" + gen_print(count, ctx));

  const gen initial_values = gen_from_vecteur(std::move(initial));
  gen result = gen_new_table();
  // Without a dimension the table is no array (an array prints as
  // array(ranges, values), with at least one range): a plain table.
  if (!dimensions.empty()) result.subtype = TABLE_ARRAY;
  gen_map& table = result.table().m;
  const std::size_t d = dimensions.size();
  std::vector<std::int64_t> indices(d, 0);
  for (int j = 0; j < count.val; ++j) {
    if ((j & 0xffff) == 0) check_user_interruption();
    vecteur key(d);
    for (std::size_t k = 0; k < d; ++k) key[k] = gen_from_int64(indices[k] + dimensions[k].offset);
    table.emplace(gen_from_vecteur(std::move(key)), cell_value(initial_values, indices));
    // The next cell: the first dimension varies fastest.
    for (std::size_t k = 0; k < d; ++k) {
      if (++indices[k] < dimensions[k].extent) break;
      indices[k] = 0;
    }
  }
  return result;
}

gen array_node_make(const gen& args) { return gen_symbolic(fn_array, args); }

}  // namespace zarn
