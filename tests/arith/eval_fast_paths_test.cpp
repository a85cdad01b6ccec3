// The fast paths of evaluation without a context give what the general
// paths give: each test sets up a state, evaluates through the entry that
// takes the fast path and through the general routine, and compares the
// values and what the evaluation left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/eval.h"
#include "arith/mul.h"
#include "elementary/commands.h"
#include "elementary/integer_commands.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "session/context.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// Saves the process-wide state the resolution of identifiers reads and
// puts it back at the end of a test.
class saved_resolution_state {
 public:
  saved_resolution_state()
      : level_(local_binding_level),
        lookup_(eval_context_local_values_lookup(nullptr)),
        files_(eval_context_variables_as_files(nullptr)),
        secure_(secure_mode),
        folder_(current_folder) {}
  ~saved_resolution_state() {
    local_binding_level = level_;
    eval_context_local_values_lookup(nullptr) = lookup_;
    eval_context_variables_as_files(nullptr) = files_;
    secure_mode = secure_;
    current_folder = folder_;
  }
  saved_resolution_state(const saved_resolution_state&) = delete;
  saved_resolution_state& operator=(const saved_resolution_state&) = delete;

 private:
  int level_;
  bool lookup_;
  bool files_;
  bool secure_;
  gen folder_;
};

// As the front ends run: no graphical front end is told of stores.
class without_front_end {
 public:
  without_front_end() : saved_(no_gui_flag) { no_gui_flag = 1; }
  ~without_front_end() { no_gui_flag = saved_; }
  without_front_end(const without_front_end&) = delete;
  without_front_end& operator=(const without_front_end&) = delete;

 private:
  int saved_;
};

// What an identifier evaluated to, and the state of its record afterwards.
struct resolution {
  std::string printed;
  short type = -1;
  short subtype = -1;
  std::size_t locals_left = 0;
};

// One state of an identifier: how to set it up on a fresh identifier.
struct identifier_state {
  const char* what;
  std::function<void(identifier&)> set_up;
};

resolution resolve(const identifier_state& state, int level, bool general) {
  saved_resolution_state saved;
  eval_context_local_values_lookup(nullptr) = true;
  identifier id = identifier_from_string("fast_path_probe");
  state.set_up(id);
  const gen u = gen_from_identifier(id);
  // gen_eval takes the fast path; identifier_eval is the general
  // resolution (an unchanged identifier comes back as itself).
  const gen r = general ? identifier_eval(id, level, u, nullptr) : gen_eval(u, level, nullptr);
  resolution out{gen_print(r, nullptr), r.type, r.subtype, id.rec->local_values.size()};
  id.rec->local_values.clear();
  eval_context_debug_state(nullptr)->saved_breakpoint_lists.clear();
  return out;
}

