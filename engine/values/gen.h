// The universal value of the engine.
//
// A gen is 16 bytes: a 16-bit subtype, a 16-bit type tag, a 32-bit
// immediate integer and an 8-byte union holding either a double or a
// pointer to a heap payload. Immediate integers and doubles never touch the
// heap. Every heap payload starts with an intrusive, non-atomic reference
// count (ref_counted): copying a gen raises it, releasing lowers it, and the
// payload is freed by the rule of its tag when it reaches zero. A count of 1
// means the holder is the only one; only then may a payload be changed in
// place.
// An include guard rather than #pragma once: this header is in the
// precompiled headers, and a precompiled header that the compiler cache
// brings from another checkout names it by that checkout's path, which
// #pragma once would take for a different file.
#ifndef ZARN_VALUES_GEN_H
#define ZARN_VALUES_GEN_H

#include <cstdint>
#include <string>
#include <vector>

#include "session/interrupt.h"

namespace zarn {

// Type tags. 19 is reserved: a three-word record nothing creates.
enum gen_tag : short {
  _SMALLINT_ = 0,
  _DOUBLE_ = 1,
  _BIGINT = 2,
  _LONGFLOAT = 3,
  _COMPLEX = 4,
  _POLYNOME = 5,
  _IDNT = 6,
  _VECT = 7,
  _SYMB = 8,
  _SPOL1 = 9,
  _FRAC = 10,
  _EXT = 11,
  _STRING = 12,
  _FUNCTION = 13,
  _ROOTOF = 14,
  _MODULAR = 15,
  _USERTYPE = 16,
  _TABLE = 17,
  _EQDATA = 18,
  _THREE_WORDS = 19,
  _RAWPTR_ = 20
};

// Subtypes of immediate integers.
enum smallint_subtype : short {
  SMALLINT_PLAIN = 0,
  SMALLINT_TYPE_TAG = 1,         // a type tag used as a value
  SMALLINT_NUMERIC_METHOD = 4,   // solver and matrix-algorithm names
  SMALLINT_DISPLAY = 5,          // colour and display-attribute bits
  SMALLINT_BOOLEAN = 6,          // 0 false, 1 true
  SMALLINT_GRAPHIC_OPTION = 7,
  SMALLINT_LIBRARY = 9,
  SMALLINT_CONVERSION = 10,
  SMALLINT_OPERATOR_KIND = 11,
  SMALLINT_FILE_HANDLE = 12,     // a file opened by open (an entry number)
  SMALLINT_GROEBNER_OPTION = 14
};

// Other subtypes the value model defines.
enum : short {
  COMPLEX_REAL_DOUBLE = 1,   // bit 0: the real part is a double
  COMPLEX_IMAG_DOUBLE = 2,   // bit 1: the imaginary part is a double
  IDNT_GLOBAL = -1,          // identifier marked global
  SYMB_SPREADSHEET_CELL = 314,
  SYMB_SPREADSHEET_FORMULA = 314,  // the same mark, under its other name
  TABLE_ARRAY = 1,
  // The payload of a raw pointer of subtype 0 is the number of an entry of
  // a table the engine owns (the files opened by fopen), never an address.
  RAWPTR_TABLE_ENTRY = 0,
  RAWPTR_WITH_DELETER = 1
};

// Base of every heap payload: the shared reference count.
// A copied record is a new payload: its count starts at 1, never at the
// count of the record it was copied from.
struct ref_counted {
  int ref_count = 1;
  ref_counted() = default;
  ref_counted(const ref_counted&) noexcept {}
  ref_counted& operator=(const ref_counted&) noexcept { return *this; }
};

// Payload records, defined by their own headers.
struct ref_mpz;             // values/bigint.h
class real_object;          // values/longfloat.h
struct ref_gen_pair;        // below (complex, extension, modular)
struct ref_polynome;        // poly/polynome.h
struct identifier_record;   // values/identifier.h
struct ref_vecteur;         // values/vecteur.h
struct ref_symbolic;        // values/vecteur.h
struct ref_series;          // calculus/series_vector.h
struct ref_fraction;        // arith/fraction_pair.h
struct ref_string;          // below
struct ref_function;        // values/function_ref.h
struct rootof_payload;      // values/payloads.h
class gen_user;             // values/gen_user.h
struct ref_table;           // values/payloads.h
struct eqdata_payload;      // below
struct ref_three_words;     // below
struct ref_rawptr;          // below

class vecteur;
struct symbolic_node;
struct polynome;
struct fraction;
struct function_ref;
struct series_term;

class gen {
 public:
  short subtype;
  short type;
  int val;  // the immediate integer of _SMALLINT_
  union {
    double dbl;         // _DOUBLE_
    ref_counted* ref;   // every heap tag
    std::uint64_t bits; // the whole word, for copies
  };

