/*
 * Rewrites a quantity by way of its exponents of metre, kilogram, second and ampere. cmd_usimplify
 * gets them from mksa_vector, then tries three forms in turn: a single base unit, an exact derived
 * unit, and a derived unit times one base power. The first hit in derived_units() order wins, and
 * the conversion itself is left to cmd_mksa or cmd_ufactor.
 */
#include "units/unit_simplify.h"

#include "arith/add.h"
#include "arith/equal.h"
#include "prog/commands.h"
#include "session/stack_guard.h"
#include "units/unit_conversion.h"
#include "units/units.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The number of non-zero exponents of metre, kilogram, second and ampere in
// a dimension vector of five elements.
int nonzero_mksa_exponents(const vecteur& d) {
  int count = 0;
  for (std::size_t i = 1; i <= 4; ++i)
    if (!gen_is_exactly_zero(d[i])) ++count;
  return count;
}

const vecteur& derived_unit_definition(const gen& unit) { return units_table().at(unit.idnt().name.substr(1)).vect(); }

bool same_dimension_vector(const vecteur& a, const vecteur& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!gen_equal(a[i], b[i])) return false;
  return true;
}

// d - def (sign -1) or d + def (sign 1), element by element.
vecteur combine_dimensions(const vecteur& d, const vecteur& def, int sign) {
  vecteur out(d);
  for (std::size_t i = 0; i < out.size() && i < def.size(); ++i)
    out[i] = sign < 0 ? gen_sub(out[i], def[i]) : gen_add(out[i], def[i]);
  return out;
}

// The quantity x expressed with the unit 1_unit as a factor.
gen expressed_in(const gen& x, const gen& unit, const eval_context* ctx) {
  const gen one_unit = gen_symbolic2(fn_unit, gen(1), unit);
  return cmd_ufactor(gen_from_vecteur(vecteur_of2(x, one_unit), VECT_SEQUENCE), ctx);
}

}  // namespace

gen cmd_usimplify(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (x.type == _VECT) {
    vecteur out;
    out.reserve(x.vect().size());
    for (const gen& element : x.vect()) out.push_back(cmd_usimplify(element, ctx));
    return gen_from_vecteur(std::move(out), x.subtype);
  }
  if (!gen_is_symbolic_of(x, fn_unit)) return x;
  vecteur d = mksa_vector(x, ctx);
  if (d.size() >= 6) return x;
  d.resize(5, gen(0));
  if (nonzero_mksa_exponents(d) == 1) return cmd_mksa(x, ctx);
  // The definitions of derived units start with the factor 1, so d must too for an exact match;
  // the real factor is not lost because expressed_in works from x. When all four exponents are
  // zero the match is rad.
  d[0] = gen(1);
  for (const gen& unit : derived_units())
    if (same_dimension_vector(d, derived_unit_definition(unit))) return expressed_in(x, unit, ctx);
  for (const gen& unit : derived_units()) {
    const vecteur& def = derived_unit_definition(unit);
    // A momentum has exponents 1, 1, -1, 0; taking away those of N (1, 1, -2, 0) leaves only s^1,
    // so N is the factor.
    if (nonzero_mksa_exponents(combine_dimensions(d, def, -1)) == 1) return expressed_in(x, unit, ctx);
    // The sum finds a derived unit in the denominator: 1/N has -1, -1, 2, 0, and adding J (2, 1,
    // -2, 0) leaves m^1, so J^-1 is the factor.
    if (nonzero_mksa_exponents(combine_dimensions(d, def, 1)) == 1)
      return expressed_in(x, pow_make_simplified(unit, gen(-1)), ctx);
  }
  return x;
}

}  // namespace zarn
