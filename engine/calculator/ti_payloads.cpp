#include "calculator/ti_payloads.h"

#include <gmp.h>

#include <cctype>
#include <cmath>

#include "arith/fraction.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/name_table.h"
#include "input/parse.h"
#include "input/tokens.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

constexpr unsigned char line_marker_a = 0xE7;
constexpr unsigned char line_marker_b = 0xE8;

// The calculator's system variables, numbered from 1. Numbers 3 and 8 are
// both Sx, 5 and 9 both Sy.
const char* const system_variables[] = {
    "xmean",    "ymean",    "Sx",       "Sx2",      "Sy",      "Sy2",      "Sxy",      "Sx",      "Sy",
    "sx",       "sy",       "nStat",    "minX",     "minY",    "q1",       "medStat",  "q3",      "maxX",
    "maxY",     "corr",     "R2",       "mdex1",    "medx2",   "medx3",    "medy1",    "medy2",   "medy3",
    "xc",       "yc",       "zc",       "tc",       "rc",      "qc",       "nc",       "xfact",   "yfact",
    "zfact",    "xmin",     "xmax",     "xscl",     "ymin",    "ymax",     "yscl",     "Dx",      "Dy",
    "xres",     "xgrid",    "ygrid",    "zmin",     "zmax",    "zscl",     "eyeq",     "eyeF",    "qmin",
    "qmax",     "qstep",    "tmin",     "tmax",     "tstep",   "nmin",     "nmax",     "plotStrt", "plotStep",
    "zxmin",    "zxmax",    "zxscl",    "zymin",    "zymax",   "zyscl",    "zxres",    "zqmin",   "zqmax",
    "zqstep",   "ztmin",    "ztmax",    "ztsep",    "zxgrid",  "zygrid",   "zzmin",    "zzmax",   "zzscl",
    "zeyeq",    "zeyeF",    "znmin",    "znmax",    "zpltstep", "zpltstrt", "seed1",   "seed2",   "ok",
    "errornum", "sysMath",  "sysData",  "regEq",    "regCoef", "tblInput", "tblStart", "Dtbl",    "fldpic",
    "eyeY",     "tplot",    "diftol",   "zeyeY",    "t0",      "dtime",    "ncurves",  "fldres",  "Estep",
    "zt0de",    "ztmaxde",  "ztstepde", "ztplotde", "ncontout"};
constexpr int system_variable_count = sizeof system_variables / sizeof system_variables[0];
static_assert(system_variable_count == 113, "the calculator has 113 system variables");

// The bytes down to the next 0 byte, in forward order (the 0 byte is not
// consumed): refused when the variable ends before a 0 byte.
std::int64_t length_to_zero(const ti_cursor& c) {
  std::int64_t k = 0;
  while (c.peek(k) != 0) ++k;
  return k;
}

// Letters, digits and underscores only.
bool is_word(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// A value the parse of a name field gives that names a variable.
bool is_assignable_identifier(const gen& g) { return g.type == _IDNT && !is_predefined_symbol(g); }

}  // namespace

void ti_cursor::raise_truncated() { raise_bad_argument_value_msg("Truncated TI data"); }

ti_nesting::ti_nesting(ti_cursor& c) : cursor_(c) {
  if (cursor_.depth >= ti_nesting_limit) raise_bad_argument_value_msg("TI data nested too deep");
  ++cursor_.depth;
}

bool ti_skip_line_markers(ti_cursor& c) {
  bool skipped = false;
  while (!c.exhausted() && (c.peek() == line_marker_a || c.peek() == line_marker_b)) {
    c.step();
    if (!c.exhausted() && c.peek() == 0) c.step();
    skipped = true;
  }
  return skipped;
}

gen ti_read_integer(ti_cursor& c, const eval_context*) {
  const unsigned n = c.peek();
  // The length byte and the n value bytes below it, least significant
  // lowest.
  const unsigned char* lowest = c.lowest_of(static_cast<std::int64_t>(n) + 1);
  c.step(static_cast<std::int64_t>(n) + 1);
  if (n == 0) return gen(0);
  mpz_t z;
  mpz_init(z);
  mpz_import(z, n, -1, 1, 0, 0, lowest);
  const gen value = gen_from_mpz_narrowed(z);
  mpz_clear(z);
  return value;
}

gen ti_read_fraction(ti_cursor& c, const eval_context* ctx) {
  c.step();
  const gen numerator = ti_read_integer(c, ctx);
  const gen denominator = ti_read_integer(c, ctx);
  if (gen_is_exactly_zero(denominator)) raise_bad_argument_value_msg("Division by 0");
  return integer_fraction_lowest_terms(numerator, denominator);
}

