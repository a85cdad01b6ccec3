/*
 * Reduces a unit expression to base units by walking its tree and building for each node a vector:
 * slot 0 holds the factor, the later slots the exponents of the base units. Identifiers are
 * resolved through the unit table, with one decimal prefix letter split off if needed, and the
 * recursive walk combines the vectors of inner nodes. The commands turn the final vector back into
 * a unit expression. Vectors can differ in length, so code that combines or reads them must check
 * the size before using an exponent slot.
 */
#include "units/unit_conversion.h"

#include <string>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/pow.h"
#include "arith/equal.h"
#include "arith/neg.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "units/units.h"
#include "session/archive.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

namespace {

// The power of ten that a prefix letter stands for; false when c is not a
// prefix letter. Upper-case D, H and K are deca, hecto and kilo like their
// lower-case forms; 0xB5 is the micro sign.
bool unit_prefix_exponent(unsigned char c, int& exponent) {
  // Case matters for several letters: m gives -3 but M gives 6, and d gives -1 but D gives 1. On
  // false, exponent is left unwritten.
  switch (c) {
    case 'D': exponent = 1; return true;
    case 'H': case 'h': exponent = 2; return true;
    case 'K': case 'k': exponent = 3; return true;
    case 'M': exponent = 6; return true;
    case 'G': exponent = 9; return true;
    case 'T': exponent = 12; return true;
    case 'P': exponent = 15; return true;
    case 'E': exponent = 18; return true;
    case 'Z': exponent = 21; return true;
    case 'Y': exponent = 24; return true;
    case 'd': exponent = -1; return true;
    case 'c': exponent = -2; return true;
    case 'm': exponent = -3; return true;
    case 0xB5: exponent = -6; return true;
    case 'n': exponent = -9; return true;
    case 'p': exponent = -12; return true;
    case 'f': exponent = -15; return true;
    case 'a': exponent = -18; return true;
    case 'z': exponent = -21; return true;
    case 'y': exponent = -24; return true;
    default: return false;
  }
}

// 10^exponent exactly: an integer, or the fraction 1/10^-exponent.
gen exact_power_of_ten(int exponent) {
  // The power is taken of the absolute value and inverted afterwards: -3 goes through 1000 to
  // 1/1000, so no rounded double enters the factor.
  const gen p = gen_pow(gen(10), gen(exponent < 0 ? -exponent : exponent), nullptr);
  return exponent < 0 ? gen_inv(p, nullptr) : p;
}

// The identifier the scanner reads for name, leaving the scanner's flag of
// the last name read as it was.
gen scanner_identifier(const std::string& name, const eval_context* ctx) {
  const int saved_flag = eval_context_lexer_last_was_identifier(ctx);
  gen value = gen_from_name(name, ctx);
  eval_context_lexer_last_was_identifier(ctx) = saved_flag;
  return value;
}

// The two sides of a node whose argument is a pair; false otherwise.
bool node_pair(const gen& g, gen& first, gen& second) {
  const gen& arg = g.symb().argument;
  if (!is_pair(arg)) return false;
  first = arg.vect()[0];
  second = arg.vect()[1];
  return true;
}

}  // namespace

gen pow_make_simplified(const gen& base, const gen& exponent) {
  // Folding these two cases lets a vector whose exponents are all 0 leave the unit product in
  // cmd_mksa at the integer 1.
  if (gen_is_exactly_zero(exponent)) return gen(1);
  if (gen_is_one(exponent)) return base;
  return symb_pow(base, exponent);
}

