/*
 * Holds the unit system: a definition vector for each unit name, and for each physical constant an
 * identifier bound to its value. units_startup turns the static rows into units_table, keyed by
 * the plain name, and into identifiers with a leading underscore; partway through it also fills
 * the list of derived units that usimplify searches. physical_constants_startup must run after it,
 * since it composes its quantities from those identifiers. Later lookups through unit_identifier
 * and physical_constant only read the tables and raise a bad argument value for an unknown name.
 */
#include "units/units.h"
#include "platform/startup_code.h"

#include <vector>

#include "arith/divide.h"
#include "arith/mul.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/archive.h"
#include "session/context.h"
#include "units/unit_conversion.h"
#include "values/errors.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// Maps a plain name to its underscored identifier, such as m to _m. As a function-local static the
// map is built at the first call, so startup code can use it whatever the order in which source
// files initialise. Only units_startup fills it; a unit added by define_unit alone is not found
// here.
std::map<std::string, gen>& unit_identifier_table() {
  static std::map<std::string, gen> table;
  return table;
}

vecteur& derived_unit_list() {
  static vecteur list;
  return list;
}

// Keyed by the full name with both underscores, such as _c_, unlike the unit tables, whose keys
// carry none.
std::map<std::string, gen>& constant_identifiers() {
  static std::map<std::string, gen> table;
  return table;
}

// How the factor of a row is held.
enum class factor_kind { exact, approximate, five_ninths, two_pi };

// The factor is read only for exact and approximate rows; the 0 in a five_ninths or two_pi row is
// never used. The exponents may stop early, those left out standing for zero, but an entry for K,
// mol, cd or E needs the zeros before it to land in its slot.
struct unit_row {
  const char* name;
  factor_kind kind;
  double factor;               // the integer itself for exact factors
  std::vector<int> exponents;  // as stored: m, kg, s, A, K, mol, cd, E
};

// Element 0 is the factor and element i the exponent of base unit i: N gives [1, 1, 1, -2, 0] and
// K gives [1, 0, 0, 0, 0, 1]. No padding is added, so the length tells how far the exponents
// reach.
gen row_definition(const unit_row& row) {
  vecteur v;
  switch (row.kind) {
    // The cast drops any fraction and the value must fit an int, so an exact row takes whole
    // numbers only; the largest, therm at 105506000, fits.
    case factor_kind::exact: v.push_back(gen(static_cast<int>(row.factor))); break;
    case factor_kind::approximate: v.push_back(gen(row.factor)); break;
    // Divided as integers, since a decimal literal would already be rounded: 9 degreeF come to 5
    // K. Only the scale is held; a row has no place for the offset between temperature scales.
    case factor_kind::five_ninths: v.push_back(gen_div(gen(5), gen(9))); break;
    case factor_kind::two_pi: v.push_back(const_two_pi); break;
  }
  for (int e : row.exponents) v.push_back(gen(e));
  return gen_from_vecteur(std::move(v), VECT_LIST);
}

// X stores an integer and D a double, even for a whole value: ha holds the integer 10000, atm the
// floating 101325.0.
constexpr factor_kind X = factor_kind::exact;
constexpr factor_kind D = factor_kind::approximate;