TEST(EvalFastPaths, IdentifiersResolveAsTheGeneralResolution) {
  const gen big = gen_from_text("123456789012345678901234567890", nullptr);
  const gen fraction = gen_from_text("3/7", nullptr);
  const gen sum = gen_from_text("fast_path_other+1", nullptr);
  const gen program = gen_from_text("y->y+fast_path_other", nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(program, fn_program));
  const std::vector<identifier_state> states = {
      {"global integer", [](identifier& id) { id.rec->value = new gen(5); }},
      {"global big integer", [&](identifier& id) { id.rec->value = new gen(big); }},
      {"global double", [](identifier& id) { id.rec->value = new gen(2.5); }},
      {"global fraction", [&](identifier& id) { id.rec->value = new gen(fraction); }},
      {"global string", [](identifier& id) { id.rec->value = new gen(gen_from_string("ab", false)); }},
      {"global expression", [&](identifier& id) { id.rec->value = new gen(sum); }},
      {"global list", [](identifier& id) { id.rec->value = new gen(gen_from_vecteur(vecteur{gen(1), gen(2)})); }},
      {"global list of expressions",
       [&](identifier& id) { id.rec->value = new gen(gen_from_vecteur(vecteur{sum, gen(2)}, VECT_SEQUENCE)); }},
      {"global program", [&](identifier& id) { id.rec->value = new gen(program); }},
      {"global program while a program runs",
       [&](identifier& id) {
         id.rec->value = new gen(program);
         eval_context_debug_state(nullptr)->saved_breakpoint_lists.push_back({});
       }},
      {"global identifier", [&](identifier& id) { id.rec->value = new gen(gen_from_text("fast_path_other", nullptr)); }},
      {"unassigned", [](identifier&) {}},
      {"unassigned, variables kept as files",
       [](identifier&) {
         secure_mode = false;
         eval_context_variables_as_files(nullptr) = true;
       }},
      {"unassigned, local bindings ignored",
       [](identifier&) { eval_context_local_values_lookup(nullptr) = false; }},
      {"quoted with a value",
       [](identifier& id) {
         id.rec->value = new gen(5);
         id.rec->quoted = 1;
       }},
      {"folder in force",
       [](identifier& id) {
         id.rec->value = new gen(5);
         current_folder =
             gen_from_identifier(identifier_with_value("fast_path_folder", gen_from_vecteur(vecteur(), VECT_FOLDER)));
       }},
      {"visible local integer",
       [](identifier& id) {
         id.rec->value = new gen(5);
         identifier_push_local(id, 0, gen(7));
         local_binding_level = 1;
       }},
      {"visible local big integer",
       [&](identifier& id) {
         identifier_push_local(id, 0, big);
         local_binding_level = 1;
       }},
      {"visible local expression",
       [&](identifier& id) {
         identifier_push_local(id, 0, sum);
         local_binding_level = 1;
       }},
      {"inner local hides the outer one",
       [](identifier& id) {
         identifier_push_local(id, 0, gen(1));
         identifier_push_local(id, 1, gen(2));
         local_binding_level = 2;
       }},
      {"stale inner local over a visible one",
       [](identifier& id) {
         identifier_push_local(id, 0, gen(1));
         identifier_push_local(id, 1, gen(2));
         local_binding_level = 1;
       }},
      {"stale local over a global value",
       [](identifier& id) {
         id.rec->value = new gen(5);
         identifier_push_local(id, 3, gen(2));
         local_binding_level = 3;
       }},
      {"stale local, unassigned",
       [](identifier& id) {
         identifier_push_local(id, 3, gen(2));
         local_binding_level = 3;
       }},
      {"local bindings ignored by the setting",
       [](identifier& id) {
         id.rec->value = new gen(5);
         identifier_push_local(id, 0, gen(7));
         local_binding_level = 1;
         eval_context_local_values_lookup(nullptr) = false;
       }},
  };
  for (const identifier_state& state : states) {
    for (int level : {1, 2, 25}) {
      const resolution fast = resolve(state, level, false);
      const resolution general = resolve(state, level, true);
      EXPECT_EQ(fast.printed, general.printed) << state.what << ", level " << level;
      EXPECT_EQ(fast.type, general.type) << state.what << ", level " << level;
      EXPECT_EQ(fast.subtype, general.subtype) << state.what << ", level " << level;
      EXPECT_EQ(fast.locals_left, general.locals_left) << state.what << ", level " << level;
    }
  }
}

// ---------------------------------------------------------------------------
// Nodes of binary operators

// The text of a value, or of the error raised while it was computed.
template <class F>
std::string value_or_error(F&& compute) {
  try {
    const gen g = compute();
    return gen_print(g, nullptr) + " [" + std::to_string(g.type) + "," + std::to_string(g.subtype) + "]";
  } catch (const std::runtime_error& e) {
    return std::string("error: ") + e.what();
  }
}

// The general evaluation of op([a, b]): the list evaluated as a list, then
// the command called on it, with its name on the stack for the operators
// that are not sums, products or powers.
gen general_binary_eval(const function_ref& op, const gen& arg, int level, const eval_context* ctx) {
  const gen evaluated = gen_eval(arg, level, ctx);
  const bool named = !(op == fn_plus || op == fn_times || op == fn_pow);
  std::vector<const std::string*>& names = eval_context_function_name_stack(ctx);
  const std::size_t depth = names.size();
  if (named) names.push_back(&op.name());
  try {
    const gen r = function_ref_call(op, evaluated, ctx);
    names.resize(depth);
    return r;
  } catch (...) {
    names.resize(depth);
    throw;
  }
}

