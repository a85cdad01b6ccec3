/*
 * Builds short lists from separate values, converts between lists and sequences, and composes
 * index permutations. The fixed-size builders keep the argument order and come in two groups, one
 * returning by value and one returning a heap object. The remaining functions are independent of
 * each other and share no state. Two of them need care: gen_seq_append can change its argument's
 * payload, and permutation_compose clears its output before reading its inputs.
 */
#include "linalg/list_helpers.h"

#include "arith/vector_ops.h"
#include "prog/program_builders.h"

namespace zarn {

vecteur vecteur_of3(const gen& a, const gen& b, const gen& c) { return vecteur{a, b, c}; }
vecteur vecteur_of4(const gen& a, const gen& b, const gen& c, const gen& d) { return vecteur{a, b, c, d}; }
vecteur vecteur_of5(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e) {
  return vecteur{a, b, c, d, e};
}
vecteur vecteur_of6(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f) {
  return vecteur{a, b, c, d, e, f};
}
vecteur vecteur_of7(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f, const gen& g) {
  return vecteur{a, b, c, d, e, f, g};
}
vecteur vecteur_of8(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f, const gen& g,
                    const gen& h) {
  return vecteur{a, b, c, d, e, f, g, h};
}
vecteur vecteur_of9(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f, const gen& g,
                    const gen& h, const gen& i) {
  return vecteur{a, b, c, d, e, f, g, h, i};
}

// The builders from here to vecteur_new_of9 each allocate with new and keep no pointer, so the
// caller releases the result with delete.
vecteur* vecteur_new_of3(const gen& a, const gen& b, const gen& c) { return new vecteur{a, b, c}; }
vecteur* vecteur_new_of4(const gen& a, const gen& b, const gen& c, const gen& d) { return new vecteur{a, b, c, d}; }
vecteur* vecteur_new_of5(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e) {
  return new vecteur{a, b, c, d, e};
}
vecteur* vecteur_new_of6(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f) {
  return new vecteur{a, b, c, d, e, f};
}
vecteur* vecteur_new_of7(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f,
                         const gen& g) {
  return new vecteur{a, b, c, d, e, f, g};
}
vecteur* vecteur_new_of8(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f,
                         const gen& g, const gen& h) {
  return new vecteur{a, b, c, d, e, f, g, h};
}
vecteur* vecteur_new_of9(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f,
                         const gen& g, const gen& h, const gen& i) {
  return new vecteur{a, b, c, d, e, f, g, h, i};
}

// The const on a does not protect its elements: a caller that needs the old list must copy it
// first. A sequence b takes the second path even when a is a vector object.
gen gen_seq_append(const gen& a, const gen& b) {
  if (a.type == _VECT && a.subtype == VECT_VECTOR && !is_sequence(b)) {
    a.vect().push_back(b);
    return a;
  }
  return gen_seq_concat(a, b);
}

// Only the outer level is relabelled; nested lists keep their subtype, unlike in
// vecteur_to_plain_lists.
gen gen_to_list(const gen& g) {
  if (g.type == _VECT) return gen_from_vecteur(g.vect(), VECT_LIST);
  return g;
}

gen gen_to_sequence(const gen& g) { return gen_as_sequence(g); }

vecteur vecteur_to_plain_lists(const vecteur& v) { return vecteur_deep_copy(v); }

// out must be neither a nor b, since assign zeroes it before they are read. With a = [1, 2, 0] and
// b = [2, 0, 1], out[0] = b[1] = 0, out[1] = b[2] = 1 and out[2] = b[0] = 2.
const std::vector<int>& permutation_compose(const std::vector<int>& a, const std::vector<int>& b,
                                            std::vector<int>& out) {
  out.assign(b.size(), 0);
  for (std::size_t i = 0; i < b.size(); ++i) out[i] = b[static_cast<std::size_t>(a[i])];
  return a;
}

}  // namespace zarn