// The units in the order they are entered. Two values differ from older
// tables on purpose: the barn is an area of 1e-28 m^2, and the pound-force
// is 4.44822161526 N (a kip is 1000 of them).
const std::vector<unit_row>& unit_rows() {
  // A row reads as the factor times the base units to their exponents: Wh is 3600 kg m^2 s^-2,
  // thus 3600 J. Rows of derived units keep the factor 1 and exactly four exponents, because
  // usimplify compares the whole vector, length included, with one of five elements. Those rows
  // must also stand no later than Wb, where units_startup looks them up.
  static const std::vector<unit_row> rows = {
      {"m", X, 1, {1, 0, 0, 0}},
      {"kg", X, 1, {0, 1, 0, 0}},
      {"s", X, 1, {0, 0, 1, 0}},
      {"A", X, 1, {0, 0, 0, 1}},
      {"K", X, 1, {0, 0, 0, 0, 1}},
      {"mol", X, 1, {0, 0, 0, 0, 0, 1}},
      {"cd", X, 1, {0, 0, 0, 0, 0, 0, 1}},
      {"E", X, 1, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"Bq", X, 1, {0, 0, -1, 0}},
      {"C", X, 1, {0, 0, 1, 1}},
      {"F", X, 1, {-2, -1, 4, 2}},
      {"Gy", X, 1, {2, 0, -2, 0}},
      {"H", X, 1, {2, 1, -2, -2}},
      {"Hz", X, 1, {0, 0, -1, 0}},
      {"J", X, 1, {2, 1, -2, 0}},
      {"mho", X, 1, {-2, -1, 3, 2}},
      {"N", X, 1, {1, 1, -2, 0}},
      {"Ohm", X, 1, {2, 1, -3, -2}},
      {"Pa", X, 1, {-1, 1, -2, 0}},
      {"rad", X, 1, {0, 0, 0, 0}},
      {"S", X, 1, {-2, -1, 3, 2}},
      {"st", X, 1, {3, 0, 0, 0}},
      {"Sv", X, 1, {2, 0, -2, 0}},
      {"T", X, 1, {0, 1, -2, -1}},
      {"V", X, 1, {2, 1, -3, -1}},
      {"W", X, 1, {2, 1, -3, 0}},
      {"Wb", X, 1, {2, 1, -2, -1}},
      {"a", X, 100, {2, 0, 0, 0}},
      {"acre", D, 4046.87260987, {2, 0, 0, 0}},
      {"arcmin", D, 0.000290888208666, {}},
      {"arcs", D, 0.0000048481368111, {}},
      {"atm", D, 101325.0, {-1, 1, -2, 0}},
      {"au", D, 149597900000.0, {1, 0, 0, 0}},
      {"Angstrom", D, 1e-10, {1, 0, 0, 0}},
      {"\xB5", D, 1e-06, {1, 0, 0, 0}},
      {"b", D, 1e-28, {2, 0, 0, 0}},
      {"bar", D, 100000.0, {-1, 1, -2, 0}},
      {"bbl", D, 0.158987294928, {3, 0, 0, 0}},
      {"buUS", D, 0.03523907, {3, 0, 0, 0}},
      {"bu", D, 0.036368736, {3, 0, 0, 0}},
      {"Btu", D, 1055.05585262, {2, 1, -2, 0}},
      {"cal", D, 4.1868, {2, 1, -2, 0}},
      {"chain", D, 20.1168402337, {1, 0, 0, 0}},
      {"Ci", D, 37000000000.0, {0, 0, -1, 0}},
      {"ct", D, 0.0002, {0, 1, 0, 0}},
      {"deg", D, 0.0174532925199, {0, 0, 0, 0}},
      {"d", X, 86400, {0, 0, 1, 0}},
      {"dB", X, 1, {0, 0, 0, 0}},
      {"dyn", D, 1e-05, {1, 1, -2, 0}},
      {"erg", D, 1e-07, {2, 1, -2, 0}},
      {"eV", D, 1.60217733e-19, {2, 1, -2, 0}},
      {"degreeF", factor_kind::five_ninths, 0, {0, 0, 0, 0, 1}},
      {"Rankine", factor_kind::five_ninths, 0, {0, 0, 0, 0, 1}},
      {"fath", D, 1.82880365761, {1, 0, 0, 0}},
      {"fm", D, 1.82880365761, {1, 0, 0, 0}},
      {"fbm", D, 0.002359737216, {3, 0, 0, 0}},
      {"Fdy", X, 96487, {0, 0, 1, 1}},
      {"fermi", D, 1e-15, {1, 0, 0, 0}},
      {"flam", D, 3.42625909964, {-2, 0, 0, 0, 0, 0, 1}},
      {"ft", D, 0.3048, {1, 0, 0, 0}},
      {"ftUS", D, 0.304800609601, {1, 0, 0, 0}},
      {"Gal", D, 0.01, {1, 0, -2, 0}},
      {"g", D, 0.001, {0, 1, 0, 0}},
      {"galUS", D, 0.003785411784, {3, 0, 0, 0}},
      {"galC", D, 0.00454609, {3, 0, 0, 0}},
      {"galUK", D, 0.004546092, {3, 0, 0, 0}},
      {"gf", D, 0.00980665, {1, 1, -2, 0}},
      {"gmol", X, 1, {0, 0, 0, 0, 0, 1}},
      {"grad", D, 0.0157079632679, {}},
      {"gon", D, 0.0157079632679, {}},
      {"grain", D, 6.479891e-05, {0, 1, 0, 0}},
      {"ha", X, 10000, {2, 0, 0, 0}},
      {"h", X, 3600, {0, 0, 1, 0}},
      {"hp", D, 745.699871582, {2, 1, -3, 0}},
      {"in", D, 0.0254, {1, 0, 0, 0}},
      {"inHg", D, 3386.38815789, {-1, 1, -2, 0}},
      {"inH2O", D, 248.84, {-1, 1, -2, 0}},
      {"j", X, 86400, {0, 0, 1, 0}},
      {"FF", D, 0.152449017237, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"kip", D, 4448.22161526, {1, 1, -2, 0}},
      {"knot", D, 0.51444444444, {1, 0, -1, 0}},
      {"kph", D, 0.2777777777777, {1, 0, -1, 0}},
      {"l", D, 0.001, {3, 0, 0, 0}},
      {"L", D, 0.001, {3, 0, 0, 0}},
      {"lam", D, 3183.09886184, {-2, 0, 0, 0, 0, 0, 1}},
      {"lb", D, 0.45359237, {0, 1, 0, 0}},
      {"lbf", D, 4.44822161526, {1, 1, -2, 0}},
      {"lbmol", D, 453.59237, {0, 0, 0, 0, 0, 1}},
      {"lbt", D, 0.3732417216, {0, 1, 0, 0}},
      {"lyr", D, 9460528404880000.0, {1, 0, 0, 0}},
      {"mi", D, 1609.344, {1, 0, 0, 0}},
      {"mil", D, 2.54e-05, {1, 0, 0, 0}},
      {"mile", D, 1609.344, {1, 0, 0, 0}},
      {"mille", X, 1852, {1, 0, 0, 0}},
      {"mn", X, 60, {0, 0, 1, 0}},
      {"miUS", D, 1609.34721869, {1, 0, 0, 0}},
      {"mmHg", D, 133.322368421, {-1, 1, -2, 0}},
      {"mph", D, 0.44704, {1, 0, -1, 0}},
      {"nmi", X, 1852, {1, 0, 0, 0}},
      {"oz", D, 0.028349523125, {0, 1, 0, 0}},
      {"ozfl", D, 2.95735295625e-05, {3, 0, 0, 0}},
      {"ozt", D, 0.0311034768, {0, 1, 0, 0}},
      {"ozUK", D, 2.8413075e-05, {3, 0, 0, 0}},
      {"P", D, 0.1, {-1, 1, -1, 0}},
      {"pc", D, 3.08567818585e+16, {1, 0, 0, 0}},
      {"pdl", D, 0.138254954376, {1, 1, -2, 0}},
      {"pk", D, 0.0088097675, {3, 0, 0, 0}},
      {"psi", D, 6894.75729317, {-1, 1, -2, 0}},
      {"pt", D, 0.000473176473, {3, 0, 0, 0}},
      {"ptUK", D, 0.0005682615, {3, 0, 0, 0}},
      {"liqpt", D, 0.000473176473, {3, 0, 0, 0}},
      {"qt", D, 0.000946359246, {3, 0, 0, 0}},
      {"R", D, 0.000258, {0, -1, 1, 1}},
      {"rd", D, 0.01, {2, 0, -2, 0}},
      {"rod", D, 5.02921005842, {1, 0, 0, 0}},
      {"rem", D, 0.01, {2, 0, -2, 0}},
      {"rpm", D, 0.0166666666667, {0, 0, -1, 0}},
      {"sb", X, 10000, {-2, 0, 0, 0, 0, 0, 1}},
      {"slug", D, 14.5939029372, {0, 1, 0, 0}},
      {"St", D, 0.0001, {2, 0, -1, 0}},
      {"t", X, 1000, {0, 1, 0, 0}},
      {"tbsp", D, 1.47867647813e-05, {3, 0, 0, 0}},
      {"tex", D, 1e-06, {-1, 1, 0, 0}},
      {"therm", X, 105506000, {2, 1, -2, 0}},
      {"ton", D, 907.18474, {0, 1, 0, 0}},
      {"tonUK", D, 1016.0469088, {0, 1, 0, 0}},
      {"torr", D, 133.322368421, {-1, 1, -2, 0}},
      {"tr", factor_kind::two_pi, 0, {}},
      {"u", D, 1.6605402e-27, {0, 1, 0, 0}},
      {"yd", D, 0.9144, {1, 0, 0, 0}},
      {"yr", D, 31556925.9747, {0, 0, 1, 0}},
      {"tep", D, 41760000000.0, {2, 1, -2, 0}},
      {"toe", D, 41760000000.0, {2, 1, -2, 0}},
      {"cf", D, 1080000.0, {2, 1, -2, 0}},
      {"tec", D, 27840000000.0, {2, 1, -2, 0}},
      {"lep", D, 35788320.0, {2, 1, -2, 0}},
      {"bblep", D, 5689888186.817641, {2, 1, -2, 0}},
      {"boe", D, 5689888186.817641, {2, 1, -2, 0}},
      {"Wh", X, 3600, {2, 1, -2, 0}},
      {"tepC", X, 830, {1, 0, 0, 0}},
      {"tepgC", X, 650, {1, 0, 0, 0}},
      {"tepcC", X, 1000, {1, 0, 0, 0}},
      {"HFCC", X, 1400, {1, 0, 0, 0}},
  };
  return rows;
}

