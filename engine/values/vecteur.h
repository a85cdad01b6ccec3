// Containers: vecteur (the sequence behind every list, sequence, set, matrix
// and dense polynomial) and symbolic_node (an unevaluated application of a
// command to an argument).
// An include guard rather than #pragma once, as in values/gen.h.
#ifndef ZARN_VALUES_VECTEUR_H
#define ZARN_VALUES_VECTEUR_H

#include <vector>

#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// Subtypes of _VECT values.
enum vect_subtype : short {
  VECT_LIST = 0,
  VECT_SEQUENCE = 1,
  VECT_SET = 2,
  VECT_RPN_PROGRAM = 3,
  VECT_RPN_STACK = 4,
  VECT_GROUP = 5,
  VECT_LINE = 6,
  VECT_VECTOR = 7,
  VECT_PNT = 8,
  VECT_HALFLINE = 9,
  VECT_POLY1 = 10,
  VECT_MATRIX = 11,
  VECT_ASSUME = 13,
  VECT_SPREADSHEET = 14,
  VECT_FOLDER = 18,
  VECT_SORTED = 19,
  VECT_POINT = 20,
  VECT_POLYEDRE = 21,
  VECT_RGBA = 22
};

class vecteur : public std::vector<gen> {
 public:
  using std::vector<gen>::vector;
  vecteur() = default;
  vecteur(const std::vector<gen>& v) : std::vector<gen>(v) {}
  vecteur(std::vector<gen>&& v) : std::vector<gen>(std::move(v)) {}
};

// The most elements one list holds: its size and indices are immediate
// integers of the value model. The list builders (makelist, $ over a range,
// makemat) refuse a longer list before they build it, instead of growing
// memory towards a size that could never be indexed.
constexpr double max_list_size = 2147483647.0;
// Raises the invalid-dimension error, prefixed with the running command's
// name, when count (a number of elements, exact or estimated, possibly
// infinite) is above max_list_size, and std::bad_alloc ("Out of memory")
// when count values cannot fit in the memory bound (values/memory_bound.h)
// beside what is in use. A NaN count (unknown) passes.
void check_list_size(double count, const eval_context* ctx);
// Raises std::bad_alloc ("Out of memory") when a matrix of rows by columns
// values cannot fit in the memory bound beside what is in use; a builder
// asks before it builds the first row.
void check_matrix_size(double rows, double columns);

// Payload of a _VECT value.
struct ref_vecteur : ref_counted {
  vecteur v;
  ref_vecteur() = default;
  explicit ref_vecteur(const vecteur& w) : v(w) {}
  explicit ref_vecteur(vecteur&& w) : v(std::move(w)) {}
};

inline vecteur& gen::vect() const { return static_cast<ref_vecteur*>(ref)->v; }

// Payloads of short lists (argument lists, call records, pairs) are built
// and released all the time: released ones are kept, with their element
// storage, in a per-thread stock of bounded size and handed out again, so
// that building a short list allocates nothing once the stock is warm
// (values/payload_stock.h).
//
// A payload with count 1 and an empty vecteur with room for at least n
// elements.
ref_vecteur* ref_vecteur_new(std::size_t n);
// Frees a payload whose count reached zero (its elements are released);
// short ones go back to the stock.
void ref_vecteur_free(ref_vecteur* r) noexcept;
// A new _VECT value of the subtype with an empty vecteur with room for n
// elements, to be filled in place: the caller holds the only reference.
inline gen gen_new_vecteur(std::size_t n, short subtype = VECT_LIST) { return gen(_VECT, subtype, ref_vecteur_new(n)); }
// Appends copies of the elements of w to v: for the few elements of an
// argument list a plain loop, cheaper than the general range insertion.
inline void vecteur_append(vecteur& v, const vecteur& w) {
  for (const gen& x : w) v.push_back(x);
}

// A command applied to one argument; several arguments are one _VECT value
// of subtype VECT_LIST holding them in order.
struct symbolic_node {
  function_ref operation;
  gen argument;

  symbolic_node(const function_ref& op, const gen& arg) : operation(op), argument(arg) {}
  // Members are destroyed in reverse order: the argument is released
  // first, then the operation.
};

// Payload of a _SYMB value.
struct ref_symbolic : ref_counted {
  symbolic_node s;
  explicit ref_symbolic(const symbolic_node& n) : s(n) {}
  ref_symbolic(const function_ref& op, const gen& arg) : s(op, arg) {}
};

inline symbolic_node& gen::symb() const { return static_cast<ref_symbolic*>(ref)->s; }

// Payloads of symbolic nodes (markers, rebuilt nodes, unevaluated results)
// come from a per-thread stock of released ones as well: a payload with
// count 1 holding op and arg, and the release of one whose count reached
// zero (its argument, then its operation, are released).
ref_symbolic* ref_symbolic_new(const function_ref& op, const gen& arg);
void ref_symbolic_free(ref_symbolic* r) noexcept;

// vecteur operations.
inline vecteur vecteur_empty() { return vecteur(); }
// A list of exactly n elements (of any subtype).
inline bool is_list_of(const gen& g, std::size_t n) { return g.type == _VECT && g.vect().size() == n; }
inline bool is_pair(const gen& g) { return is_list_of(g, 2); }
inline bool is_sequence(const gen& g) { return g.type == _VECT && g.subtype == VECT_SEQUENCE; }
vecteur vecteur_from_range(const vecteur& v, std::size_t first, std::size_t last);
vecteur vecteur_zeros(std::size_t n);
vecteur vecteur_filled(std::size_t n, const gen& value);
int vecteur_size_forward(const vecteur& v);  // the number of elements

// Fixed-size list builders.
vecteur vecteur_of1(const gen& a);
vecteur vecteur_of2(const gen& a, const gen& b);
vecteur* vecteur_new_of1(const gen& a);
vecteur* vecteur_new_of2(const gen& a, const gen& b);
vecteur vecteur_concat(const vecteur& a, const vecteur& b);
// The elements of a _VECT of any subtype, else [g].
vecteur gen_to_vecteur(const gen& g);
// The elements of a sequence (subtype VECT_SEQUENCE), else [g]: a list stays
// one argument.
vecteur gen_seq_to_vecteur(const gen& g);
// The elements of a non-empty _VECT, else [g]: an empty list stays one
// argument.
vecteur gen_to_vecteur_nonempty(const gen& g);

// A new _VECT value, counter 1.
gen gen_from_vecteur(const vecteur& v, short subtype = VECT_LIST);
gen gen_from_vecteur(vecteur&& v, short subtype = VECT_LIST);
// A plain list value holding a copy of v.
inline gen list_of(const vecteur& v) { return gen_from_vecteur(v, VECT_LIST); }

// symbolic_node builders.
symbolic_node symbolic_node_make(const function_ref& op, const gen& arg);
// Argument: a _VECT of subtype VECT_LIST holding copies of a and b.
symbolic_node symbolic_node_make2(const function_ref& op, const gen& a, const gen& b);
// A new _SYMB value.
gen gen_from_symbolic_node(const symbolic_node& s);
gen gen_symbolic(const function_ref& op, const gen& arg);
gen gen_symbolic2(const function_ref& op, const gen& a, const gen& b);

}  // namespace zarn

#endif  // ZARN_VALUES_VECTEUR_H