  constexpr gen() noexcept : subtype(0), type(_SMALLINT_), val(0), bits(0) {}
  constexpr gen(int i) noexcept : subtype(0), type(_SMALLINT_), val(i), bits(0) {}
  constexpr gen(double d) noexcept : subtype(0), type(_DOUBLE_), val(0), dbl(d) {}
  // 64-bit integers narrow to immediates when they fit (see gen_from_int64).
  gen(long i);
  gen(long long i);

  // Takes a heap payload whose count is already set (normally 1).
  gen(short tag, short sub, ref_counted* payload) noexcept
      : subtype(sub), type(tag), val(0), ref(payload) {}

  gen(const gen& other);
  gen(gen&& other) noexcept : subtype(other.subtype), type(other.type), val(other.val), bits(other.bits) {
    other.type = _SMALLINT_;
    other.subtype = 0;
    other.bits = 0;
  }
  ~gen() {
    if (type > _DOUBLE_) release_noexcept();
  }
  gen& operator=(const gen& other);
  gen& operator=(gen&& other);

  bool is_immediate() const { return type <= _DOUBLE_; }
  bool is_heap() const { return type > _DOUBLE_; }
  // The reference count of a heap payload (0 for immediates); for tests
  // and for the in-place operations that may change an unshared payload.
  int ref_count() const { return (type > _DOUBLE_ && type <= _RAWPTR_ && ref) ? ref->ref_count : 0; }

  // Typed access to the payload; the tag must match.
  ref_mpz& big_rec() const;
  real_object& lf() const;
  gen* pair() const;  // _COMPLEX, _EXT, _MODULAR: the two parts
  polynome& poly() const;
  identifier_record& idnt() const;
  vecteur& vect() const;
  symbolic_node& symb() const;
  std::vector<series_term>& spol1() const;
  fraction& frac() const;
  std::string& str() const;
  function_ref& func() const;
  rootof_payload& rootof() const;
  gen_user& user() const;
  ref_table& table() const;
  eqdata_payload& eqdata() const;
  void* rawptr() const;