// The order of the names settles ties in usimplify, which takes the first match: mho and S have
// the same exponents, so mho is chosen, and Gy likewise comes before Sv. Each name must already be
// in unit_identifier_table, or unit_identifier raises. Clearing first keeps a second startup from
// doubling the list.
void build_derived_units() {
  vecteur& list = derived_unit_list();
  list.clear();
  for (const char* name : {"Bq", "C", "F", "Gy", "H", "Hz", "J", "mho", "N", "Ohm", "Pa", "rad", "S", "Sv", "T", "V",
                           "W", "Wb"})
    list.push_back(unit_identifier(name));
}

// Same order as the exponents in unit_row; changing one without the other would pair exponents
// with the wrong unit.
const char* const base_unit_names[] = {"m", "kg", "s", "A", "K", "mol", "cd", "E"};

}  // namespace

// Maps a name without underscore to its definition vector. Callers get the map itself, so a change
// made through it is seen at once by usimplify, which looks up the derived definitions here each
// time.
std::map<std::string, gen>& units_table() {
  static std::map<std::string, gen> table;
  return table;
}

const vecteur& derived_units() { return derived_unit_list(); }

// The dimension is the index in a definition vector, where 0 is the factor; hence the range 1 to 8
// and the shift by one: base_unit(5) reads base_unit_names[4], which is K.
const gen& base_unit(int dimension) {
  if (dimension < 1 || dimension > 8) raise_bad_argument_value(nullptr);
  return unit_identifier(base_unit_names[dimension - 1]);
}

