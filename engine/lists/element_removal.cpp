/*
 * Removes one position from a string or list, or a set of characters from a string, building a new
 * value and leaving the argument as it was. An integer second argument selects removal by
 * position.
 */
#include "lists/element_removal.h"

#include <string>

#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

gen cmd_suppress(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_suppress, args);
  if (args.vect().size() != 2) raise_bad_argument_type(ctx);
  const gen& s = args.vect()[0];
  const gen& k = args.vect()[1];
  const bool position = k.type == _SMALLINT_;
  // The 0-based position, as a long: k - 1 cannot overflow.
  const long a = position ? static_cast<long>(k.val) - (eval_context_syntax_mode(ctx) != 0 ? 1 : 0) : 0;
  if (s.type == _STRING) {
    const std::string& text = s.str();
    if (position) {
      // A position outside the text returns it unchanged; with a nonzero syntax mode, k = 0
      // becomes -1 and ends here.
      if (a < 0 || a >= static_cast<long>(text.size())) return s;
      std::string out = text;
      out.erase(static_cast<std::size_t>(a), 1);
      return gen_from_string(out);
    }
    if (k.type == _STRING) {
      // The string acts as a set, not a substring: removing "an" from "banana" leaves "b".
      const std::string& removed = k.str();
      std::string out;
      for (char c : text)
        if (removed.find(c) == std::string::npos) out.push_back(c);
      return gen_from_string(out);
    }
    raise_bad_argument_value(ctx);
  }
  if (s.type == _VECT && position) {
    const vecteur& v = s.vect();
    if (a < 0 || a >= static_cast<long>(v.size())) return s;
    vecteur out;
    // The range test above has already returned for an empty list, so the size minus 1 cannot
    // wrap.
    out.reserve(v.size() - 1);
    for (std::size_t i = 0; i < v.size(); ++i)
      if (static_cast<long>(i) != a) out.push_back(v[i]);
    return gen_from_vecteur(std::move(out), s.subtype);
  }
  raise_bad_argument_value(ctx);
}

}  // namespace zarn
