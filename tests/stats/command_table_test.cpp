// The statistics command table: its 147 names in their registration order,
// each read by the scanner as an ordinary function name and bound to one
// static object of the right kind and quoted flag; further names share
// their command's handler.
#include "stats/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "elementary/commands.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "test_util.h"
#include "values/function.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// Checks the references from stats_command_refs() against four expected tables: order, handlers
// without context, quoted names and shared handlers. The first test walks the references and the
// order table by index and follows each name through builtin_name_table() and the parser. The next
// two look names up by what each reference reports, so they do not depend on order. The last two
// turn to commands registered under other names and to a clash of names. A command added, moved or
// renamed must be changed here in every table that lists it.
const std::vector<std::string> stats_table_order = {
    "scalar_product", "dot", "compare", "preval", "lagrange", "reorder", "adjoint_matrix", "equal2diff",
    "equal2list", "rank", "sec", "csc", "cot", "asec", "acsc", "acot", "ibpu", "changebase", "epsilon2zero",
    "suppress", "valuation", "ldegree", "degree", "lcoeff", "tcoeff", "sqrfree", "truncate", "canonical_form",
    "fcoeff", "froot", "roots", "divpc", "ptayl", "dfc", "dfc2f", "float2rational", "gramschmidt", "pmin",
    "potential", "vpotential", "poly2symb", "symb2poly", "exp2trig", "nrows", "ncols", "l2norm", "norm",
    "normalize", "randmatrix", "lgcd", "float", "hold", "eigenvals", "kernel", "eigenvects", "eigenvalues",
    "charpoly", "eigenvectors", "rowdim", "coldim", "multiply", "Gcd", "Gcdex", "Factor", "Rref", "Rank", "Det",
    "Quo", "Rem", "Int", "divisors", "maxnorm", "l1norm", "dotprod", "crossproduct", "diag", "BlockDiagonal",
    "input", "textinput", "f2nd", "primpart", "content", "icontent", "coeff", "coeffs", "ichrem", "chrem",
    "genpoly", "median", "quartile1", "quartile3", "quantile", "quartiles", "moustache", "boxwhisker", "mean",
    "moyenne", "stdDev", "stddevp", "ecart_type_population", "stddev", "ecart_type", "variance",
    "covariance_correlation", "covariance", "correlation", "interval2center", "linear_regression",
    "exponential_regression", "logarithmic_regression", "power_regression", "linear_regression_plot",
    "exponential_regression_plot", "logarithmic_regression_plot", "power_regression_plot", "polynomial_regression",
    "polynomial_regression_plot", "logistic_regression", "logistic_regression_plot", "linear_interpolate",
    "parabolic_interpolate", "center2interval", "histogram", "cumulated_frequencies", "classes", "scatterplot",
    "nuage_points", "polygonplot", "ligne_polygonale", "polygonscatterplot", "ligne_polygonale_pointee",
    "bar_plot", "camembert", "listplot", "plotlist", "convexhull", "simplex_reduce", "spline", "bitand", "bitor",
    "bitxor", "hamdist", "plotarea", "areaplot", "add_language", "remove_language", "show_language"};

// The names whose handler does not take the context.
const std::set<std::string> stats_table_without_context = {
    "compare", "equal2diff", "equal2list", "nrows", "ncols", "lgcd", "hold", "rowdim", "coldim",
    "Gcd", "Gcdex", "Factor", "Rref", "Rank", "Det", "Quo", "Rem", "Int",
    "divisors", "crossproduct", "diag", "BlockDiagonal", "f2nd", "ichrem", "chrem", "interval2center"};

// Names whose reference must have quoted equal to 1; for every other name it must be 0. The flag
// is independent of the handler's kind: hold is also in the set above, while the other five names
// here take the context.
const std::set<std::string> stats_table_quoted = {"epsilon2zero", "potential", "vpotential",
                                                  "hold",         "input",     "textinput"};

// Each group is one handler under several names; every other name has a
// handler of its own within the table.
const std::vector<std::set<std::string>> stats_table_shared = {
    {"scalar_product", "dot"},
    {"valuation", "ldegree"},
    {"nrows", "rowdim"},
    {"ncols", "coldim"},
    {"l2norm", "norm"},
    {"eigenvects", "eigenvectors"},
    {"diag", "BlockDiagonal"},
    {"content", "icontent"},
    {"coeff", "coeffs"},
    {"moustache", "boxwhisker"},
    {"mean", "moyenne"},
    {"stdDev", "stddevp", "ecart_type_population"},
    {"stddev", "ecart_type"},
    {"scatterplot", "nuage_points"},
    {"polygonplot", "ligne_polygonale"},
    {"polygonscatterplot", "ligne_polygonale_pointee"},
    {"listplot", "plotlist"},
    {"plotarea", "areaplot"}};

