#include "values/identifier.h"
#include "platform/startup_code.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>

#include "arith/arith.h"
#include "elementary/commands.h"
#include "input/lexer.h"
#include "platform/crt_rand.h"
#include "prog/folders.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/read_stream.h"

namespace zarn {

gen symbol_euler_gamma, symbol_pi, symbol_infinity, symbol_undef;

bool is_predefined_symbol(const gen& g) {
  if (g.type != _IDNT) return false;
  const identifier_record* rec = &g.idnt();
  for (const gen* s : {&symbol_pi, &symbol_infinity, &symbol_undef, &symbol_euler_gamma})
    if (s->type == _IDNT && rec == &s->idnt()) return true;
  return false;
}
gen symbol_CST, symbol_PICT;
identifier identifier_break, identifier_continue;
gen default_variable;
vecteur letter_variables;
int local_binding_level = 0;

namespace {

// The gens of the single letters a..z (by position) and of I.
gen letter_gens[26];
gen letter_gen_I;

bool is_idnt_of(const gen& g, const gen& symbol) {
  return g.type == _IDNT && symbol.type == _IDNT && g.ref == symbol.ref;
}

// A variable file is only read for names made of ASCII letters, digits and
// underscores: the file name is the variable's name plus a suffix, and no
// such name can leave the current folder (no separator, no "..", no blank).
bool is_plain_file_name(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Restores the process-wide local-values setting when the evaluation ends,
// by a result or by an error.
class local_values_lookup_off {
 public:
  local_values_lookup_off() : saved_(eval_context_local_values_lookup(nullptr)) {
    eval_context_local_values_lookup(nullptr) = false;
  }
  ~local_values_lookup_off() { eval_context_local_values_lookup(nullptr) = saved_; }
  local_values_lookup_off(const local_values_lookup_off&) = delete;
  local_values_lookup_off& operator=(const local_values_lookup_off&) = delete;

 private:
  bool saved_;
};

// Evaluates a value stored in a context's symbol table in the top-level
// context; the stored value itself when evaluation changes nothing.
gen eval_stored_value(const gen& stored, int level, const eval_context* ctx) {
  gen evaluated;
  if (in_eval(stored, level, evaluated, ctx->top)) return evaluated;
  return stored;
}

// Context-free resolution (no context given).
bool identifier_value_eval_free(const identifier& id, int level, const gen& unevaluated, gen& result) {
  identifier_record& r = *id.rec;
  const bool local_lookup = eval_context_local_values_lookup(nullptr);

  if (local_lookup && !r.local_values.empty()) {
    result = identifier_local_value(id, level, true);
    // When every binding was stale the lookup emptied the stack: the
    // identifier is then resolved as one without local bindings, so that
    // its global value becomes visible again.
    if (!r.local_values.empty()) return true;
  }

  if (r.quoted) return false;

  if (current_folder.type == _IDNT) {
    const identifier_record& folder = current_folder.idnt();
    if (folder.value && folder.value->type == _VECT) {
      const gen pairs = *folder.value;  // kept alive during the lookup
      result = pair_list_lookup(pairs.vect(), unevaluated);
      // The lookup gives the key itself back when no pair matches.
      return !gen_is_same_object(result, unevaluated);
    }
  }

  if (r.value) {
    const gen stored = *r.value;  // the evaluation may reassign the identifier
    result = gen_eval(stored, level, nullptr);
    return true;
  }

  // The file named after the variable, in the current folder only (the
  // name has no folder part); a file that is missing, unreadable or
  // damaged leaves the identifier itself.
  if (!secure_mode && eval_context_variables_as_files(nullptr) && is_plain_file_name(r.name)) {
    gen read;
    if (variable_file_read(r.name + variable_file_suffix, letter_variables, read, nullptr)) {
      if (!front_end_flag) {
        delete r.value;
        r.value = new gen(read);
        result = gen_eval(read, level, nullptr);
      } else {
        result = read;
      }
      return true;
    }
  }

  result = unevaluated;
  if (!local_lookup && result.type == _IDNT) result.subtype = IDNT_GLOBAL;
  return true;
}

// The global gen of a predefined identifier holds its record for the run.
void make_predefined(gen& global, const identifier& id) { global = gen_from_identifier(id); }

}  // namespace

// ---------------------------------------------------------------------------
// Handles

identifier& identifier::operator=(const identifier& other) {
  identifier_record* old = rec;
  rec = other.rec;
  if (rec) ++rec->ref_count;  // share the source first: self-assignment is safe
  if (old && --old->ref_count == 0) delete old;
  return *this;
}

identifier::~identifier() {
  if (rec && --rec->ref_count == 0) delete rec;
}

identifier identifier_from_cstring(const char* name) { return identifier_from_string(std::string(name)); }

identifier identifier_from_string(const std::string& name) {
  identifier id;
  id.rec = new identifier_record(name);  // count 1, owned by id
  return id;
}

identifier identifier_with_value(const std::string& name, const gen& value) {
  identifier id = identifier_from_string(name);
  id.rec->value = new gen(value);
  return id;
}

identifier identifier_anonymous() { return identifier_from_string(" " + std::to_string(crt_rand())); }

identifier gen_identifier(const gen& g) {
  if (g.type != _IDNT) raise_bad_argument_type(nullptr);
  return identifier(&g.idnt());
}

gen gen_from_identifier(const identifier& id) {
  // A value cannot hold a null identifier: every reader of an _IDNT value
  // reaches its record.
  if (id.is_null()) raise_bad_argument_type(nullptr);
  ++id.rec->ref_count;
  return gen(_IDNT, 0, id.rec);
}

void identifier_unassign(identifier& id) {
  if (id.is_null()) return;
  delete id.rec->value;
  id.rec->value = nullptr;
}

void identifier_push_local(identifier& id, int level, const gen& value) {
  if (id.is_null()) raise_bad_argument_type(nullptr);
  identifier_push_local(*id.rec, level, value);
}

void identifier_push_local(identifier_record& rec, int level, const gen& value) {
  rec.local_values.push_back(gen(level));
  rec.local_values.push_back(value);
}

// ---------------------------------------------------------------------------
// Evaluation

gen identifier_eval(const identifier& id, int level, const gen& unevaluated, eval_context* ctx) {
  if (id.is_null()) raise_bad_argument_type(nullptr);
  if (level > 0) {
    gen result(0);
    if (identifier_value_eval(id, level - 1, unevaluated, result, ctx)) return result;
    return gen_from_identifier(id);
  }
  if (level < 0) {
    // The value without evaluation.
    if (ctx) {
      auto it = ctx->symbols.find(id.rec->name);
      if (it != ctx->symbols.end()) return it->second;
    } else {
      const vecteur& lv = id.rec->local_values;
      if (lv.size() >= 2 && lv[lv.size() - 2].val < local_binding_level) return lv.back();
    }
  }
  return unevaluated;
}

bool identifier_value_eval(const identifier& id, int level, const gen& unevaluated, gen& result,
                           const eval_context* ctx) {
  if (id.is_null()) raise_bad_argument_type(nullptr);
  if (!ctx) return identifier_value_eval_free(id, level, unevaluated, result);

  // With a context only the chain of symbol tables counts: the child
  // contexts made by `bind`, then the top-level context.
  const std::string& name = id.rec->name;
  for (const eval_context* c = ctx; c; c = c->parent) {
    if (c->parent) {
      auto it = c->symbols.find(name);
      if (it == c->symbols.end()) continue;
      const gen stored = it->second;  // the evaluation may change the table
      result = eval_stored_value(stored, level, ctx);
      return true;
    }
    if (c->quoted_names && !c->quoted_names->empty()) {
      for (const gen& q : *c->quoted_names)
        if (gen_equal(q, unevaluated)) return false;
    }
    auto it = c->symbols.find(name);
    if (it == c->symbols.end()) return false;
    const gen stored = it->second;
    result = eval_stored_value(stored, level, ctx);
    return true;
  }
  return false;
}

gen identifier_local_value(const identifier& id, int level, bool evaluate) {
  if (id.is_null()) raise_bad_argument_type(nullptr);
  vecteur& lv = id.rec->local_values;
  // Stale bindings (level no longer below local_binding_level) are erased
  // here, lazily. With no visible binding left the identifier is unbound:
  // the result is the identifier itself, not evaluated.
  std::size_t end = lv.size() - lv.size() % 2;
  if (end >= 2 && lv[end - 2].val >= local_binding_level) {
    while (end >= 2 && lv[end - 2].val >= local_binding_level) end -= 2;
    lv.erase(lv.begin() + static_cast<std::ptrdiff_t>(end), lv.end());
  }
  if (end < 2) return gen_from_identifier(id);
  const gen candidate = lv[end - 1];
  if (evaluate) return identifier_global_eval(candidate, level);
  return candidate;
}

gen identifier_mark_global(const gen& g) {
  check_stack_depth();
  switch (g.type) {
    case _VECT: return apply_elementwise(g, identifier_mark_global);
    case _SYMB: {
      const symbolic_node& s = g.symb();
      if (s.operation == fn_program) return g;
      return gen_symbolic(s.operation, identifier_mark_global(s.argument));
    }
    case _IDNT: {
      gen marked(g);
      marked.subtype = IDNT_GLOBAL;
      return marked;
    }
    default: return g;
  }
}

gen identifier_global_eval(const gen& g, int level) {
  if (g.type <= _POLYNOME) return g;
  gen evaluated;
  {
    local_values_lookup_off off;
    evaluated = gen_eval(g, level, nullptr);
  }
  return identifier_mark_global(evaluated);
}

gen identifier_global_eval_resolved(const gen& g, int level) {
  if (g.type <= _POLYNOME) return g;
  gen evaluated;
  {
    local_values_lookup_off off;
    evaluated = gen_eval(g, level, nullptr);
    if (evaluated.type == _IDNT) {
      const identifier id = gen_identifier(evaluated);
      gen value = identifier_eval(id, level, evaluated, nullptr);
      if (identifier_assumed_value_resolve(evaluated, value, true, nullptr)) evaluated = value;
    }
  }
  return identifier_mark_global(evaluated);
}

// ---------------------------------------------------------------------------
// Printing

namespace {

// The bytes the scanner takes into a name after its first letter: ASCII
// letters and digits, "_", "." and "~", and the Latin-1 letters.
bool is_name_byte(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalnum(u) || u == '_' || u == '.' || u == '~') return true;
  return u == 0xB5 || u == 0xBD || (u >= 0xC0 && u <= 0xC4) || (u >= 0xC8 && u <= 0xCF) || (u >= 0xD2 && u <= 0xD6) ||
         (u >= 0xD9 && u <= 0xDD) || (u >= 0xE0 && u <= 0xE4) || (u >= 0xE7 && u <= 0xEF) || (u >= 0xF1 && u <= 0xF6) ||
         (u >= 0xF9 && u <= 0xFD) || u == 0xFF;
}

}  // namespace

namespace {
// The names of the live quoted_names_scope objects, the innermost last, and
// how many of them live.
thread_local std::vector<std::string> quoted_shown_names;
thread_local int quoted_names_scopes = 0;
}  // namespace

quoted_names_scope::quoted_names_scope(std::vector<std::string> names) : saved_size_(quoted_shown_names.size()) {
  quoted_shown_names.insert(quoted_shown_names.end(), std::make_move_iterator(names.begin()),
                            std::make_move_iterator(names.end()));
  ++quoted_names_scopes;
}

quoted_names_scope::~quoted_names_scope() {
  quoted_shown_names.resize(saved_size_);
  --quoted_names_scopes;
}

bool is_quoted_shown_name(const std::string& name) {
  return std::find(quoted_shown_names.begin(), quoted_shown_names.end(), name) != quoted_shown_names.end();
}

std::string identifier_print(const identifier& id, const eval_context* ctx) {
  if (id.is_null()) return "null__IDNT";
  const int mode = eval_context_syntax_mode(ctx);
  if (symbol_pi.type == _IDNT && id.rec == &symbol_pi.idnt()) {
    if (mode == 1) return "Pi";
    if (mode == 2) return "PI";
    return id.rec->name;
  }
  const std::string& name = id.rec->name;
  if ((mode == 0 && name == "i") || (mode != 0 && name == "I")) return "i_i";
  // A name that would not read back bare (a blank or another character
  // that no name is scanned with in it, or no character at all: ``) keeps
  // its backquotes. A printer that shows a name quoted already (the unit
  // 1_`in`, 1_'+') names it with its quotes: those are kept as they are
  // while it prints (quoted_names_scope). Only the names it gave are: a
  // name that merely looks quoted (`a``b` holds a backquote) is backquoted
  // as any other, its backquotes doubled.
  const bool quoted = quoted_names_scopes > 0 && is_quoted_shown_name(name);
  // A name starts with a letter: after a digit or a dot the rest would read
  // as a number and what follows it (`1a` printed 1a, read back as 1*a), a
  // lone _ as the unit operator. A name of digits alone (the parameter 1 of
  // (1)->x) prints as the number, which reads back as the same text when it
  // has no leading zero (00 reads back as 0); the name of a unit (_m) keeps
  // its underscore, when a letter follows it as it starts a unit's name (__
  // and _.a did not read after the unit operator).
  const auto is_digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const auto is_letter = [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || (is_name_byte(c) && static_cast<unsigned char>(c) >= 0x80);
  };
  const bool name_start = !name.empty() && is_name_byte(name[0]) && name[0] != '.' &&
                          (name[0] != '_' || (name.size() > 1 && is_letter(name[1]))) &&
                          (!is_digit(name[0]) ||
                           (std::all_of(name.begin(), name.end(), is_digit) && (name[0] != '0' || name.size() == 1)));
  // A name the scanner reads bare as a keyword or constant of the syntax
  // (e as exp(1) in the own and the calculator syntaxes, D as the
  // derivative operator in modes 1 and 2, minus, Pi, Digits, the constant
  // pi for a variable named pi) keeps them too. The unit printer shows its
  // names as it decides (1_in, 1_undef). A name starting with _ is a
  // unit's and reads bare as the unit operator and the unit's name (_m), by
  // rule; one the scanner reads otherwise (_minus, the quoted operator;
  // _h_x, the constant _h_ and x) is backquoted.
  const auto reads_otherwise = [&id, &name, &is_digit, ctx]() {
    if (quoted_names_scopes > 0 || is_digit(name[0])) return false;
    eval_context* c = const_cast<eval_context*>(ctx);
    if (scanner_reads_back_identifier(gen_from_identifier(id), c)) return false;
    return name[0] != '_' || !scanner_reads_unit_operator_first(name, c);
  };
  // Two dots inside a name read as the range operator.
  if (!quoted && (!name_start || !std::all_of(name.begin(), name.end(), is_name_byte) ||
                  name.find("..") != std::string::npos || reads_otherwise())) {
    // A backquote of the name is doubled, as the scanner reads it.
    std::string text = "`";
    for (const char c : name) text += c == '`' ? std::string("``") : std::string(1, c);
    return text + "`";
  }
  return name;
}

std::ostream& identifier_print_stream(std::ostream& out, const identifier& id) {
  return out << identifier_print(id, nullptr);
}

std::string identifier_file_name(const identifier& id) {
  if (id.is_null() || !is_plain_file_name(id.rec->name))
    raise_bad_argument_value_msg("No variable file for this name");
  return id.rec->name + variable_file_suffix;
}

// ---------------------------------------------------------------------------
// Predefined identifiers

const gen& letter_gen(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter_gens[letter - 'a'];
  if (letter == 'I') return letter_gen_I;
  raise_bad_argument_value(nullptr);
}

bool gen_is_undef(const gen& g) { return is_idnt_of(g, symbol_undef); }

bool gen_is_infinity_symbol(const gen& g) { return is_idnt_of(g, symbol_infinity); }

bool gen_is_plus_infinity(const gen& g) {
  return gen_is_symbolic_of(g, fn_plus) && gen_is_infinity_symbol(g.symb().argument);
}

bool gen_is_minus_infinity(const gen& g) {
  return gen_is_symbolic_of(g, fn_minus) && gen_is_infinity_symbol(g.symb().argument);
}

bool gen_is_inf(const gen& g) {
  // Down the chain of nodes over nodes, as a loop: the chain is as long as
  // the value is deep.
  const gen* h = &g;
  while (!gen_is_infinity_symbol(*h)) {
    if (h->type != _SYMB) return false;
    h = &h->symb().argument;
  }
  return true;
}

ZARN_STARTUP_CODE void identifiers_startup() {
  make_predefined(symbol_euler_gamma, identifier_with_value("euler_gamma", gen(0.5772156649015329)));
  make_predefined(symbol_pi, identifier_with_value("pi", gen(3.141592653589793)));
  make_predefined(symbol_infinity, identifier_from_string("infinity"));
  make_predefined(symbol_undef, identifier_from_string("undef"));

  // The letters, with I created right after i; x is also the default
  // variable of the commands.
  for (char c = 'a'; c <= 'z'; ++c) {
    const char name[2] = {c, 0};
    make_predefined(letter_gens[c - 'a'], identifier_from_cstring(name));
    if (c == 'x') default_variable = letter_gens[c - 'a'];
    if (c == 'i') make_predefined(letter_gen_I, identifier_from_cstring("I"));
  }
  make_predefined(symbol_CST, identifier_from_cstring("CST"));
  make_predefined(symbol_PICT, identifier_from_cstring("PICT"));

  // a..i, I, j..z, CST, PICT, ended by the integer 0.
  vecteur letters;
  for (char c = 'a'; c <= 'i'; ++c) letters.push_back(letter_gens[c - 'a']);
  letters.push_back(letter_gen_I);
  for (char c = 'j'; c <= 'z'; ++c) letters.push_back(letter_gens[c - 'a']);
  letters.push_back(symbol_CST);
  letters.push_back(symbol_PICT);
  letters.push_back(gen(0));
  letter_variables.clear();
  for (const gen& g : letters) {
    if (g.type == _SMALLINT_ && g.val == 0) break;
    letter_variables.push_back(g);
  }

  identifier_break = identifier_from_string("break");
  identifier_continue = identifier_from_string("continue");
}

}  // namespace zarn
