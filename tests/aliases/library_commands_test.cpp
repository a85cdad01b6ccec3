/*
 * Checks a table of built-in command names against three views of it: the list of references, the
 * name table and the reader that turns text into values. A hand-written list of names is walked in
 * step with library_command_refs(), so position matters as much as spelling. Further tests compare
 * the quoting flags and token codes, and show that separate names end in the same handler address.
 * The last two tests evaluate time and check the ordering given by gen_shape_less.
 */
#include "aliases/library_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "aliases/library_utilities.h"
#include "arith/eval.h"
#include "calculator/commands.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "linalg/commands.h"
#include "prog/commands.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/function.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

// Entry i is compared with library_command_refs()[i]. A new command must therefore be inserted at
// the same position here, and the count 72 changed in the test below.
const std::vector<std::string> registration_order = {
    "zip", "accumulate_head_tail", "divide", "ratnormal", "about", "inverse", "Inverse", "igcdex", "igcd", "gcdex",
    "indets", "revlist", "restart", "time", "Phi", "powermod", "length", "nops", "cat", "pivot", "rowspace",
    "colspace", "nullspace", "copy", "row", "col", "count", "count_eq", "count_sup", "count_inf", "trunc", "zarn",
    "div", "evalc", "evala", "open", "fopen", "fprint", "close", "fclose", "blockmatrix", "delrows", "delcols",
    "gaussjord", "JordanBlock", "companion", "border", "pade", "interp", "lhs", "rhs", "reverse_rsolve", "fft",
    "ifft", "Resultant", "Nullspace", "assign", "implicitplot3d", "readwav", "writewav", "animate", "animate3d",
    "even", "odd", "writergb", "readrgb", "seqsolve", "rsolve", "array", "whattype", "modp", "makemod"};

TEST(LibraryCommands, EveryNameReadsAsItsCommand) {
  const auto& refs = library_command_refs();
  // Fatal assertions on both sizes, because the loop indexes both lists with the same i and a
  // shorter one would be read past its end.
  ASSERT_EQ(refs.size(), 72u);
  ASSERT_EQ(registration_order.size(), 72u);
  std::set<const unary_function_abstract*> objects;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    const std::string& name = registration_order[i];
    ASSERT_FALSE(refs[i]->is_null()) << name;
    EXPECT_EQ(refs[i]->name(), name);
    EXPECT_EQ(builtin_name_table().at(name).func(), *refs[i]) << name;
    // The set drops repeated pointers, so two names bound to one object would leave fewer than 72
    // entries at the end.
    objects.insert(refs[i]->object);
    // div is an infix operator: read between its operands.
    const gen read = gen_from_text(name == "div" ? "a div b" : name, nullptr);
    if (name == "div") {
      // The operator reads as a node holding fn_div instead of a bare function value, so the
      // general checks after the continue cannot apply to it. Printing must give the infix form
      // back.
      ASSERT_EQ(read.type, _SYMB);
      EXPECT_EQ(read.symb().operation, fn_div);
      EXPECT_EQ(gen_print(read, nullptr), "a div b");
      continue;
    }
    ASSERT_EQ(read.type, _FUNCTION) << name;
    EXPECT_EQ(read.func(), *refs[i]) << name;
  }
  EXPECT_EQ(objects.size(), 72u);  // one object per name
}

TEST(LibraryCommands, QuotedFlagsAndTokenCodes) {
  const std::set<std::string> quoted = {"time", "seqsolve", "rsolve"};
  for (const function_ref* f : library_command_refs()) {
    EXPECT_EQ(f->quoted != 0, quoted.count(f->name()) == 1) << f->name();
    const int token = builtin_name_table().at(f->name()).subtype;
    // Two names carry a token of their own: restart reads as T_RETURN and div as T_MOD. The
    // remaining names in the list are T_UNARY_OP.
    const int expected = f->name() == "restart" ? T_RETURN : f->name() == "div" ? T_MOD : T_UNARY_OP;
    EXPECT_EQ(token, expected) << f->name();
  }
}