// The handler of an object of either kind, as an address.
const void* stats_table_handler(const function_ref& f) {
  // The two kinds have handlers of different pointer types, so both are turned into plain
  // addresses that one map can hold and compare. The result serves for comparison only and is not
  // called.
  if (auto* e = dynamic_cast<const unary_function_eval*>(f.object)) return reinterpret_cast<const void*>(e->handler);
  if (auto* u = dynamic_cast<const unary_function_unary*>(f.object))
    return reinterpret_cast<const void*>(u->handler);
  // An object of neither kind, or a null object, ends here. Callers that compare addresses need to
  // rule this value out, since two nulls would count as a shared handler.
  return nullptr;
}

TEST(StatsCommandTable, EveryNameReadsAsItsOwnCommandInTableOrder) {
  const auto& refs = stats_command_refs();
  // Both sizes are asserted before the loop because it runs to refs.size() and indexes
  // stats_table_order with the same i; a shorter order table would be read past its end.
  ASSERT_EQ(stats_table_order.size(), 147u);
  ASSERT_EQ(refs.size(), 147u);
  std::set<const unary_function_abstract*> objects;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const std::string& name = stats_table_order[i];
    const function_ref& f = *refs[i];
    ASSERT_FALSE(f.is_null()) << name;
    EXPECT_EQ(f.name(), name) << "row " << i;
    EXPECT_EQ(f.counter, nullptr) << name;  // static, never freed
    // The set keeps distinct addresses, so two rows bound to one object would leave it smaller
    // than the table.
    objects.insert(f.object);
    // The scanner's entry is this very object, as an ordinary function name.
    const gen& entry = builtin_name_table().at(name);
    EXPECT_EQ(entry.func(), f) << name;
    EXPECT_EQ(entry.subtype, T_UNARY_OP) << name;
    // The bare word float is the type of floating numbers; float followed
    // by "(" is the command.
    if (name != "float") {
      // The type is asserted before func() is read, since only a _FUNCTION value holds a function
      // reference.
      const gen bare = gen_from_text(name, nullptr);
      ASSERT_EQ(bare.type, _FUNCTION) << name;
      EXPECT_EQ(bare.func(), f) << name;
    }
    // Two arguments are given to every name, whatever number the command accepts: the result is
    // expected to be the unevaluated application, with the command as its operation.
    const gen call = gen_from_text(name + "(x,2)", nullptr);
    ASSERT_EQ(call.type, _SYMB) << name;
    EXPECT_EQ(call.symb().operation, f) << name;
  }
  EXPECT_EQ(objects.size(), 147u);  // one object per name
}

TEST(StatsCommandTable, KindsAndQuotedFlagsArePlain) {
  // A name entered twice collapses in a set, so these sizes catch a duplicate as well as a
  // forgotten entry.
  ASSERT_EQ(stats_table_without_context.size(), 26u);
  ASSERT_EQ(stats_table_quoted.size(), 6u);
  const std::set<std::string> all(stats_table_order.begin(), stats_table_order.end());
  // The loops over registered commands look up only names that exist, so a misspelt entry would
  // itself never be consulted. Here each entry must occur in the order table.
  for (const auto* names : {&stats_table_without_context, &stats_table_quoted})
    for (const std::string& name : *names) EXPECT_EQ(all.count(name), 1u) << name;
  for (const auto& group : stats_table_shared)
    for (const std::string& name : group) EXPECT_EQ(all.count(name), 1u) << name;
  for (const function_ref* f : stats_command_refs()) {
    const std::string& name = f->name();
    const bool without_context = stats_table_without_context.count(name) == 1;
    // Both casts are tested, so exactly one must succeed: an object of some third kind fails here
    // whichever set its name is in.
    EXPECT_EQ(dynamic_cast<const unary_function_unary*>(f->object) != nullptr, without_context) << name;
    EXPECT_EQ(dynamic_cast<const unary_function_eval*>(f->object) != nullptr, !without_context) << name;
    EXPECT_EQ(f->quoted, stats_table_quoted.count(name) == 1 ? 1 : 0) << name;
    // The registered reference carries the flag the evaluator reads.
    EXPECT_EQ(builtin_name_table().at(name).func().quoted, f->quoted) << name;
    // Printed, differentiated and expanded as plain applications.
    EXPECT_EQ(f->object->derivative, nullptr) << name;
    EXPECT_EQ(f->object->taylor, nullptr) << name;
    EXPECT_EQ(f->object->printer, nullptr) << name;
    EXPECT_EQ(f->object->tex_printer, nullptr) << name;
  }
  // One quoted and one unquoted command, each printed back just as it was typed.
  EXPECT_EQ(gen_print(gen_from_text("potential(x)", nullptr), nullptr), "potential(x)");
  EXPECT_EQ(gen_print(gen_from_text("dot(a,b)", nullptr), nullptr), "dot(a,b)");
}