 private:
  void release_noexcept() noexcept;
  void assign_heap(const gen& other);
};

static_assert(sizeof(gen) == 16, "gen must stay 16 bytes");

// Frees a payload whose count reached zero, by the rule of its tag. The
// payloads it held are freed with it, recursively only for the first levels
// of nesting and from a list beyond, so that releasing a value nested
// however deep keeps to a bounded stack.
void gen_free_payload(short tag, short sub, ref_counted* payload) noexcept;
// The copy error of a reserved or corrupt tag ("Gen constructor ...").
[[noreturn]] void gen_raise_copy_error(const gen& g);
// Explicit release with the corruption check: a tag above 20 raises
// "Gen Destructor" (the implicit destructor cannot throw, so it leaves an
// unknown payload alone). Afterwards g is the integer 0.
void gen_destroy(gen& g);

// Process-wide hook called when a _RAWPTR_ value of subtype 1 is freed.
extern void (*raw_pointer_deleter)(void*);

inline gen::gen(const gen& other)
    : subtype(other.subtype), type(other.type), val(other.val), bits(other.bits) {
  if (type > _DOUBLE_) {
    if (type == _THREE_WORDS || type > _RAWPTR_) {
      bits = 0;
      type = _SMALLINT_;
      gen_raise_copy_error(other);
    }
    ++ref->ref_count;
  }
}

inline void gen::release_noexcept() noexcept {
  if (type > _RAWPTR_ || !ref) return;
  if (--ref->ref_count == 0) gen_free_payload(type, subtype, ref);
}

inline gen& gen::operator=(const gen& other) {
  if (type == _SMALLINT_ && other.type == _SMALLINT_) {
    subtype = other.subtype;
    val = other.val;
    return *this;
  }
  assign_heap(other);
  return *this;
}

inline gen& gen::operator=(gen&& other) {
  if (this == &other) return *this;
  if (type == _SMALLINT_ && other.type == _SMALLINT_) {
    subtype = other.subtype;
    val = other.val;
    return *this;
  }
  assign_heap(other);
  return *this;
}

// Exchanges two values as they are: no count changes, no poll.
inline void gen_swap(gen& a, gen& b) noexcept {
  const std::uint64_t saved_bits = a.bits;
  const short saved_type = a.type, saved_subtype = a.subtype;
  const int saved_val = a.val;
  a.bits = b.bits;
  a.type = b.type;
  a.subtype = b.subtype;
  a.val = b.val;
  b.bits = saved_bits;
  b.type = saved_type;
  b.subtype = saved_subtype;
  b.val = saved_val;
}

// Payload records small enough to live beside gen, so that their accessors
// are always defined where gen is.

// _COMPLEX (real, imaginary), _EXT (value, minimal polynomial) and
// _MODULAR (value, modulus). The parts are released last to first.
struct ref_gen_pair : ref_counted {
  gen parts[2];
  ref_gen_pair(const gen& a, const gen& b) : parts{a, b} {}
};
inline gen* gen::pair() const { return static_cast<ref_gen_pair*>(ref)->parts; }

struct ref_string : ref_counted {
  std::string s;
  explicit ref_string(const std::string& text) : s(text) {}
  explicit ref_string(std::string&& text) : s(std::move(text)) {}
};
inline std::string& gen::str() const { return static_cast<ref_string*>(ref)->s; }

// _EQDATA: a value with the layout numbers of the equation editor.
struct eqwdata {
  gen g;
  int x = 0, y = 0, dx = 0, dy = 0;
  int font = 0, baseline = 0;
  int background = 0, text_color = 0;
  bool selected = false, active = false, hilite = false;
  short modifiable = 0;
};
struct eqdata_payload : ref_counted {
  eqwdata data;
  explicit eqdata_payload(const eqwdata& d) : data(d) {}
};
inline eqdata_payload& gen::eqdata() const { return *static_cast<eqdata_payload*>(ref); }

// Tag 19: reserved plain record of three words.
struct ref_three_words : ref_counted {
  unsigned words[3] = {0, 0, 0};
};

// _RAWPTR_: a pointer the value model does not own.
struct ref_rawptr : ref_counted {
  void* pointer;
  explicit ref_rawptr(void* p) : pointer(p) {}
};
inline void* gen::rawptr() const { return static_cast<ref_rawptr*>(ref)->pointer; }

// Global constant values, built before the identifiers and the commands.
extern const gen gen_zero;
extern const gen gen_minus_one;
extern const gen gen_one;
extern const gen gen_two;
extern gen imaginary_unit;            // 0+1i, set by values_startup
extern const gen degree_to_radian;    // pi/180

struct eval_context;

// User-visible name of a type tag ("DOM_INT", or "integer" in Maple mode).
std::string type_name_of_tag(int tag, const eval_context* ctx);
// Printed name of the imaginary unit in the context's syntax mode.
std::string imaginary_unit_text(const eval_context* ctx);
// An immediate or big integer (a complex number with a zero imaginary part
// is not one here; gen_is_integer accepts it).
inline bool gen_is_plain_integer(const gen& g) { return g.type == _SMALLINT_ || g.type == _BIGINT; }
// a and b are the same immediate with the same subtype, or the same heap
// payload with the same subtype: the same value object, compared without
// looking inside. A walk that gives back what it did not change keeps the
// unchanged parts shared, and its callers test this.
inline bool gen_is_same_object(const gen& a, const gen& b) {
  return a.type == b.type && a.subtype == b.subtype && a.val == b.val && a.bits == b.bits;
}
// g is an application of the command f (identity of the function objects).
bool gen_is_symbolic_of(const gen& g, const function_ref& f);

// Builds the global constant values (first step of the engine start-up).
void values_startup();

}  // namespace zarn

#endif  // ZARN_VALUES_GEN_H
