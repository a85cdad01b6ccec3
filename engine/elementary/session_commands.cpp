// rm_a_z, rm_all_vars and version.
#include "elementary/session_commands.h"

#include <cstdio>

#include "arith/equal.h"
#include "input/name_table.h"
#include "platform/files.h"
#include "prog/purge_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

std::string version_text() { return std::string("zarn ") + ZARN_VERSION; }

gen cmd_rm_a_z(const gen& x, const eval_context* ctx) {
  // Deleting files is refused in secure mode, as purge refuses it.
  if (!secure_mode && eval_context_variables_as_files(ctx)) {
    for (char c = 'a'; c <= 'z'; ++c) {
      const std::string file_name = std::string(1, c) + ".cas";
      remove_regular_file(file_name);  // a missing file is passed over
    }
  }
  // A copy: purging may run code that reads the list. The identifier the
  // scanner made under a letter's name is the one user stores reached, so
  // that one is purged when it is a record of its own.
  const vecteur letters = letter_variables;
  const auto& scanned = identifier_table();
  for (const gen& letter : letters) {
    const auto it = scanned.find(letter.idnt().name);
    cmd_purge(it != scanned.end() && it->second.type == _IDNT ? it->second : letter, ctx);
  }
  return x;
}

gen cmd_rm_all_vars(const gen&, const eval_context* ctx) {
  const gen names = cmd_VARS(gen(0), ctx);
  if (names.type != _VECT) return names;
  for (const gen& name : names.vect())
    if (name.type == _IDNT && gen_not_equal(name, symbol_pi)) cmd_purge(name, ctx);
  return names;
}

gen cmd_version(const gen&) { return gen_from_string(version_text()); }

}  // namespace zarn
