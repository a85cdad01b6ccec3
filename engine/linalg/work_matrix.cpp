#include "linalg/work_matrix.h"

#include <iostream>

#include "values/errors.h"
#include "values/print.h"

namespace zarn {

vecteur_matrix vecteur_matrix_ctor_zeros(std::size_t n, std::size_t m) {
  return vecteur_matrix(n, vecteur(m, gen(0)));
}

void vecteur_to_vecteur_matrix(const vecteur& m, vecteur_matrix& out) {
  out.clear();
  out.reserve(m.size());
  for (const gen& row : m) {
    // A row that is no list (a conversion can turn an odd entry into one
    // value) has no entries to read.
    if (row.type != _VECT) raise_invalid_dimension(nullptr);
    out.push_back(row.vect());
  }
}

void vecteur_matrix_to_matrix(const vecteur_matrix& w, vecteur& out) {
  vecteur result;
  result.reserve(w.size());
  for (const vecteur& row : w) result.push_back(gen_from_vecteur(row));
  out = std::move(result);
}

vecteur_matrix vecteur_matrix_transpose(const vecteur_matrix& w) {
  if (w.empty()) return w;
  const std::size_t m = w.front().size();
  vecteur_matrix out(m);
  for (std::size_t j = 0; j < m; ++j) {
    out[j].reserve(w.size());
    for (const vecteur& row : w) out[j].push_back(j < row.size() ? row[j] : gen(0));
  }
  return out;
}

void vecteur_matrix_print(const vecteur_matrix& w) { vecteur_matrix_print_stream(std::cerr, w) << '\n'; }

}  // namespace zarn