double ti_read_float(ti_cursor& c) {
  const unsigned char* b = c.lowest_of(9);
  c.step(9);
  const int exponent = 256 * b[0] + b[1];
  double mantissa = 0.0;
  for (int k = 2; k < 9; ++k) {
    mantissa = mantissa * 10 + (b[k] >> 4);
    mantissa = mantissa * 10 + (b[k] & 0x0F);
  }
  // 0 stays 0 whatever the exponent (0 times an infinite power would be
  // NaN).
  if (mantissa == 0.0) return 0.0;
  return mantissa * std::pow(10.0, exponent - 16397);
}

std::string ti_read_string(ti_cursor& c) {
  const std::int64_t n = length_to_zero(c);
  std::string reversed;
  for (std::int64_t k = 0; k < n; ++k) {
    const char ch = static_cast<char>(c.take());
    reversed += ch;
    // Prepending "::" before the backslash: reversed, it comes first.
    if (ch == '\\') reversed.insert(reversed.size() - 1, "::");
  }
  c.step();
  return std::string(reversed.rbegin(), reversed.rend());
}

gen ti_read_variable_name(ti_cursor& c, const eval_context* ctx) {
  const std::int64_t n = length_to_zero(c);
  std::string name;
  for (std::int64_t k = 0; k < n; ++k) {
    const unsigned char b = c.take();
    if (b < 0x80)
      name.insert(name.begin(), static_cast<char>(b));
    else
      name.insert(0, "Z" + std::to_string(256 - b));
  }
  c.step();
  const std::size_t k = name.find('\\');
  if (k != std::string::npos && k > 0 && k + 1 < name.size())
    return double_deux_points_make(
        gen_from_vecteur(vecteur{ti_identifier_from_name(name.substr(0, k), ctx),
                                 ti_identifier_from_name(name.substr(k + 1), ctx)},
                         VECT_LIST));
  return ti_identifier_from_name(name, ctx);
}

gen ti_numbered_name(ti_cursor& c, bool flag, const eval_context* ctx) {
  const int n = c.take();
  gen value;
  lexer_lookup_name((flag ? "at_" : "at_n") + std::to_string(n), value, const_cast<eval_context*>(ctx));
  return value;
}

const char* ti_system_variable_name(int n) {
  return n >= 1 && n <= system_variable_count ? system_variables[n - 1] : nullptr;
}

gen ti_system_variable(ti_cursor& c, const eval_context* ctx) {
  const int n = c.take();
  const char* name = ti_system_variable_name(n);
  if (!name) raise_bad_argument_value_msg("Unknown sysvar tag" + std::to_string(n));
  return ti_identifier_from_name(name, ctx);
}

gen ti_identifier_from_name(const std::string& name, const eval_context* ctx) {
  std::string text = name;
  for (;;) {
    gen value;
    if (lexer_lookup_name(text, value, const_cast<eval_context*>(ctx)) == T_SYMBOL) return value;
    text.insert(text.begin(), '_');
  }
}

gen ti_name_from_8_bytes(const char* field, const eval_context* ctx) {
  std::string text;
  for (int k = 0; k < 8 && field[k] != 0; ++k) text += field[k];
  // The text comes from a file: parsing it switches no mode.
  const parse_as_data_scope as_data;
  const gen name = gen_from_text_blank_undef(text, ctx);
  if (is_assignable_identifier(name)) return name;
  // A word that reads as something else (a command, a constant, a number)
  // names the identifier "_" and the word. The scanner's lookup makes it:
  // the parser reads "_" and a word as a unit.
  if (is_word(text)) return ti_identifier_from_name("_" + text, ctx);
  raise_bad_argument_value_msg("Invalid TI name");
}

gen ti_make_function_definition(const gen& header_and_body, const eval_context* ctx) {
  if (!is_pair(header_and_body)) raise_bad_argument_value(ctx);
  const gen& header = header_and_body.vect()[0];
  if (!gen_is_symbolic_of(header, fn_of) || !is_pair(header.symb().argument)) raise_bad_argument_value(ctx);
  const gen& name = header.symb().argument.vect()[0];
  const gen& parameters = header.symb().argument.vect()[1];
  eval_context* context = const_cast<eval_context*>(ctx);
  // A zero for each parameter (the product by 0 could evaluate them).
  const gen defaults =
      parameters.type == _VECT ? gen_from_vecteur(vecteur_zeros(parameters.vect().size()), parameters.subtype) : gen(0);
  const gen program = program_make(parameters, defaults, bloc_make(header_and_body.vect()[1]), context);
  return symb_sto(program, name, false);
}

}  // namespace zarn
