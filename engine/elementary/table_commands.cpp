/*
 * Turns a sequence of equations into a table, filling the map in place through a reference into
 * the value that is returned.
 */
#include "elementary/table_commands.h"

#include "elementary/commands.h"
#include "values/construct.h"
#include "values/payloads.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_table(const gen& args) {
  gen result = gen_new_table();
  gen_map& table = result.table().m;
  for (const gen& e : gen_to_vecteur(args)) {
    if (!gen_is_symbolic_of(e, fn_equal)) continue;
    const gen& pair = e.symb().argument;
    // The size test guards the two indexed reads below.
    if (pair.type != _VECT || pair.vect().size() != 2) continue;
    table[pair.vect()[0]] = pair.vect()[1];
  }
  return result;
}

}  // namespace zarn
