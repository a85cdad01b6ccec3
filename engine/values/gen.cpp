#include "values/gen.h"
#include "platform/startup_code.h"

#include <cstdlib>

#include "calculus/series_vector.h"
#include "arith/fraction_pair.h"
#include "poly/polynome.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/payloads.h"
#include "values/print.h"
#include "session/context.h"

namespace zarn {

const gen gen_zero(0);
const gen gen_minus_one(-1);
const gen gen_one(1);
const gen gen_two(2);
gen imaginary_unit;
const gen degree_to_radian(0.017453292519943295);

void (*raw_pointer_deleter)(void*) = nullptr;

gen::gen(long i) : gen(gen_from_int64(static_cast<long long>(i))) {}
gen::gen(long long i) : gen(gen_from_int64(i)) {}

namespace {

// Frees one payload by the rule of its tag; the payloads it held are
// released through gen_free_payload.
void free_payload_now(short tag, short sub, ref_counted* p) noexcept {
  switch (tag) {
    case _BIGINT: ref_mpz_free(static_cast<ref_mpz*>(p)); break;
    case _LONGFLOAT: delete static_cast<real_object*>(p); break;
    case _COMPLEX:
    case _EXT:
    case _MODULAR: delete static_cast<ref_gen_pair*>(p); break;
    case _POLYNOME: delete static_cast<ref_polynome*>(p); break;
    case _IDNT: delete static_cast<identifier_record*>(p); break;
    case _VECT: ref_vecteur_free(static_cast<ref_vecteur*>(p)); break;
    case _SYMB: ref_symbolic_free(static_cast<ref_symbolic*>(p)); break;
    case _SPOL1: delete static_cast<ref_series*>(p); break;
    case _FRAC: delete static_cast<ref_fraction*>(p); break;
    case _STRING: delete static_cast<ref_string*>(p); break;
    case _FUNCTION: delete static_cast<ref_function*>(p); break;
    case _ROOTOF: delete static_cast<rootof_payload*>(p); break;
    case _USERTYPE: {
      gen_user* u = static_cast<gen_user*>(p);
      u->release(u);
      break;
    }
    case _TABLE: delete static_cast<ref_table*>(p); break;
    case _EQDATA: delete static_cast<eqdata_payload*>(p); break;
    case _THREE_WORDS: delete static_cast<ref_three_words*>(p); break;
    case _RAWPTR_: {
      ref_rawptr* r = static_cast<ref_rawptr*>(p);
      if (sub == RAWPTR_WITH_DELETER && raw_pointer_deleter) raw_pointer_deleter(r->pointer);
      delete r;
      break;
    }
    default: break;
  }
}

// Releasing a payload releases what it holds, so freeing a value nested a
// million levels deep (a list put into a list in a loop) would recurse a
// million times and overflow the stack. Payloads are therefore freed
// recursively only up to max_nested_free_depth levels; a payload whose
// count reaches zero deeper than that waits in the thread's pending list,
// and the outermost free empties the list, one payload (and its first
// levels) at a time. The list is plain memory (no destructor), so that
// values released by static destructors at exit still find it usable.
constexpr int max_nested_free_depth = 64;

struct pending_payload {
  ref_counted* payload;
  short tag;
  short sub;
};

__thread int nested_free_depth = 0;
__thread pending_payload* pending_payloads = nullptr;
__thread std::size_t pending_count = 0;
__thread std::size_t pending_capacity = 0;

// Puts a payload on the pending list; false when the list cannot grow (the
// caller then frees the payload at once).
bool defer_free(short tag, short sub, ref_counted* p) noexcept {
  if (pending_count == pending_capacity) {
    const std::size_t capacity = pending_capacity == 0 ? 256 : 2 * pending_capacity;
    void* grown = std::realloc(pending_payloads, capacity * sizeof(pending_payload));
    if (grown == nullptr) return false;
    pending_payloads = static_cast<pending_payload*>(grown);
    pending_capacity = capacity;
  }
  pending_payloads[pending_count++] = pending_payload{p, tag, sub};
  return true;
}

// Frees the pending payloads, last in first out (the list stays as short
// as the widest level of the value); the frees they cause are nested ones.
void free_pending_payloads() noexcept {
  ++nested_free_depth;
  while (pending_count > 0) {
    const pending_payload next = pending_payloads[--pending_count];
    free_payload_now(next.tag, next.sub, next.payload);
  }
  --nested_free_depth;
  std::free(pending_payloads);
  pending_payloads = nullptr;
  pending_capacity = 0;
}

}  // namespace

void gen_free_payload(short tag, short sub, ref_counted* p) noexcept {
  if (nested_free_depth >= max_nested_free_depth && defer_free(tag, sub, p)) return;
  ++nested_free_depth;
  free_payload_now(tag, sub, p);
  --nested_free_depth;
  if (nested_free_depth == 0 && pending_payloads != nullptr) free_pending_payloads();
}

void gen_raise_copy_error(const gen& g) {
  raise_bad_argument_type_msg("Gen constructor " + gen_print_in_message(g));
}

void gen_destroy(gen& g) {
  if (g.type > _RAWPTR_) {
    g.type = _SMALLINT_;
    g.subtype = 0;
    g.bits = 0;
    raise_bad_argument_type_msg("Gen Destructor");
  }
  // Release without the interruption poll of assignment.
  gen dropped(std::move(g));
}

// Assignment when at least one side is not an immediate integer. The new
// value is taken before the old one is released, so assigning a value to
// itself (or to a value sharing its payload) is safe.
void gen::assign_heap(const gen& other) {
  const short old_type = type;
  const short old_subtype = subtype;
  ref_counted* const old_ref = ref;
  const bool other_valid = other.type <= _RAWPTR_;
  if (other.type > _DOUBLE_ && other_valid) ++other.ref->ref_count;
  type = other.type;
  subtype = other.subtype;
  val = other.val;
  bits = other_valid ? other.bits : 0;
  if (old_type <= _DOUBLE_) return;
  if (old_type > _RAWPTR_) raise_bad_argument_type_msg("Gen Operator =");
  auto release_old = [&]() {
    if (old_ref && --old_ref->ref_count == 0) gen_free_payload(old_type, old_subtype, old_ref);
  };
  try {
    check_user_interruption();
  } catch (...) {
    // The destination already holds the new value; the old one must not leak.
    release_old();
    throw;
  }
  release_old();
}

std::string type_name_of_tag(int tag, const eval_context* ctx) {
  // The conversion tag the scanner reads from list, a plain name in the
  // calculator syntax.
  if (tag == 256 && eval_context_syntax_mode(ctx) != 3) return "list";
  if (eval_context_syntax_mode(ctx) == 1) {
    switch (tag) {
      case 0:
      case 2: return "integer";
      case 1: return "float";
      case 4: return "complex";
      case 6: return "symbol";
      case 7: return "vector";
      case 8: return "algebraic";
      case 10: return "rational";
      case 256: return "list";
      default: break;
    }
  }
  switch (tag) {
    case 0: return "DOM_int";
    case 1: return "DOM_FLOAT";
    case 2: return "DOM_INT";
    case 3: return "DOM_LONGFLOAT";
    case 4: return "DOM_COMPLEX";
    case 6: return "DOM_IDENT";
    case 7: return "DOM_LIST";
    case 8: return "DOM_SYMBOLIC";
    case 10: return "DOM_RAT";
    case 12: return "DOM_STRING";
    case 13: return "DOM_FUNC";
    default: return std::to_string(tag);
  }
}

std::string imaginary_unit_text(const eval_context* ctx) {
  switch (eval_context_syntax_mode(ctx)) {
    case 3: return std::string(1, static_cast<char>(0xA1));
    case 1:
    case 2: return "I";
    default: return "i";
  }
}

bool gen_is_symbolic_of(const gen& g, const function_ref& f) {
  return g.type == _SYMB && g.symb().operation.object == f.object;
}

ZARN_STARTUP_CODE void values_startup() {
  imaginary_unit = gen_from_complex_int(0, 1);
}

}  // namespace zarn