vecteur mksa_lookup_unit(const gen& unit, const eval_context* ctx) {
  if (unit.type != _IDNT) return vecteur_of1(unit);
  const std::string& name = unit.idnt().name;
  // An empty name leaves here too, since name[0] is then the null character.
  if (name.size() == 1 || name[0] != '_') return vecteur_of1(unit);
  const auto& table = units_table();
  std::string rest = name.substr(1);
  gen prefix_factor(1);
  auto found = table.find(rest);
  int exponent = 0;
  bool prefixed = false;
  // The full name is tried first, so a table unit that merely begins with a prefix letter is not
  // split. The size test keeps at least one character after the prefix.
  if (found == table.end() && rest.size() > 1 && unit_prefix_exponent(static_cast<unsigned char>(rest[0]), exponent)) {
    rest.erase(0, 1);
    prefix_factor = exact_power_of_ten(exponent);
    prefixed = true;
    found = table.find(rest);
  }
  if (found == table.end()) {
    if (!prefixed) return vecteur_of1(unit);
    return vecteur_of1(gen_mul(prefix_factor, scanner_identifier("_" + rest, ctx)));
  }
  const vecteur& definition = found->second.vect();
  if (definition.size() <= 3) return vecteur_of1(unit);
  // The table is shared by all lookups, so the prefix is applied to a copy. It scales the factor
  // alone, as kilo changes no dimension.
  vecteur v = definition;
  v[0] = gen_mul(v[0], prefix_factor);
  return v;
}

vecteur mksa_vector(const gen& x, const eval_context* ctx) {
  check_stack_depth();
  if (x.type == _IDNT) return mksa_lookup_unit(x, ctx);
  if (x.type != _SYMB) return vecteur_of1(x);
  const symbolic_node& node = x.symb();
  gen first, second;
  if (node.operation == fn_unit && node_pair(x, first, second)) {
    // Only the unit side is walked; the value multiplies the factor as it stands.
    vecteur v = mksa_vector(second, ctx);
    v[0] = gen_mul_ctx(v[0], first, ctx);
    return v;
  }
  if (node.operation == fn_inv) {
    vecteur v = mksa_vector(node.argument, ctx);
    v[0] = gen_inv(v[0], ctx);
    for (std::size_t i = 1; i < v.size(); ++i) v[i] = gen_neg(v[i]);
    return v;
  }
  if (node.operation == fn_pow) {
    if (!node_pair(x, first, second)) raise_bad_argument_value(ctx);
    vecteur v = mksa_vector(first, ctx);
    v[0] = gen_pow(v[0], second, ctx);
    // Squaring [1000, 1] gives the factor 1000^2 and the exponent 2. The loop starts at 1 to leave
    // the factor out.
    for (std::size_t i = 1; i < v.size(); ++i) v[i] = gen_mul_ctx(v[i], second, ctx);
    return v;
  }
  if (node.operation == fn_times) {
    if (node.argument.type != _VECT) return mksa_vector(node.argument, ctx);
    vecteur total = vecteur_of1(gen(1));
    for (const gen& factor : node.argument.vect()) {
      const vecteur w = mksa_vector(factor, ctx);
      total[0] = gen_mul_ctx(total[0], w[0], ctx);
      // Shared slots are added and the longer tail is kept, as a missing exponent is 0: [1000, 1]
      // times [1, 0, 1] gives [1000, 1, 1].
      const std::size_t common = std::min(total.size(), w.size());
      for (std::size_t i = 1; i < common; ++i) total[i] = gen_add(total[i], w[i]);
      for (std::size_t i = common; i < w.size(); ++i) total.push_back(w[i]);
    }
    return total;
  }
  return vecteur_of1(x);
}

gen cmd_mksa(const gen& x, const eval_context* ctx) {
  const vecteur w = mksa_vector(x, ctx);
  // Kilogram first, then metre: base_unit numbers the dimensions m, kg, s...
  static const int order[] = {2, 1, 3, 4, 5, 6, 7, 8};
  gen units(1);
  for (int dimension : order)
    if (static_cast<std::size_t>(dimension) < w.size())
      units = gen_mul_ctx(units, pow_make_simplified(base_unit(dimension), w[dimension]), ctx);
  if (units.type == _SMALLINT_ && units.val == 1) return w[0];
  return gen_symbolic2(fn_unit, w[0], units);
}

gen cmd_ufactor(const gen& args, const eval_context* ctx) {
  if (!is_sequence(args) || args.vect().size() != 2) raise_bad_argument_value(ctx);
  const gen& quantity = args.vect()[0];
  const gen& unit = args.vect()[1];
  // Dividing first cancels the common dimensions: for 3600 s in a unit of 60 s the quotient
  // reduces to 60, which then multiplies the unit. If the dimensions differ, the remaining base
  // units stay in the result.
  return gen_mul_ctx(unit, cmd_mksa(gen_div_ctx(quantity, unit, ctx), ctx), ctx);
}

}  // namespace zarn
