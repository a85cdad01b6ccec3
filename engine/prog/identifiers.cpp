/*
 * Gathers names from expression trees by recursive descent through lists and node arguments. One
 * deduplicating walk serves both the identifier listing and the membership query, while two
 * further walks understand local blocks and first reduce their declarations to bare variables. The
 * scan for globals falls back on the plain identifier list for a node it has no case for. Results
 * are appended to the caller's lists, so several calls can build up one result.
 */
#include "prog/identifiers.h"

#include <string_view>
#include <unordered_set>

#include "arith/equal.h"
#include "elementary/commands.h"
#include "prog/binding.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/identifier.h"

namespace zarn {

namespace {

// The names already in out, so that each identifier is added once in time
// independent of how many were found (a linear search made a text with
// thousands of names slow to read where every unit renames its names).
using seen_names = std::unordered_set<std::string_view>;

// The set keeps views rather than copies, so the names seen must stay alive until the walk ends.
// Insertion succeeds only on first sight, which keeps out in order of first occurrence.
void collect_identifiers_walk(const gen& e, vecteur& out, seen_names& seen, bool skip_defaults) {
  check_stack_depth();
  if (e.type == _IDNT) {
    if (seen.insert(e.idnt().name).second) out.push_back(e);
  } else if (e.type == _VECT) {
    for (const gen& x : e.vect()) collect_identifiers_walk(x, out, seen, skip_defaults);
  } else if (e.type == _SYMB) {
    const gen& a = e.symb().argument;
    // Only a three-part program has its defaults, element 1, passed over; any other shape takes
    // the general path below.
    if (skip_defaults && e.symb().operation == fn_program && is_list_of(a, 3)) {
      collect_identifiers_walk(a.vect()[0], out, seen, skip_defaults);
      collect_identifiers_walk(a.vect()[2], out, seen, skip_defaults);
      return;
    }
    collect_identifiers_walk(a, out, seen, skip_defaults);
  }
}

// The identifiers of e not yet in out, appended in the order met.
void collect_identifiers_into(const gen& e, vecteur& out, bool skip_defaults) {
  // Seeding from out prevents repeats across calls: with out holding x, an expression in x and y
  // adds only y.
  seen_names seen;
  for (const gen& x : out)
    if (x.type == _IDNT) seen.insert(x.idnt().name);
  collect_identifiers_walk(e, out, seen, skip_defaults);
}

}  // namespace

void collect_identifiers(const gen& e, vecteur& out) { collect_identifiers_into(e, out, true); }

void collect_identifiers_all(const gen& e, vecteur& out) { collect_identifiers_into(e, out, false); }

void collect_local_variables(const gen& e, vecteur& out, const eval_context* ctx) {
  check_stack_depth();
  if (e.type == _VECT) {
    for (const gen& x : e.vect()) collect_local_variables(x, out, ctx);
    return;
  }
  if (e.type != _SYMB) return;
  const gen& a = e.symb().argument;
  if (e.symb().operation == fn_local && is_list_of(a, 2)) {
    // Initial values in the declarations are not walked, and a name declared in two nested blocks
    // is appended twice.
    for (const gen& name : strip_declarations(gen_to_vecteur(a.vect()[0]))) out.push_back(name);
    collect_local_variables(a.vect()[1], out, ctx);
    return;
  }
  collect_local_variables(a, out, ctx);
}

std::string indent_and_join_lines(const std::vector<std::string>& lines) {
  std::string text;
  // No line end is added, so an entry that should end its line must bring its own.
  for (const std::string& line : lines) text += "  " + line;
  return text;
}

vecteur expression_identifiers(const gen& e) {
  vecteur out;
  collect_identifiers(e, out);
  return out;
}

gen cmd_lname(const gen& e) { return gen_from_vecteur(expression_identifiers(e)); }

gen cmd_has(const gen& args) {
  if (!is_pair(args)) return has_make(args);
  return gen(vecteur_position(expression_identifiers(args.vect()[0]), args.vect()[1]));
}

vecteur strip_declarations(const vecteur& names) {
  vecteur out;
  out.reserve(names.size());
  for (const gen& d : names) {
    // An assignment keeps its target last, so x := 5, held as sto(5, x), yields x; an empty or
    // non-list argument goes to bound_variable_of instead.
    if ((gen_is_symbolic_of(d, fn_sto) || gen_is_symbolic_of(d, fn_array_sto)) &&
        d.symb().argument.type == _VECT && !d.symb().argument.vect().empty())
      out.push_back(d.symb().argument.vect().back());
    else
      out.push_back(bound_variable_of(d));
  }
  return out;
}

void collect_global_names(const gen& body, const vecteur& declared, vecteur& equations, vecteur& globals) {
  check_stack_depth();
  if (body.type == _VECT) {
    for (const gen& x : body.vect()) collect_global_names(x, declared, equations, globals);
    return;
  }
  if (body.type == _SYMB) {
    const function_ref& op = body.symb().operation;
    const gen& a = body.symb().argument;
    const bool two = is_list_of(a, 2);
    if (op == fn_local && two) {
      // Extending a copy confines the locals to this block's body: the same name used after the
      // block still counts as global.
      vecteur extended = declared;
      for (const gen& name : strip_declarations(gen_to_vecteur(a.vect()[0]))) extended.push_back(name);
      collect_global_names(a.vect()[1], extended, equations, globals);
      return;
    }
    // These nodes are opened part by part so that equations directly inside them are reached; in a
    // node without a case here, an equation only contributes its names.
    if (op == fn_bloc || op == fn_for || op == fn_ifte) {
      collect_global_names(a, declared, equations, globals);
      return;
    }
    if (op == fn_equal && two) {
      // The walk stops at an equation whether or not it is recorded, so its names are not added to
      // globals from here.
      if (a.vect()[0].type != _SMALLINT_) equations.push_back(body);
      return;
    }
    if (op == fn_of && two) {
      collect_global_names(a.vect()[1], declared, equations, globals);
      return;
    }
  }
  // A position of 0 means absent, so a name is added only when it is neither listed nor declared.
  for (const gen& name : expression_identifiers(body))
    if (!vecteur_position(globals, name) && !vecteur_position(declared, name)) globals.push_back(name);
}

vecteur identifiers_without_local_binding(const vecteur& list, const eval_context* ctx) {
  vecteur out;
  for (const gen& x : list) {
    if (x.type != _IDNT) continue;
    // With a context the test is by name in that context's table alone; values held by the
    // identifier itself are not consulted.
    const bool bound = ctx ? ctx->symbols.count(x.idnt().name) != 0 : !x.idnt().local_values.empty();
    if (!bound) out.push_back(x);
  }
  return out;
}

}  // namespace zarn