// The handler of a registered object, whichever kind of object it is.
const void* handler_of(const function_ref& f) {
  // Handlers of the two object kinds are reduced to a plain address so that they can be compared
  // with each other. An object of another kind gives nullptr.
  if (auto* e = dynamic_cast<const unary_function_eval*>(f.object)) return reinterpret_cast<const void*>(e->handler);
  if (auto* u = dynamic_cast<const unary_function_unary*>(f.object))
    return reinterpret_cast<const void*>(u->handler);
  return nullptr;
}

TEST(LibraryCommands, FurtherNamesShareTheirCommandsHandlers) {
  // The two names keep separate objects, hence separate printed names, while the code they run is
  // the same.
  EXPECT_NE(fn_close, fn_fclose);
  EXPECT_EQ(handler_of(fn_close), handler_of(fn_fclose));
  EXPECT_EQ(handler_of(fn_length), handler_of(fn_nops));
  EXPECT_EQ(handler_of(fn_whattype), handler_of(fn_type));
  EXPECT_EQ(handler_of(fn_igcd), handler_of(builtin_name_table().at("gcd").func()));
  EXPECT_EQ(handler_of(fn_powermod), handler_of(builtin_name_table().at("powmod").func()));
  EXPECT_EQ(handler_of(fn_modp), handler_of(builtin_name_table().at("irem").func()));
  EXPECT_EQ(handler_of(fn_interp), handler_of(builtin_name_table().at("lagrange").func()));
  // Names whose command is called through its object: the same result or
  // the same error as the command itself.
  const std::vector<std::pair<const function_ref*, const function_ref*>> forwarded = {
      {&fn_length, &fn_size}, {&fn_nops, &fn_size}, {&fn_indets, &fn_lname}};
  for (const auto& pair : forwarded) {
    const gen arg = gen_from_text("[1,2,3]", nullptr);
    EXPECT_EQ(error_text([&] { function_ref_call(*pair.first, arg, nullptr); }),
              error_text([&] { function_ref_call(*pair.second, arg, nullptr); }))
        << pair.first->name();
  }
}

TEST(LibraryCommands, TimeOfAnEvaluationIsAPositiveDuration) {
  // The argument arrives unevaluated; time evaluates it itself.
  const gen result = gen_eval(gen_from_text("time(2^100+1)", nullptr), 1, nullptr);
  // The result must be a double strictly between 0 and 0.1, so the upper bound also depends on the
  // machine being reasonably fast.
  ASSERT_EQ(result.type, _DOUBLE_);
  EXPECT_GT(result.dbl, 0.0);
  EXPECT_LT(result.dbl, 0.1);
  const gen last = gen_eval(gen_from_text("time()", nullptr), 1, nullptr);
  EXPECT_EQ(last.type, _DOUBLE_);
}

// A shorter list comes before a longer one that it begins. At equal length the first differing
// element decides: [1,5] is less than [2,0] because 1 < 2, and [[1],2] is less than [[1,1],0]
// because [1] is shorter, whatever follows. Equal values are not less than each other, as a strict
// ordering needs.
TEST(LibraryUtilities, ShapeOrder) {
  struct shape_case {
    const char* a;
    const char* b;
    bool less;
  };
  const std::vector<shape_case> cases = {
      {"[1,2]", "[1,2,3]", true},   {"[1,2,3]", "[1,2]", false}, {"[1,5]", "[2,0]", true},
      {"[2,0]", "[1,5]", false},    {"[1,2]", "[1,2]", false},   {"[[1],2]", "[[1,1],0]", true},
      {"1", "2", true},             {"2", "1", false},           {"2", "2", false}};
  for (const auto& c : cases)
    EXPECT_EQ(gen_shape_less(gen_from_text(c.a, nullptr), gen_from_text(c.b, nullptr)), c.less)
        << c.a << " < " << c.b;
}

}  // namespace
}  // namespace zarn