// Compares every pair of names in both directions: names of one group must have equal handlers,
// and names not in a common group must have different ones.
TEST(StatsCommandTable, NamesShareAHandlerExactlyWithinTheirGroup) {
  std::map<std::string, const void*> handler;
  for (const function_ref* f : stats_command_refs()) {
    handler[f->name()] = stats_table_handler(*f);
    EXPECT_NE(handler[f->name()], nullptr) << f->name();
  }
  std::map<std::string, int> group_of;
  for (std::size_t g = 0; g < stats_table_shared.size(); ++g)
    for (const std::string& name : stats_table_shared[g]) group_of[name] = static_cast<int>(g);
  for (const auto& a : handler) {
    for (const auto& b : handler) {
      // Skips a name paired with itself and the mirror image of each pair, which leaves 147 * 146
      // / 2 = 10731 comparisons.
      if (a.first >= b.first) continue;
      // The count() tests come first because operator[] would insert a missing name with group 0,
      // placing it with scalar_product and dot. For diag and BlockDiagonal both lookups give 6, so
      // a shared handler is expected.
      const bool same_group =
          group_of.count(a.first) && group_of.count(b.first) && group_of[a.first] == group_of[b.first];
      EXPECT_EQ(a.second == b.second, same_group) << a.first << " and " << b.first;
    }
  }
}

// The further names of other subsystems' commands: the same handler and
// the same kind of object as the command under its own name.
TEST(StatsCommandTable, FurtherNamesOfOtherCommandsUseTheirHandlers) {
  // Each pair is a name from this table, then the command's own name. eigenvects and eigenvectors
  // both lead to egv, in keeping with their shared group above.
  const std::vector<std::pair<const char*, const char*>> further = {
      {"kernel", "ker"},         {"charpoly", "pcar"},        {"eigenvalues", "egvl"}, {"eigenvects", "egv"},
      {"eigenvectors", "egv"},   {"randmatrix", "ranm"},      {"crossproduct", "cross"}, {"ichrem", "ichinrem"},
      {"f2nd", "fxnd"}};
  for (const auto& pair : further) {
    const function_ref& f = builtin_name_table().at(pair.first).func();
    const function_ref& own = builtin_name_table().at(pair.second).func();
    EXPECT_NE(f, own) << pair.first;  // an object of its own, with its own name
    EXPECT_EQ(stats_table_handler(f), stats_table_handler(own)) << pair.first;
    // The kind is compared separately because a bare address does not tell whether the handler
    // takes the context.
    EXPECT_EQ(dynamic_cast<const unary_function_eval*>(f.object) != nullptr,
              dynamic_cast<const unary_function_eval*>(own.object) != nullptr)
        << pair.first;
  }
  EXPECT_EQ(stats_table_handler(fn_multiply), stats_table_handler(fn_times));
  EXPECT_NE(fn_multiply, fn_times);
}

TEST(StatsCommandTable, ASecondRegistrationOfANameFails) {
  // Static storage lets the lambda below name the object without a capture, and keeps it alive
  // should the registration ever take hold. Its handler is null because the call is expected to
  // fail on the name alone.
  static const unary_function_eval another_dot(nullptr, "dot");
  EXPECT_EQ(error_text([] { function_ref_register(&another_dot, 0, 1); }),
            "Unable to register dot Error: Bad Argument Value");
  EXPECT_EQ(builtin_name_table().at("dot").func(), fn_dot);  // the table is unchanged
}

}  // namespace
}  // namespace zarn