TEST(EvalFastPaths, BinaryOperatorNodesComputeWhatTheirCommandsCompute) {
  // Numbers on both sides of the immediate range, doubles, booleans, and
  // values that are no numbers (the general path); small exponents only, so
  // that no power grows beyond what prints at once.
  const std::vector<std::string> common = {"0",    "1",     "-1",          "2",             "2.5",   "-0.0",
                                           "true", "false", "1/3",         "fast_path_x",   "[1,2]", "(1,2)",
                                           "undef", "infinity", "\"ab\"", "fast_path_x+1"};
  std::vector<std::string> operands = common;
  for (const char* more : {"7", "2147483647", "-2147483647", "46341", "2147483648", "-2147483648",
                           "100000000000000000000", "-100000000000000000000", "1e308", "3^200"})
    operands.push_back(more);
  const function_ref* operators[] = {&fn_plus,          &fn_times, &fn_pow,     &fn_less, &fn_less_equal, &fn_greater,
                                     &fn_greater_equal, &fn_same,  &fn_unequal, &fn_irem};
  eval_context context;
  for (const eval_context* ctx : {static_cast<const eval_context*>(nullptr), static_cast<const eval_context*>(&context)}) {
    // The operands are the values of two identifiers, so that evaluating
    // the node evaluates them.
    identifier left = identifier_from_string("fast_path_left");
    identifier right = identifier_from_string("fast_path_right");
    // The parser gives sums and powers a plain list, the other operators a
    // sequence.
    const vecteur operand_names{gen_from_identifier(left), gen_from_identifier(right)};
    const gen args[] = {gen_from_vecteur(operand_names, VECT_LIST), gen_from_vecteur(operand_names, VECT_SEQUENCE)};
    for (const std::string& a : operands) {
      for (const std::string& b : operands) {
        const bool small_exponent = std::find(common.begin(), common.end(), b) != common.end();
        const gen va = gen_eval(gen_from_text(a, nullptr), 1, nullptr);
        const gen vb = gen_eval(gen_from_text(b, nullptr), 1, nullptr);
        if (ctx) {
          context.symbols["fast_path_left"] = va;
          context.symbols["fast_path_right"] = vb;
        } else {
          delete left.rec->value;
          left.rec->value = new gen(va);
          delete right.rec->value;
          right.rec->value = new gen(vb);
        }
        for (const function_ref* op : operators) {
          if (*op == fn_pow && !small_exponent) continue;
          for (const gen& arg : args) {
            const gen node = gen_symbolic(*op, arg);
            const std::string fast = value_or_error([&] { return gen_eval(node, 25, ctx); });
            const std::string general = value_or_error([&] { return general_binary_eval(*op, arg, 25, ctx); });
            EXPECT_EQ(fast, general) << a << " " << op->name() << " " << b << (ctx ? " in a context" : "")
                                     << (arg.subtype == VECT_SEQUENCE ? " (sequence)" : "");
          }
        }
      }
    }
  }
}

// Lists whose elements are values already (kept as they are, a sequence
// among them not spliced when it comes before the first element that
// changes) or identifiers.
TEST(EvalFastPaths, BinaryOperatorNodesOverLiteralElements) {
  eval_context context;
  context.symbols["fast_path_three"] = gen(3);
  const gen three = gen_from_text("fast_path_three", nullptr);
  const gen unassigned = gen_from_text("fast_path_free", nullptr);
  const gen sequence = gen_from_vecteur(vecteur{gen(1), gen(2)}, VECT_SEQUENCE);
  const vecteur shapes[] = {{sequence, three}, {three, sequence}, {sequence, gen(5)}, {gen(5), sequence},
                            {unassigned, gen(5)}, {gen(5), gen(7)}, {sequence, sequence}, {three, three}};
  const function_ref* operators[] = {&fn_plus,          &fn_times, &fn_pow,     &fn_less, &fn_less_equal, &fn_greater,
                                     &fn_greater_equal, &fn_same,  &fn_unequal, &fn_irem};
  for (const vecteur& shape : shapes) {
    for (short subtype : {VECT_LIST, VECT_SEQUENCE}) {
      const gen arg = gen_from_vecteur(shape, subtype);
      for (const function_ref* op : operators) {
        const gen node = gen_symbolic(*op, arg);
        const std::string fast = value_or_error([&] { return gen_eval(node, 25, &context); });
        const std::string general = value_or_error([&] { return general_binary_eval(*op, arg, 25, &context); });
        EXPECT_EQ(fast, general) << text(arg) << " under " << op->name();
      }
    }
  }
}

