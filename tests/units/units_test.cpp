// The unit table, the derived units, the physical constants and usimplify.
#include "units/units.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "arith/equal.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/archive.h"
#include "test_util.h"
#include "units/unit_conversion.h"
#include "units/unit_simplify.h"
#include "value_builders.h"
#include "values/identifier.h"

namespace zarn {
namespace {

const vecteur& definition(const std::string& name) { return units_table().at(name).vect(); }

TEST(UnitTable, SizeNamesAndStoredLengths) {
  EXPECT_EQ(units_table().size(), 143u);
  // Names are case-sensitive: second and siemens, tonne and tesla.
  EXPECT_EQ(text(units_table().at("s")), "[1,0,0,1,0]");
  EXPECT_EQ(text(units_table().at("S")), "[1,-2,-1,3,2]");
  EXPECT_EQ(text(units_table().at("t")), "[1000,0,1,0,0]");
  EXPECT_EQ(text(units_table().at("T")), "[1,0,1,-2,-1]");
  // Five elements unless a later exponent is given; the factor alone for
  // the units conversions leave as they are.
  const std::vector<std::pair<const char*, std::size_t>> lengths = {
      {"m", 5},     {"J", 5},    {"rad", 5}, {"K", 6},      {"degreeF", 6}, {"mol", 7},  {"lbmol", 7},
      {"cd", 8},    {"flam", 8}, {"sb", 8},  {"E", 9},      {"FF", 9},      {"arcmin", 1}, {"arcs", 1},
      {"grad", 1},  {"gon", 1},  {"tr", 1},  {"\xB5", 5}};
  for (const auto& l : lengths) EXPECT_EQ(definition(l.first).size(), l.second) << l.first;
  for (const auto& entry : units_table()) {
    const vecteur& d = entry.second.vect();
    EXPECT_EQ(entry.second.subtype, VECT_LIST) << entry.first;
    for (std::size_t i = 1; i < d.size(); ++i) EXPECT_EQ(d[i].type, _SMALLINT_) << entry.first;
  }
}

TEST(UnitTable, SharedDefinitions) {
  const std::vector<std::pair<const char*, const char*>> same = {
      {"l", "L"},    {"fath", "fm"},  {"mi", "mile"}, {"nmi", "mille"}, {"pt", "liqpt"},
      {"mmHg", "torr"}, {"grad", "gon"}, {"d", "j"},  {"tep", "toe"},   {"bblep", "boe"},
      {"Hz", "Bq"},  {"S", "mho"},    {"Gy", "Sv"},   {"rd", "rem"},    {"degreeF", "Rankine"}};
  for (const auto& pair : same)
    EXPECT_TRUE(gen_equal(units_table().at(pair.first), units_table().at(pair.second))) << pair.first;
}

TEST(UnitTable, ExactFactorsAndMendedValues) {
  EXPECT_EQ(text(units_table().at("degreeF")), "[5/9,0,0,0,0,1]");
  EXPECT_EQ(definition("degreeF")[0].type, _FRAC);
  EXPECT_TRUE(gen_equal(definition("tr")[0], const_two_pi));
  EXPECT_EQ(text(units_table().at("therm")), "[105506000,2,1,-2,0]");
  EXPECT_EQ(definition("d")[0].type, _SMALLINT_);
  EXPECT_EQ(definition("acre")[0].type, _DOUBLE_);
  // The barn is an area; the pound-force is a thousandth of a kip.
  EXPECT_EQ(definition("b")[0].dbl, 1e-28);
  EXPECT_EQ(text(gen_from_vecteur(vecteur_from_range(definition("b"), 1, 5))), "[2,0,0,0]");
  EXPECT_NEAR(definition("kip")[0].dbl, 1000 * definition("lbf")[0].dbl, 1e-6);
  // E is a base dimension of its own; FF is defined in it.
  EXPECT_EQ(text(units_table().at("E")), "[1,0,0,0,0,0,0,0,1]");
  EXPECT_EQ(definition("FF")[0].dbl, 0.152449017237);
  EXPECT_EQ(definition("FF")[8].val, 1);
}

TEST(UnitTable, IdentifiersAndDerivedUnits) {
  const char* const base[] = {"_m", "_kg", "_s", "_A", "_K", "_mol", "_cd", "_E"};
  for (int d = 1; d <= 8; ++d) {
    ASSERT_EQ(base_unit(d).type, _IDNT);
    EXPECT_EQ(base_unit(d).idnt().name, base[d - 1]);
  }
  // The kept identifier is the one the scanner reads.
  EXPECT_TRUE(same_identifier(unit_identifier("Angstrom"), gen_from_name("_Angstrom", nullptr)));
  EXPECT_TRUE(same_identifier(unit_identifier("\xB5"), gen_from_name("_\xB5", nullptr)));
  // 3_Angstrom holds the same identifier.
  EXPECT_TRUE(same_identifier(parse("3_Angstrom").symb().argument.vect()[1], unit_identifier("Angstrom")));
  EXPECT_EQ(error_text([] { unit_identifier("foo"); }), "Bad Argument Value");
  EXPECT_EQ(text(gen_from_vecteur(derived_units())), "[_Bq,_C,_F,_Gy,_H,_Hz,_J,_mho,_N,_Ohm,_Pa,_rad,_S,_Sv,_T,_V,_W,_Wb]");
  // _in: the scanner's own rule, in alone being a keyword; 3_in is a unit
  // value holding the unit's identifier, as 3_Angstrom is.
  const gen inches = parse("3_in");
  ASSERT_TRUE(gen_is_symbolic_of(inches, fn_unit));
  EXPECT_TRUE(same_identifier(inches.symb().argument.vect()[1], unit_identifier("in")));
  EXPECT_EQ(text(inches), "3_in");
  EXPECT_EQ(text(eval_parsed("mksa(_in)")), "0.0254_m");
}

TEST(PhysicalConstants, ValuesAndUnits) {
  const std::vector<std::pair<const char*, const char*>> constants = {
      {"_c_", "299792458_(m/s)"},          {"_hbar_", "1.05457266e-34_(J*s)"},
      {"_epsilonox_", "3.9"},               {"_epsilonsi_", "11.9"},
      {"_alpha_", "0.00729735308"},         {"_mpme_", "1836.152701"},
      {"_Rinfinity_", "10973731.534_m^-1"}, {"_NA_", "6.0221367e+23_mol^-1"},
      {"_StdT_", "273.15_K"},               {"_Vm_", "22.4141_(l/mol)"},
      {"_Faraday_", "96485.309_(C/mol)"}};
  for (const auto& c : constants) {
    const gen id = physical_constant(c.first, nullptr);
    ASSERT_EQ(id.type, _IDNT) << c.first;
    EXPECT_EQ(id.idnt().name, c.first);
    ASSERT_NE(id.idnt().value, nullptr) << c.first;
    EXPECT_EQ(text(*id.idnt().value), c.second) << c.first;
    // The scanner reads the same identifier.
    EXPECT_TRUE(same_identifier(parse(c.first), id)) << c.first;
  }
  // _c_ carries the exact speed, every other dimensioned constant a double.
  const vecteur& c = physical_constant("_c_", nullptr).idnt().value->symb().argument.vect();
  EXPECT_EQ(c[0].type, _SMALLINT_);
  EXPECT_EQ(physical_constant("_h_", nullptr).idnt().value->symb().argument.vect()[0].type, _DOUBLE_);
  EXPECT_EQ(error_text([] { physical_constant("_nothing_", nullptr); }), "Bad Argument Value");
  // Fdy (ampere-seconds) and the Faraday constant (per mole) differ.
  EXPECT_EQ(text(eval_parsed("mksa(_Fdy)")), "96487_(s*A)");
  EXPECT_EQ(text(eval_parsed("mksa(_Faraday_)")), "96485.309_(s*A*mol^-1)");
}

// usimplify: the dimension picks the unit, the quantity is kept.
TEST(Usimplify, ChoosesTheSimplestUnit) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"usimplify(3_(m*m))", "3_m^2"},               // one base exponent: base units
      {"usimplify(2_(kg*m^2/s^2))", "2_J"},          // a derived unit
      {"usimplify(5_(km/m))", "5000_rad"},           // dimensionless: rad comes first
      {"usimplify(2_(kg*m^3/s^2))", "2_(J*m)"},      // J times one base unit
      {"usimplify(3_(s^2/(kg*m^2)))", "3_(1/Gy/kg)"}, // Gy^-1 leaves kg alone: the sum rule
      {"usimplify(3_K)", "3_K"},                     // kelvin: unchanged
      {"usimplify(4_(mol/s))", "4_(mol/s)"},         // mole: unchanged
      {"usimplify(7)", "7"},                         // not a quantity
      {"usimplify([7,8])", "[7,8]"},
      {"usimplify([2_(kg*m^2/s^2),1_(A*s)])", "[2_J,1_C]"},
      {"usimplify(1_(kg*m/s^3))", "1_(N/s)"},         // N is the first to leave one
  };
  for (const auto& c : cases) EXPECT_EQ(text(eval_parsed(c.first)), c.second) << c.first;
}

}  // namespace
}  // namespace zarn
