// Assignment: stores into variables, list elements, table entries, folder
// entries and lists of targets, all behind one gate (store_gate).
#include "elementary/sto.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "arith/equal.h"
#include "arith/eval.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/lexer.h"
#include "platform/files.h"
#include "plot/graphic.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "session/context.h"
#include "session/interrupt.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/elementwise.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/payloads.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

bool signal_store_flag = true;

namespace {

// Subtype of the raw-pointer value that locks a variable to one context.
constexpr short lock_subtype = 4;

// The same record, or two records of one name.
bool same_identifier_or_name(const gen& a, const gen& b) {
  return a.type == _IDNT && b.type == _IDNT && (a.ref == b.ref || a.idnt().name == b.idnt().name);
}

// undef is a constant as pi and infinity are: a value stored into it would
// stand for every undefined result that follows (a syntax error recovered
// as undef could assign it).
bool is_reserved_word(const gen& x) {
  return same_identifier_or_name(x, symbol_pi) || same_identifier_or_name(x, symbol_infinity) ||
         same_identifier_or_name(x, symbol_undef);
}

// The value now held by the variable x where a store into it would go: the
// nearest child context of the chain holding the name, else the top-level
// table; without a context the innermost local value (unless the target is
// marked global), else the global value. Null when x holds nothing there.
const gen* current_slot(const gen& x, const eval_context* ctx) {
  const std::string& name = x.idnt().name;
  if (ctx) {
    for (const eval_context* c = ctx; c && c->parent; c = c->parent) {
      auto it = c->symbols.find(name);
      if (it != c->symbols.end()) return &it->second;
    }
    const eval_context* global = ctx->top ? ctx->top : ctx;
    auto it = global->symbols.find(name);
    return it == global->symbols.end() ? nullptr : &it->second;
  }
  const identifier_record& r = x.idnt();
  if (!r.local_values.empty() && x.subtype != IDNT_GLOBAL) return &r.local_values.back();
  return r.value;
}

// x occurs in g (as a variable of an expression, an element of a list or a
// key or value of a table).
bool contains_identifier(const gen& g, const gen& x) {
  check_stack_depth();
  switch (g.type) {
    case _IDNT: return same_identifier_or_name(g, x);
    case _VECT:
      for (const gen& e : g.vect())
        if (contains_identifier(e, x)) return true;
      return false;
    case _SYMB: return contains_identifier(g.symb().argument, x);
    case _TABLE:
      for (const auto& kv : g.table().m)
        if (contains_identifier(kv.first, x) || contains_identifier(kv.second, x)) return true;
      return false;
    default: return false;
  }
}

// g holds the payload p somewhere inside (g itself included).
bool holds_payload(const gen& g, const ref_counted* p) {
  check_stack_depth();
  switch (g.type) {
    case _VECT:
      if (g.ref == p) return true;
      for (const gen& e : g.vect())
        if (holds_payload(e, p)) return true;
      return false;
    case _SYMB: return holds_payload(g.symb().argument, p);
    case _TABLE:
      if (g.ref == p) return true;
      for (const auto& kv : g.table().m)
        if (holds_payload(kv.first, p) || holds_payload(kv.second, p)) return true;
      return false;
    default: return false;
  }
}

void warn_recursive_definition(const gen& value, const gen& x, const eval_context* ctx) {
  if (!contains_identifier(value, x)) return;
  eval_context_log_stream(ctx) << escape_control_characters(gen_print(x, ctx)) << ": recursive definition" << '\n';
}

// Reports a store to a graphical front end through the signal command; the
// front ends of this system set no_gui_flag, so they are never called.
void report_store(const gen& stored, const gen& target, const eval_context* ctx) {
  if (no_gui_flag != 0 || !signal_store_flag) return;
  function_ref_call(fn_signal, symb_quote(symb_sto(stored, target, false)), ctx);
}

// The list of a folder with the pair [name, value] set: the first pair led
// by name changes, else the pair is appended.
gen folder_with(const vecteur& entries, const gen& name, const gen& value, bool change_all) {
  vecteur copy(entries);
  bool matched = false;
  for (gen& e : copy) {
    if (e.type != _VECT || e.vect().size() != 2 || !gen_equal(e.vect()[0], name)) continue;
    e = gen_from_vecteur(vecteur_of2(name, value));
    matched = true;
    if (!change_all) break;
  }
  if (!matched) copy.push_back(gen_from_vecteur(vecteur_of2(name, value)));
  return gen_from_vecteur(std::move(copy), VECT_FOLDER);
}

[[noreturn]] void raise_bad_index(const gen& index, const eval_context* ctx) {
  raise_bad_argument_type_msg("Bad index " + gen_print(index, ctx));
}

// A variable written to a file as well as kept in its value slot.
// Only a regular file, or a name where nothing is yet, is written (see
// open_user_file_for_writing): a FIFO under the name must not block the
// assignment, a device must not receive the value.
void write_variable_file(const std::string& file_name, const gen& value) {
  const std::string text = gen_print(value, nullptr) + "\n";
  const int fd = open_user_file_for_writing(file_name, 0);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// What evaluating x once without a context does to x's record, which an
// assignment runs before it stores: the stale local bindings are erased
// and a variable kept as a file is read. The value found is not needed, so
// it is computed only when nothing cheaper settles it: a visible local
// binding, the quoted flag, a current folder or a global value end the
// resolution before any file is looked at (evaluating them has no effect
// beyond the interruption poll, kept here).
void settle_before_store(const gen& x) {
  identifier_record& r = x.idnt();
  if (eval_context_local_values_lookup(nullptr) && !r.local_values.empty()) {
    const gen visible = identifier_local_value(identifier(&r), 0, false);  // erases the stale bindings
    if (!r.local_values.empty()) {
      if (visible.type > _POLYNOME) check_user_interruption();
      return;
    }
  }
  if (r.quoted) return;
  if (current_folder.type == _IDNT && current_folder.idnt().value && current_folder.idnt().value->type == _VECT)
    return;
  if (r.value) {
    check_user_interruption();
    return;
  }
  identifier_eval(gen_identifier(x), 1, x, nullptr);
}

gen store_identifier(const gen& value, const gen& x, const eval_context* ctx) {
  if (!ctx) settle_before_store(x);
  store_gate(x, ctx);
  if (gen_equal(value, x)) return cmd_purge(x, ctx);
  const gen& stored = value;

  if (ctx) {
    const std::string& name = x.idnt().name;
    for (const eval_context* c = ctx; c->parent; c = c->parent) {
      auto it = const_cast<eval_context*>(c)->symbols.find(name);
      if (it == c->symbols.end()) continue;
      it->second = stored;
      report_store(stored, x, ctx);
      return value;
    }
    warn_recursive_definition(value, x, ctx);
    eval_context* global = const_cast<eval_context*>(ctx->top ? ctx->top : ctx);
    global->symbols[name] = stored;
    report_store(stored, x, ctx);
    return value;
  }

  warn_recursive_definition(value, x, nullptr);
  identifier_record& r = x.idnt();
  if (!r.local_values.empty() && x.subtype != IDNT_GLOBAL) {
    r.local_values.back() = stored;
    return value;
  }
  if (current_folder.type == _IDNT) {
    identifier_record& folder = current_folder.idnt();
    if (folder.value && folder.value->type == _VECT) {
      const gen entries = *folder.value;  // kept alive while the copy is made
      const gen updated = folder_with(entries.vect(), x, stored, false);
      *folder.value = updated;
      report_store(updated, current_folder, nullptr);
      return value;
    }
  }
  // The file name is checked before anything is written.
  const bool to_file = !secure_mode && eval_context_variables_as_files(nullptr);
  const std::string file_name = to_file ? identifier_file_name(gen_identifier(x)) : std::string();
  if (r.value) {
    // The slot is reused: the new value goes in, the old one is released
    // afterwards, without the interruption poll of an assignment.
    gen fresh(stored);
    gen_swap(*r.value, fresh);
  } else {
    r.value = new gen(stored);
  }
  report_store(stored, x, nullptr);
  if (to_file) write_variable_file(file_name, stored);
  return value;
}

// Sets the element at the path of indices in the nested lists of v; each
// level is changed in place when in_place, else rebuilt as a new list.
void store_at_path(vecteur& v, const vecteur& path, std::size_t depth, const gen& value, bool in_place,
                   const gen& index, const eval_context* ctx) {
  check_stack_depth();
  const gen& k = path[depth];
  if (k.type != _SMALLINT_ || k.val < 0) raise_bad_index(index, ctx);
  const std::size_t position = static_cast<std::size_t>(k.val);
  if (depth + 1 == path.size()) {
    while (v.size() <= position) v.push_back(gen(0));
    v[position] = value;
    return;
  }
  if (position >= v.size() || v[position].type != _VECT) raise_bad_index(index, ctx);
  if (in_place) {
    store_at_path(v[position].vect(), path, depth + 1, value, true, index, ctx);
    return;
  }
  vecteur level = v[position].vect();
  store_at_path(level, path, depth + 1, value, false, index, ctx);
  v[position] = gen_from_vecteur(std::move(level), VECT_LIST);
}

gen store_indexed(const gen& value, const gen& target, bool in_place, const eval_context* ctx) {
  const gen& a = target.symb().argument;
  if (a.type != _VECT || a.vect().size() != 2)
    raise_bad_argument_type_msg("sto " + gen_print(target, ctx) + " not allowed!");
  const gen c = a.vect()[0];
  const gen i = a.vect().back();
  const int level = eval_context_eval_level(ctx);
  // The reserved words and locks first: nothing is evaluated for a refused
  // container.
  if (c.type == _IDNT) store_gate(c, ctx);

  gen q;
  const bool has_locals = c.type == _IDNT && !c.idnt().local_values.empty();
  if (!in_place)
    q = gen_eval(c, level, ctx);
  else if (!ctx && has_locals && eval_context_local_values_lookup(nullptr))
    q = identifier_local_value(gen_identifier(c), 1, false);
  else
    q = gen_eval(c, 1, ctx);
  if (q.type == _SMALLINT_ && q.val == 0 && has_locals) q = c;
  const gen index = gen_eval(i, level, ctx);

  if (c.type != _IDNT || (q.type != _VECT && q.type != _TABLE && q.type != _IDNT))
    raise_bad_argument_type_msg("sto " + gen_print(target, ctx) + "=" + gen_print(q, ctx) + " not allowed!");

  if (q.type == _VECT) {
    // A list stored into itself in place would hold itself for ever.
    if (in_place && holds_payload(value, q.ref))
      raise_bad_argument_type_msg("sto " + gen_print(target, ctx) + "=" + gen_print(q, ctx) + " not allowed!");
    if (index.type == _VECT) {
      const vecteur& path = index.vect();
      if (path.empty()) raise_bad_index(index, ctx);
      for (const gen& k : path)
        if (k.type != _SMALLINT_) raise_bad_index(index, ctx);
      if (in_place) {
        // The checks of the whole path run before the list is changed.
        vecteur probe_path(path.begin(), path.end() - 1);
        const vecteur* walk = &q.vect();
        for (const gen& k : probe_path) {
          if (k.val < 0 || static_cast<std::size_t>(k.val) >= walk->size() ||
              (*walk)[static_cast<std::size_t>(k.val)].type != _VECT)
            raise_bad_index(index, ctx);
          walk = &(*walk)[static_cast<std::size_t>(k.val)].vect();
        }
        store_at_path(q.vect(), path, 0, value, true, index, ctx);
        return gen(1);
      }
      vecteur copy = q.vect();
      store_at_path(copy, path, 0, value, false, index, ctx);
      return sto_core(gen_from_vecteur(std::move(copy), VECT_LIST), c, false, ctx);
    }
    if (index.type != _SMALLINT_ || index.val < 0) raise_bad_index(index, ctx);
    const std::size_t position = static_cast<std::size_t>(index.val);
    if (in_place) {
      vecteur& v = q.vect();
      while (v.size() <= position) v.push_back(gen(0));
      v[position] = value;
      return gen(1);
    }
    vecteur copy = q.vect();
    while (copy.size() <= position) copy.push_back(gen(0));
    copy[position] = value;
    return sto_core(gen_from_vecteur(std::move(copy), q.subtype), c, false, ctx);
  }

  if (q.type == _TABLE) {
    gen_map& table = q.table().m;
    const bool fixed_keys = q.subtype == 1;
    if (fixed_keys && table.find(index) == table.end()) raise_invalid_dimension_msg("Index outside of range");
    if (in_place && holds_payload(value, q.ref))
      raise_bad_argument_type_msg("sto " + gen_print(target, ctx) + "=" + gen_print(q, ctx) + " not allowed!");
    if (in_place || (fixed_keys && eval_context_syntax_mode(ctx) == 1)) {
      table[index] = value;
      return gen(1);
    }
    gen_map copy = table;
    copy[index] = value;
    gen updated = gen_from_table(copy);
    updated.subtype = q.subtype;
    return sto_core(updated, c, in_place, ctx);
  }

  // The container does not exist yet.
  if (eval_context_syntax_mode(ctx) == 3 && index.type == _SMALLINT_ && index.val >= 0) {
    vecteur fresh(static_cast<std::size_t>(index.val) + 1, gen(0));
    fresh[static_cast<std::size_t>(index.val)] = value;
    return sto_core(gen_from_vecteur(std::move(fresh), c.subtype), c, in_place, ctx);
  }
  gen fresh = gen_new_table();
  fresh.table().m[index] = value;
  return sto_core(fresh, c, in_place, ctx);
}

gen sto_assign_ctx(const gen& value, const gen& target, const eval_context* ctx) {
  return sto_assign(value, target, ctx);
}

}  // namespace

void store_gate(const gen& x, const eval_context* ctx) {
  if (x.type != _IDNT) raise_bad_argument_type(ctx);
  if (is_reserved_word(x)) raise_bad_argument_value_msg(gen_print(x, ctx) + ": reserved word");
  const gen* held = current_slot(x, ctx);
  if (held && held->type == _RAWPTR_ && held->subtype == lock_subtype && held->rawptr() != ctx)
    raise_bad_argument_type_msg(gen_print(x, ctx) + " is locked by thread " + gen_print(*held, ctx));
}

bool store_gate_admits_name(const gen& x) { return x.type == _IDNT && !is_reserved_word(x); }

std::string escape_control_characters(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) {
    switch (ch) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (ch < 0x20 || ch == 0x7f) {
          char buffer[5];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", ch);
          out += buffer;
        } else {
          out += static_cast<char>(ch);
        }
    }
  }
  return out;
}

