#include "values/vecteur.h"

namespace zarn {

vecteur vecteur_from_range(const vecteur& v, std::size_t first, std::size_t last) {
  return vecteur(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last));
}

vecteur vecteur_zeros(std::size_t n) { return vecteur(n, gen_zero); }

vecteur vecteur_filled(std::size_t n, const gen& value) { return vecteur(n, value); }

vecteur vecteur_of1(const gen& a) { return vecteur{a}; }

vecteur vecteur_of2(const gen& a, const gen& b) { return vecteur{a, b}; }

vecteur* vecteur_new_of1(const gen& a) { return new vecteur{a}; }

vecteur* vecteur_new_of2(const gen& a, const gen& b) { return new vecteur{a, b}; }

vecteur vecteur_concat(const vecteur& a, const vecteur& b) {
  vecteur out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

vecteur gen_to_vecteur(const gen& g) {
  if (g.type == _VECT) return g.vect();
  return vecteur{g};
}

gen gen_from_vecteur(const vecteur& v, short subtype) { return gen(_VECT, subtype, new ref_vecteur(v)); }

gen gen_from_vecteur(vecteur&& v, short subtype) { return gen(_VECT, subtype, new ref_vecteur(std::move(v))); }

symbolic_node symbolic_node_make(const function_ref& op, const gen& arg) { return symbolic_node(op, arg); }

symbolic_node symbolic_node_make2(const function_ref& op, const gen& a, const gen& b) {
  return symbolic_node(op, gen_from_vecteur(vecteur_of2(a, b), VECT_LIST));
}

gen gen_from_symbolic_node(const symbolic_node& s) { return gen(_SYMB, 0, new ref_symbolic(s)); }

gen gen_symbolic(const function_ref& op, const gen& arg) { return gen(_SYMB, 0, new ref_symbolic(op, arg)); }

gen gen_symbolic2(const function_ref& op, const gen& a, const gen& b) {
  return gen(_SYMB, 0, new ref_symbolic(op, gen_from_vecteur(vecteur_of2(a, b), VECT_LIST)));
}

}  // namespace zarn
