// purge, DelVar and VARS.
#include "prog/purge_commands.h"

#include <cstdio>

#include "arith/equal.h"
#include "elementary/elementary_builders.h"
#include "elementary/sto.h"
#include "input/lexer.h"
#include "input/name_table.h"
#include "platform/files.h"
#include "plot/graphic.h"
#include "prog/folders.h"
#include "prog/program_builders.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The type code of symbolic expressions, as the assumption that purge
// stores into a local variable.
constexpr int symbolic_type_code = 8;

// Reads through ctx, so a null context must be handled before this point; purge_one does that by
// sending null to purge_without_context.
bool is_top_level(const eval_context* ctx) { return ctx->top == ctx || ctx->parent == nullptr; }

// Asked only after a removal has been made, so a listener that is signalled finds the new state.
bool signals_changes() { return no_gui_flag == 0 && signal_store_flag; }

// In a child context the symbol table is left alone and the result is that of sto_assign, not the
// former value; at top level the entry really goes.
gen purge_in_context(const gen& x, const eval_context* ctx) {
  if (!is_top_level(ctx)) {
    gen type_code(symbolic_type_code);
    type_code.subtype = 1;
    return sto_assign(gen_from_vecteur(vecteur_of1(type_code), VECT_ASSUME), x, ctx);
  }
  // The context arrives const, yet its own table has to lose an entry.
  eval_context* top = const_cast<eval_context*>(ctx);
  auto it = top->symbols.find(x.idnt().name);
  if (it == top->symbols.end()) return gen_from_string("No such variable " + gen_print(x, ctx));
  // Copied before the erase, which destroys the entry it refers to.
  const gen former = it->second;
  top->symbols.erase(it);
  return former;
}

// Removes x's pair from the current folder; false when the folder holds no
// pair for x (or there is no folder).
bool purge_from_folder(const gen& x, gen& former) {
  // On each false return former is left untouched, and the caller goes on to the identifier's own
  // value.
  if (current_folder.type != _IDNT) return false;
  identifier_record& folder = current_folder.idnt();
  if (!folder.value || folder.value->type != _VECT) return false;
  const gen entries = *folder.value;  // kept alive while the copy is made
  // With pairs [a, 1] and [b, 2], purging a sets former to 1 and stores a list holding only [b,
  // 2]. Elements that are not pairs are kept, and the search ends at the first match.
  vecteur copy(entries.vect());
  for (auto e = copy.begin(); e != copy.end(); ++e) {
    if (e->type != _VECT || e->vect().size() != 2 || !gen_equal(e->vect()[0], x)) continue;
    former = e->vect()[1];
    // The erase invalidates e and the loop's end, so the function must return from here without
    // another iteration.
    copy.erase(e);
    const gen updated = gen_from_vecteur(std::move(copy), VECT_FOLDER);
    *folder.value = updated;
    if (signals_changes())
      function_ref_call(fn_signal, symb_quote(symb_sto(updated, current_folder, false)), nullptr);
    return true;
  }
  return false;
}

// A folder entry hides the identifier's own value: when both exist, this call removes the folder's
// and a second purge reaches the other.
gen purge_without_context(const gen& x) {
  gen former;
  if (purge_from_folder(x, former)) return former;
  identifier_record& r = x.idnt();
  if (!r.value) return gen_from_string(gen_print(x, nullptr) + " not assigned");
  // The folder test comes before anything is removed, the variable's file
  // included, so that a refused removal changes nothing.
  if (r.value->type == _VECT && r.value->subtype == VECT_FOLDER && r.value->vect().size() != 1)
    raise_bad_argument_value_msg("Non-empty folder");
  // In secure mode the file stays on disk, but the value in memory is still removed below.
  if (!secure_mode && eval_context_variables_as_files(nullptr)) {
    const std::string file_name = identifier_file_name(gen_identifier(x));
    remove_regular_file(file_name);  // a missing file is not an error
  }
  // Taken before identifier_unassign, since the result must outlive the identifier's value.
  former = *r.value;
  identifier handle = gen_identifier(x);
  identifier_unassign(handle);
  if (signals_changes()) function_ref_call(fn_signal, symb_quote(purge_make(x)), nullptr);
  return former;
}

// Declared ahead because purge_list and purge_one call each other, which lets nested lists work.
gen purge_one(const gen& a, const eval_context* ctx);

// Elements go in order with no rollback: if one raises an error, those before it are already
// removed. At top level a name listed twice gives its value, then the "No such variable" string.
gen purge_list(const gen& a, const eval_context* ctx) {
  const vecteur& v = a.vect();
  vecteur results;
  results.reserve(v.size());
  for (const gen& e : v) results.push_back(purge_one(e, ctx));
  return gen_from_vecteur(std::move(results), a.subtype);
}

gen purge_one(const gen& a, const eval_context* ctx) {
  if (a.type == _VECT) return purge_list(a, ctx);
  if (a.type != _IDNT) return purge_make(a);
  // The gate comes before either removal path, so an error raised there leaves the variable as it
  // was.
  store_gate(a, ctx);
  return ctx ? purge_in_context(a, ctx) : purge_without_context(a);
}

// Prefers the identifier already in the scanner's table; a name missing there, or entered as
// something other than an identifier, gets one built from the string.
gen identifier_named(const std::string& name) {
  const auto& table = identifier_table();
  auto it = table.find(name);
  if (it != table.end() && it->second.type == _IDNT) return it->second;
  return gen_from_identifier(identifier_from_string(name));
}

}  // namespace

gen cmd_purge(const gen& args, const eval_context* ctx) {
  if (rpn_mode && args.type == _VECT) {
    vecteur stack = args.vect();
    if (stack.empty()) raise_too_few_arguments("purge", ctx);
    // The outcome is dropped: a stack of 5 and a returns just 5, whether or not a had a value.
    purge_one(stack.back(), ctx);
    stack.pop_back();
    return gen_from_vecteur(std::move(stack), VECT_RPN_STACK);
  }
  return purge_one(args, ctx);
}

// With a context args is never read, so VARS(1) lists the same names as VARS().
gen cmd_VARS(const gen& args, const eval_context* ctx) {
  vecteur names;
  if (ctx) {
    const eval_context* top = ctx->top;
    if (!top) return gen_from_vecteur(names);
    for (const auto& entry : top->symbols) names.push_back(identifier_named(entry.first));
    return gen_from_vecteur(std::move(names));
  }
  if (eval_context_variables_as_files(nullptr)) return symbol_undef;
  for (const auto& entry : identifier_table())
    if (entry.second.type == _IDNT && entry.second.idnt().value) names.push_back(entry.second);
  // Folder names are appended without comparing them to those already listed, so a name assigned
  // in both places appears twice.
  if (gen_is_one(args) && current_folder.type == _IDNT) {
    const identifier_record& folder = current_folder.idnt();
    if (folder.value && folder.value->type == _VECT) {
      const gen entries = *folder.value;
      for (const gen& e : entries.vect())
        if (e.type == _VECT && e.vect().size() == 2) names.push_back(e.vect()[0]);
    }
  }
  return gen_from_vecteur(std::move(names));
}

}  // namespace zarn
