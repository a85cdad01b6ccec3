// Identifiers: named symbols.
//
// The record is shared by every handle and every _IDNT value that names the
// same symbol; it carries the global value (null when unassigned), the name,
// the stack of context-free local bindings (pairs of binding level and
// value, innermost last) and the quoted flag. The predefined constants are
// also recognised by the identity of their record.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct identifier_record : ref_counted {
  gen* value = nullptr;
  std::string name;
  vecteur local_values;
  char quoted = 0;

  explicit identifier_record(const std::string& n) : name(n) {}
  ~identifier_record() { delete value; }
  identifier_record(const identifier_record&) = delete;
  identifier_record& operator=(const identifier_record&) = delete;
};

inline identifier_record& gen::idnt() const { return *static_cast<identifier_record*>(ref); }

// A handle on a shared identifier record; a handle without a record is a
// null identifier.
class identifier {
 public:
  identifier_record* rec = nullptr;

  identifier() = default;
  explicit identifier(identifier_record* shared) : rec(shared) {
    if (rec) ++rec->ref_count;
  }
  identifier(const identifier& other) : identifier(other.rec) {}
  identifier& operator=(const identifier& other);
  ~identifier();

  bool is_null() const { return rec == nullptr; }
  const std::string& name() const { return rec->name; }
};

identifier identifier_from_cstring(const char* name);
identifier identifier_from_string(const std::string& name);
identifier identifier_with_value(const std::string& name, const gen& value);
identifier identifier_anonymous();
// The handle of an _IDNT value (shares its record).
identifier gen_identifier(const gen& g);
// An _IDNT value sharing the identifier's record, subtype 0.
gen gen_from_identifier(const identifier& id);

void identifier_unassign(identifier& id);
void identifier_push_local(identifier& id, int level, const gen& value);
// The same on the record an _IDNT value holds (no identifier handle made).
void identifier_push_local(identifier_record& rec, int level, const gen& value);
gen identifier_eval(const identifier& id, int level, const gen& unevaluated, eval_context* ctx);
bool identifier_value_eval(const identifier& id, int level, const gen& unevaluated, gen& result,
                           const eval_context* ctx);
gen identifier_local_value(const identifier& id, int level, bool evaluate);
gen identifier_mark_global(const gen& g);
gen identifier_global_eval(const gen& g, int level);
gen identifier_global_eval_resolved(const gen& g, int level);
std::string identifier_print(const identifier& id, const eval_context* ctx);
// While one lives (on this thread), the names it is given print as they
// are: the unit printer names the units it shows quoted (`in`, '+', ````
// for the unit named by one backquote) by their quoted text. Any other name
// prints as elsewhere, except that a name the scanner reads as a keyword
// stays bare (the unit printer decides those). Elsewhere a name holding
// quotes is backquoted as any name that does not read bare.
class quoted_names_scope {
 public:
  explicit quoted_names_scope(std::vector<std::string> names);
  ~quoted_names_scope();
  quoted_names_scope(const quoted_names_scope&) = delete;
  quoted_names_scope& operator=(const quoted_names_scope&) = delete;

 private:
  std::size_t saved_size_;
};
// Whether a live quoted_names_scope (on this thread) was given name.
bool is_quoted_shown_name(const std::string& name);
std::ostream& identifier_print_stream(std::ostream& out, const identifier& id);
// The name of the file that keeps the variable id (its name + ".cas") when
// variables are kept as files; a name with any character other than ASCII
// letters, digits and underscores raises "Bad Argument Value".
std::string identifier_file_name(const identifier& id);

// Predefined identifiers and their values (built by identifiers_startup).
extern gen symbol_euler_gamma, symbol_pi, symbol_infinity, symbol_undef;
extern gen symbol_CST, symbol_PICT;
// g is one of the identifiers pi, infinity, undef and euler_gamma, whose
// names the scanner reads as constants rather than as names.
bool is_predefined_symbol(const gen& g);
extern identifier identifier_break, identifier_continue;
// The single letters: letter_gen('a') .. letter_gen('z'), and letter_gen('I').
const gen& letter_gen(char letter);
extern gen default_variable;  // the identifier x
extern vecteur letter_variables;  // a..i, I, j..z, CST, PICT
extern int local_binding_level;

// a and b are the same identifier record.
inline bool same_identifier(const gen& a, const gen& b) { return a.type == _IDNT && b.type == _IDNT && a.ref == b.ref; }

// g is the identifier `undef`, or `infinity` (identity of the record).
bool gen_is_undef(const gen& g);
bool gen_is_infinity_symbol(const gen& g);
// +infinity is the node +(infinity), -infinity the node -(infinity).
bool gen_is_plus_infinity(const gen& g);
bool gen_is_minus_infinity(const gen& g);
// g is `infinity` or a symbolic node around an infinity (+infinity, -infinity).
bool gen_is_inf(const gen& g);

// Creates the predefined identifiers (after the global constants, before
// any command).
void identifiers_startup();

}  // namespace zarn