gen sto_assign(const gen& value, const gen& target, const eval_context* ctx) {
  return sto_core(value, target, false, ctx);
}

gen sto_core(const gen& value, const gen& target, bool in_place, const eval_context* ctx) {
  check_stack_depth();
  if (gen_is_symbolic_of(target, fn_hash) && target.symb().argument.type == _STRING)
    return sto_core(value, gen_from_text_blank_undef(target.symb().argument.str(), ctx), in_place, ctx);

  if (gen_is_symbolic_of(target, fn_double_deux_points)) {
    const gen& a = target.symb().argument;
    if (a.type != _VECT || a.vect().size() != 2) raise_bad_argument_value(ctx);
    const gen f = a.vect()[0];
    const gen n = a.vect()[1];
    const gen folder = gen_eval(f, eval_context_eval_level(ctx), ctx);
    if (folder.type == _VECT) return sto_core(folder_with(folder.vect(), n, value, true), f, in_place, ctx);
    if (f.type == _IDNT) return sto_core(folder_with(vecteur(), n, value, false), f, in_place, ctx);
    raise_bad_argument_type_msg("sto " + gen_print(target, ctx) + " not allowed!");
  }

  if (target.type == _IDNT) return store_identifier(value, target, ctx);

  if (gen_is_symbolic_of(target, fn_at)) return store_indexed(value, target, in_place, ctx);

  if (target.type == _VECT) {
    if (value.type != _VECT) raise_bad_argument_type(ctx);
    const gen results = apply_elementwise_pair_ctx(value, target, ctx, sto_assign_ctx);
    return results;
  }

  if (target.type == _FUNCTION) {
    const std::string text = gen_print(target, ctx) + " is a reserved word, sto not allowed:";
    eval_context_log_stream(ctx) << escape_control_characters(text) << '\n';
    return gen_from_vecteur(vecteur_of2(gen_from_string(text), value));
  }

  raise_bad_argument_type_msg("sto " + gen_print(target, ctx) + " not allowed!");
}

gen cmd_sto(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT) return gen_symbolic(fn_sto, args);
  if (rpn_mode) {
    vecteur stack = args.vect();
    if (stack.size() < 2) raise_too_few_arguments("STO", ctx);
    const gen target = stack.back();
    stack.pop_back();
    const gen value = stack.back();
    stack.pop_back();
    sto_assign(value, target, ctx);
    return gen_from_vecteur(std::move(stack), VECT_RPN_STACK);
  }
  if (args.vect().size() != 2) raise_bad_argument_type(ctx);
  return sto_assign(args.vect()[0], args.vect()[1], ctx);
}

gen cmd_array_sto(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_type(ctx);
  const gen value = gen_eval(args.vect()[0], eval_context_eval_level(ctx), ctx);
  return sto_core(value, args.vect().back(), true, ctx);
}

}  // namespace zarn