// irem of two immediates, in the node evaluator and in the command, against
// the route of big integers: a + b 2^40 has the same residue as a.
TEST(EvalFastPaths, RemaindersOfImmediates) {
  const int values[] = {0, 1, -1, 2, -2, 3, -3, 7, -7, 10, -10, 2147483647, -2147483647};
  for (int a : values) {
    for (int b : values) {
      const gen pair = gen_from_vecteur(vecteur{gen(a), gen(b)}, VECT_SEQUENCE);
      const gen shifted = gen_add(gen(a), gen_mul(gen(b), gen_from_int64(std::int64_t{1} << 40)));
      ASSERT_EQ(shifted.type == _BIGINT, b != 0);
      const gen expected = cmd_irem(gen_from_vecteur(vecteur{shifted, gen(b)}, VECT_SEQUENCE), nullptr);
      const std::string context = std::to_string(a) + " " + std::to_string(b);
      EXPECT_EQ(text(cmd_irem(pair, nullptr)), b == 0 ? std::to_string(a) : text(expected)) << context;
      EXPECT_EQ(text(gen_eval(gen_symbolic(fn_irem, pair), 1, nullptr)), text(cmd_irem(pair, nullptr))) << context;
      if (b != 0) {
        const long long r = std::stoll(text(expected));
        EXPECT_TRUE(r >= 0 && r < std::llabs(b) && (a - r) % b == 0) << context;
      }
    }
  }
}

// The negation of a number computes what the command - computes.
TEST(EvalFastPaths, NegatedNumbers) {
  const char* numbers[] = {"0", "1", "-1", "2147483647", "-2147483647", "2147483648", "-2147483648",
                           "100000000000000000000", "2.5", "-0.0", "1e308"};
  for (const char* text_number : numbers) {
    const gen n = gen_eval(gen_from_text(text_number, nullptr), 1, nullptr);
    const gen node = gen_symbolic(fn_minus, n);
    const std::string fast = value_or_error([&] { return gen_eval(node, 25, nullptr); });
    const std::string general = value_or_error([&] { return function_ref_call(fn_minus, n, nullptr); });
    EXPECT_EQ(fast, general) << text_number;
  }
}

// A program node evaluates to itself while no program runs (the command
// program would rebuild it as it is); inside a running program it captures
// the values of its free variables as before.
TEST(EvalFastPaths, ProgramNodesOutsideAndInsidePrograms) {
  const without_front_end no_front_end;
  gen_eval(gen_from_text("fast_path_free_value:=7", nullptr), 1, nullptr);
  const gen program = gen_eval(gen_from_text("fast_path_p(x):=x+fast_path_free_value", nullptr), 1, nullptr);
  ASSERT_TRUE(gen_is_symbolic_of(program, fn_program));
  const gen outside = gen_eval(program, 25, nullptr);
  EXPECT_EQ(outside.ref, program.ref);
  const gen rebuilt = function_ref_call(fn_program, program.symb().argument, nullptr);
  EXPECT_EQ(text(outside), text(rebuilt));
  EXPECT_EQ(rebuilt.symb().operation, program.symb().operation);

  debug_state& d = *eval_context_debug_state(nullptr);
  d.saved_breakpoint_lists.push_back({});
  const gen inside = gen_eval(program, 25, nullptr);
  const gen captured = function_ref_call(fn_program, program.symb().argument, nullptr);
  d.saved_breakpoint_lists.pop_back();
  EXPECT_EQ(text(inside), text(captured));
  EXPECT_EQ(text(inside), " (x)->x+7");  // the free variable's value is in
  identifier free_name = gen_identifier(gen_from_text("fast_path_free_value", nullptr));
  identifier_unassign(free_name);
  identifier fast_path_p = gen_identifier(gen_from_text("fast_path_p", nullptr));
  identifier_unassign(fast_path_p);
}

// The operands are evaluated once each, left to right, whatever the
// operator does with them.
TEST(EvalFastPaths, OperandsAreEvaluatedOnceInOrder) {
  const without_front_end no_front_end;
  eval_context context;
  context.symbols["fast_path_count"] = gen(0);
  // Each operand adds one to the counter and gives the counter's new
  // value times its weight.
  const gen node = gen_from_text("(fast_path_count:=fast_path_count+1)*10 < (fast_path_count:=fast_path_count+1)", nullptr);
  EXPECT_EQ(text(gen_eval(node, 25, &context)), "0");  // 10 < 2
  EXPECT_EQ(text(context.symbols["fast_path_count"]), "2");
  const gen sum = gen_from_text("(fast_path_count:=fast_path_count+1)*10 + (fast_path_count:=fast_path_count+1)", nullptr);
  EXPECT_EQ(text(gen_eval(sum, 25, &context)), "34");  // 30 + 4
  EXPECT_EQ(text(context.symbols["fast_path_count"]), "4");
}

}  // namespace
}  // namespace zarn