// Takes the plain name, without the underscore. The reference points into a std::map node, so
// later insertions leave it valid, but the clear in units_startup ends it; copy the gen to keep it
// longer.
const gen& unit_identifier(const std::string& name) {
  const auto& table = unit_identifier_table();
  const auto found = table.find(name);
  // raise_bad_argument_value must not return here, as the next line would read through end().
  if (found == table.end()) raise_bad_argument_value(nullptr);
  return found->second;
}

// Replaces an existing definition of the same name. Only units_table changes: entering the
// returned identifier in unit_identifier_table is left to units_startup, which does so for its
// rows. The definition is stored as given, so it needs the layout of row_definition, factor first.
gen define_unit(const std::string& name, const gen& definition) {
  units_table()[name] = definition;
  return gen_from_name("_" + name, nullptr);
}

// Rebuilds the tables from the rows, dropping any unit added through define_unit. It has to run
// before physical_constants_startup and before any call of base_unit.
ZARN_STARTUP_CODE void units_startup() {
  units_table().clear();
  unit_identifier_table().clear();
  // Looking names up records the scanner's last-token state: keep it.
  const int saved_flag = eval_context_lexer_last_was_identifier(nullptr);
  for (const unit_row& row : unit_rows()) {
    unit_identifier_table()[row.name] = define_unit(row.name, row_definition(row));
    // By the Wb row every name in build_derived_units has been entered. Without a row of that name
    // the list would never be built, and usimplify would have no derived unit to offer.
    if (std::string(row.name) == "Wb") build_derived_units();
  }
  eval_context_lexer_last_was_identifier(nullptr) = saved_flag;
}

