// mksa, ufactor and the dimension vectors of unit expressions; ufactor and
// usimplify checked against mksa.
#include "units/unit_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "prog/commands.h"
#include "session/archive.h"
#include "test_util.h"
#include "units/unit_simplify.h"
#include "units/units.h"
#include "value_builders.h"

namespace zarn {
namespace {

TEST(Mksa, UnitsPrefixesAndUnknownNames) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"mksa(_km)", "1000_m"},
      {"mksa(_\xB5m)", "(1/1000000)_m"},  // the micro sign
      {"mksa(_Mm)", "1000000_m"},
      {"mksa(_N)", "1_(kg*m*s^-2)"},      // kilogram first
      {"mksa(_Hz)", "1_s^-1"},
      {"mksa(_E)", "1_E"},                 // the table entry wins over exa
      {"mksa(_Em)", "1000000000000000000_m"},
      {"mksa(_arcmin)", "_arcmin"},        // factor-only units stay
      {"mksa(_grad)", "_grad"},
      {"mksa(_tr)", "_tr"},
      {"mksa(_rad)", "1"},
      {"mksa(_dB)", "1"},
      {"mksa(_deg)", "0.0174532925199"},
      {"mksa(3)", "3"},
      {"mksa(_xyz)", "_xyz"},              // x is no prefix: unknown, kept
      {"mksa(_kfoo)", "1000*_foo"},        // k is: a power of ten in front
      {"mksa(_degreeF)", "(5/9)_K"},       // a factor, no offset
      {"mksa(_b)", "1e-28_m^2"},
      {"mksa(3_(km/h))", "(5/6)_(m*s^-1)"},
      {"mksa(2_(kWh))", "7200000_(kg*m^2*s^-2)"},
      {"mksa(_cd)", "1_(cd)"},             // cd and rem are also commands
      {"mksa(_rem)", "0.01_(m^2*s^-2)"},
      {"mksa(_inHg)", "3386.38815789_(kg*m^-1*s^-2)"},  // not _in then Hg
      {"mksa(3_(m^(1/2)))", "3_sqrt(m)"},
      {"mksa(x_m)", "x_m"},
      {"mksa(_c_*2_s)", "599584916_m"},
      {"ufactor(_km,_m)", "1000_m"},
      {"ufactor(3_(m/s),_(km/h))", "(54/5)_(km/h)"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(eval_parsed(c.first)), c.second) << c.first;
}

TEST(Mksa, DimensionVectors) {
  EXPECT_EQ(text(mksa_vector(eval_parsed("2_(kg*m/s^2)"), nullptr)), "[2,1,1,-2,0]");
  EXPECT_EQ(text(mksa_vector(eval_parsed("inv(2_km)"), nullptr)), "[1/2000,-1,0,0,0]");
  EXPECT_EQ(text(mksa_lookup_unit(gen_from_name("_mmol", nullptr), nullptr)), "[1/1000,0,0,0,0,0,1]");
  EXPECT_EQ(text(mksa_lookup_unit(gen_from_name("_K", nullptr), nullptr)), "[1,0,0,0,0,1]");
  EXPECT_EQ(text(mksa_lookup_unit(gen_from_name("_tr", nullptr), nullptr)), "[_tr]");
  EXPECT_EQ(text(mksa_lookup_unit(x(), nullptr)), "[x]");
  EXPECT_EQ(text(mksa_vector(gen(5), nullptr)), "[5]");
  // A power whose argument is not a pair.
  EXPECT_EQ(error_text([] { mksa_vector(gen_symbolic(fn_pow, ints({1, 2, 3})), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(text(pow_make_simplified(x(), gen(0))), "1");
  EXPECT_EQ(text(pow_make_simplified(x(), gen(1))), "x");
  EXPECT_EQ(text(pow_make_simplified(x(), gen(-2))), "x^-2");
}

TEST(Ufactor, ArgumentShape) {
  EXPECT_EQ(error_text([] { eval_parsed("ufactor([_km,_m])"); }), "ufactor Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_ufactor(list({parse("_km"), parse("_m")}), nullptr); }), "Bad Argument Value");
  EXPECT_EQ(error_text([] { cmd_ufactor(gen(3), nullptr); }), "Bad Argument Value");
}

// The base-unit form of g: its factor as a double and its units as text.
std::pair<double, std::string> base_form(const gen& g) {
  const gen m = cmd_mksa(g, nullptr);
  if (gen_is_symbolic_of(m, fn_unit)) return {numeric_value(m.symb().argument.vect()[0]), text(m.symb().argument.vect()[1])};
  return {numeric_value(m), ""};
}

void expect_same_base_form(const gen& a, const gen& b, const std::string& what) {
  const auto fa = base_form(a), fb = base_form(b);
  EXPECT_EQ(fa.second, fb.second) << what;
  EXPECT_NEAR(fa.first, fb.first, 1e-12 * std::fabs(fb.first)) << what;
}

const std::vector<const char*> quantities = {
    "3_km",         "2_(N*m)",     "5_(kWh)",        "7_(mi/h)",    "1_atm",         "4_(kg*m^2/s^2)",
    "3_(lbf*ft)",   "2_degreeF",   "6_(mol/l)",      "1_(V*A)",     "9_(Ohm*A^2)",   "2_(F*V)",
    "1_(m^3/s^2)",  "8_(g/cm^3)",  "3_(mmHg)",       "5_(kg*m/s^3)", "2_(Hz*Hz)",    "4_(T*m^2)",
    "1_(J/(kg*K))", "7_(\xB5s)",   "2_(km^2)",       "5_lyr",        "3_(ft*lbf/s)",  "1_(C/s)"};

// ufactor rewrites a quantity with any unit as a factor: the base-unit form
// does not change, whether the unit fits the quantity or not.
TEST(Ufactor, KeepsTheBaseUnitForm) {
  const std::vector<const char*> units = {"_m", "_J", "_mph", "_Pa", "_K", "_(kW*h)", "_s", "_(N/m^2)"};
  for (const char* q : quantities)
    for (const char* u : units) {
      const gen quantity = eval_parsed(q), unit = eval_parsed(u);
      const gen expressed = cmd_ufactor(gen_from_vecteur(vecteur_of2(quantity, unit), VECT_SEQUENCE), nullptr);
      expect_same_base_form(expressed, quantity, std::string("ufactor(") + q + "," + u + ")");
    }
}

TEST(Usimplify, KeepsTheBaseUnitForm) {
  for (const char* q : quantities) {
    const gen quantity = eval_parsed(q);
    expect_same_base_form(cmd_usimplify(quantity, nullptr), quantity, std::string("usimplify(") + q + ")");
  }
}

}  // namespace
}  // namespace zarn
