// The fast paths of evaluation without a context give what the general
// paths give: each test sets up a state, evaluates through the entry that
// takes the fast path and through the general routine, and compares the
// values and what the evaluation left behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "arith/eval.h"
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
      : level_(local_binding_level), lookup_(eval_context_local_values_lookup(nullptr)), folder_(current_folder) {}
  ~saved_resolution_state() {
    local_binding_level = level_;
    eval_context_local_values_lookup(nullptr) = lookup_;
    current_folder = folder_;
  }
  saved_resolution_state(const saved_resolution_state&) = delete;
  saved_resolution_state& operator=(const saved_resolution_state&) = delete;

 private:
  int level_;
  bool lookup_;
  gen folder_;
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
  return out;
}

TEST(EvalFastPaths, IdentifiersResolveAsTheGeneralResolution) {
  const gen big = gen_from_text("123456789012345678901234567890", nullptr);
  const gen fraction = gen_from_text("3/7", nullptr);
  const gen sum = gen_from_text("fast_path_other+1", nullptr);
  const std::vector<identifier_state> states = {
      {"global integer", [](identifier& id) { id.rec->value = new gen(5); }},
      {"global big integer", [&](identifier& id) { id.rec->value = new gen(big); }},
      {"global double", [](identifier& id) { id.rec->value = new gen(2.5); }},
      {"global fraction", [&](identifier& id) { id.rec->value = new gen(fraction); }},
      {"global string", [](identifier& id) { id.rec->value = new gen(gen_from_string("ab", false)); }},
      {"global expression", [&](identifier& id) { id.rec->value = new gen(sum); }},
      {"global list", [](identifier& id) { id.rec->value = new gen(gen_from_vecteur(vecteur{gen(1), gen(2)})); }},
      {"unassigned", [](identifier&) {}},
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

}  // namespace
}  // namespace zarn