// Each constant is a plain number or a node _[number, unit] whose unit is composed from the
// identifiers: _g_ is 9.80665 with m times s^-2. The lookups through u raise unless units_startup
// has filled its table.
ZARN_STARTUP_CODE void physical_constants_startup() {
  const auto u = [](const char* name) -> const gen& { return unit_identifier(name); };
  const auto power = [](const gen& base, int n) { return pow_make_simplified(base, gen(n)); };
  const auto quantity = [](const gen& number, const gen& unit) { return gen_symbolic2(fn_unit, number, unit); };
  const std::vector<std::pair<const char*, gen>> constants = {
      {"_hbar_", quantity(gen(1.05457266e-34), gen_mul(u("J"), u("s")))},
      {"_c_", quantity(gen(299792458), gen_div(u("m"), u("s")))},
      {"_g_", quantity(gen(9.80665), gen_mul(u("m"), power(u("s"), -2)))},
      {"_IO_", quantity(gen(1e-12), gen_mul(u("W"), power(u("m"), -2)))},
      {"_epsilonox_", gen(3.9)},
      {"_epsilonsi_", gen(11.9)},
      {"_qepsilon0_", quantity(gen(1.4185979e-30), gen_div(gen_mul(u("F"), u("C")), u("m")))},
      {"_epsilon0q_", quantity(gen(55263469.6), gen_div(u("F"), gen_mul(u("m"), u("C"))))},
      {"_kq_", quantity(gen(8.617386e-05), gen_div(u("J"), gen_mul(u("K"), u("C"))))},
      {"_c3_", quantity(gen(0.002897756), gen_mul(u("m"), u("K")))},
      {"_lambdac_", quantity(gen(2.42631058e-12), u("m"))},
      {"_f0_", quantity(gen(241798830000000.0), u("Hz"))},
      {"_lambda0_", quantity(gen(1.2398425e-06), u("m"))},
      {"_muN_", quantity(gen(5.0507866e-27), gen_div(u("J"), u("T")))},
      {"_muB_", quantity(gen(9.2740154e-24), gen_div(u("J"), u("T")))},
      {"_a0_", quantity(gen(5.29177249e-11), u("m"))},
      {"_Rinfinity_", quantity(gen(10973731.534), power(u("m"), -1))},
      {"_Faraday_", quantity(gen(96485.309), gen_div(u("C"), u("mol")))},
      {"_phi_", quantity(gen(2.06783461e-15), u("Wb"))},
      {"_alpha_", gen(0.00729735308)},
      {"_mpme_", gen(1836.152701)},
      {"_mp_", quantity(gen(1.6726231e-27), u("kg"))},
      {"_qme_", quantity(gen(175881962000.0), gen_div(u("C"), u("kg")))},
      {"_me_", quantity(gen(9.1093897e-31), u("kg"))},
      {"_qe_", quantity(gen(1.60217733e-19), u("C"))},
      {"_h_", quantity(gen(6.6260755e-34), gen_mul(u("J"), u("s")))},
      {"_G_", quantity(gen(6.67259e-11), gen_mul(gen_mul(power(u("m"), 3), power(u("s"), -2)), power(u("kg"), -1)))},
      {"_mu0_", quantity(gen(1.25663706144e-06), gen_div(u("H"), u("m")))},
      {"_epsilon0_", quantity(gen(8.85418781761e-12), gen_div(u("F"), u("m")))},
      {"_sigma_", quantity(gen(5.67051e-08), gen_mul(gen_mul(u("W"), power(u("m"), -2)), power(u("K"), -4)))},
      {"_StdP_", quantity(gen(101325.0), u("Pa"))},
      {"_StdT_", quantity(gen(273.15), u("K"))},
      {"_R_", quantity(gen(8.31451), gen_div(gen_div(u("J"), u("mol")), u("K")))},
      {"_Vm_", quantity(gen(22.4141), gen_div(u("l"), u("mol")))},
      {"_k_", quantity(gen(1.380658e-23), gen_div(u("J"), u("K")))},
      {"_NA_", quantity(gen(6.0221367e+23), power(u("mol"), -1))},
  };
  // All values are built before the old table is cleared, so a lookup that raises above leaves the
  // earlier constants in place.
  auto& table = constant_identifiers();
  table.clear();
  // The entry is an identifier carrying the value, not the bare quantity, so a constant keeps its
  // name beside its value.
  for (const auto& c : constants) table[c.first] = gen_from_identifier(identifier_with_value(c.first, c.second));
}

// The name needs both underscores, _c_ and not c. The context is not used, so the result is the
// same for every context.
gen physical_constant(const std::string& name, const eval_context*) {
  const auto& table = constant_identifiers();
  const auto found = table.find(name);
  if (found == table.end()) raise_bad_argument_value(nullptr);
  return found->second;
}

// Tests only the beginning, so _c_ followed by anything matches while _cd does not. The closing
// underscore of each key keeps short names apart: the key _c_ does not match _c3_, nor _h_ the
// text _hbar_. Text shorter than a key compares unequal to it, so empty text gives false.
bool starts_with_physical_constant(const std::string& text) {
  for (const auto& c : constant_identifiers())
    if (text.compare(0, c.first.size(), c.first) == 0) return true;
  return false;
}

}  // namespace zarn
