// Small builders and list helpers: fixed-size vecteurs of three to nine
// elements, appending to a vector object, plain-list conversions and the
// composition of permutations held as integer vectors.
#pragma once

#include <vector>

#include "values/vecteur.h"

namespace zarn {

vecteur vecteur_of3(const gen& a, const gen& b, const gen& c);
vecteur vecteur_of4(const gen& a, const gen& b, const gen& c, const gen& d);
vecteur vecteur_of5(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e);
vecteur vecteur_of6(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f);
vecteur vecteur_of7(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f, const gen& g);
vecteur vecteur_of8(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f, const gen& g,
                    const gen& h);
vecteur vecteur_of9(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f, const gen& g,
                    const gen& h, const gen& i);
// New heap vecteurs owned by the caller.
vecteur* vecteur_new_of3(const gen& a, const gen& b, const gen& c);
vecteur* vecteur_new_of4(const gen& a, const gen& b, const gen& c, const gen& d);
vecteur* vecteur_new_of5(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e);
vecteur* vecteur_new_of6(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f);
vecteur* vecteur_new_of7(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f,
                         const gen& g);
vecteur* vecteur_new_of8(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f,
                         const gen& g, const gen& h);
vecteur* vecteur_new_of9(const gen& a, const gen& b, const gen& c, const gen& d, const gen& e, const gen& f,
                         const gen& g, const gen& h, const gen& i);

// a a vector object (subtype VECT_VECTOR) and b not a sequence: b is
// appended to a's own payload (seen by every value sharing it) and a copy
// of a is returned; otherwise the sequence joining a and b
// (gen_seq_concat).
gen gen_seq_append(const gen& a, const gen& b);
// A _VECT as a new plain list (the argument keeps its subtype); any other
// value itself.
gen gen_to_list(const gen& g);
// g when it is a sequence, else the one-element sequence (g).
gen gen_to_sequence(const gen& g);
// v with every nested _VECT, of any subtype, made a plain list.
vecteur vecteur_to_plain_lists(const vecteur& v);
// out[i] = b[a[i]] for i < size(b); a holds at least size(b) valid indices
// of b. Returns a.
const std::vector<int>& permutation_compose(const std::vector<int>& a, const std::vector<int>& b,
                                            std::vector<int>& out);

}  // namespace zarn
