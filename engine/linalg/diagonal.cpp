#include "linalg/diagonal.h"

#include "arith/vector_ops.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The matrix whose row i is i zeros, entries[i], then zeros.
gen diagonal_matrix(const vecteur& entries) {
  const std::size_t n = entries.size();
  vecteur rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    vecteur row(n, gen(0));
    row[i] = entries[i];
    rows.push_back(gen_from_vecteur(std::move(row)));
  }
  return gen_from_vecteur(std::move(rows));
}

// The rows of the blocks, each block shifted right by the sizes of the
// blocks before it and padded with zeros to the total size.
gen block_diagonal_matrix(const vecteur& blocks) {
  std::size_t total = 0;
  for (const gen& b : blocks) {
    if (b.type != _VECT || !vecteur_is_square_matrix(b.vect())) raise_bad_argument_type(nullptr);
    total += b.vect().size();
  }
  vecteur rows;
  rows.reserve(total);
  std::size_t offset = 0;
  for (const gen& b : blocks) {
    const vecteur& block = b.vect();
    for (const gen& r : block) {
      vecteur row(total, gen(0));
      const vecteur& entries = r.vect();
      for (std::size_t j = 0; j < entries.size(); ++j) row[offset + j] = entries[j];
      rows.push_back(gen_from_vecteur(std::move(row)));
    }
    offset += block.size();
  }
  return gen_from_vecteur(std::move(rows));
}

}  // namespace

gen cmd_diag(const gen& g) {
  if (g.type != _VECT || g.vect().empty()) raise_bad_argument_value(nullptr);
  const vecteur& v = g.vect();
  // Only the outer shape counts here: a list of k blocks of k rows each is
  // a square matrix whose entries are rows.
  const bool matrix = vecteur_is_matrix_flag(v, true);
  if (matrix && v.front().vect().size() == v.size()) {
    vecteur d;
    d.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) d.push_back(v[i].vect()[i]);
    return gen_from_vecteur(std::move(d));
  }
  vecteur entries;
  if (matrix) {
    if (v.size() == 1) {
      entries = v.front().vect();
    } else {
      entries.reserve(v.size());
      // Rows of a matrix may be empty: a matrix of empty rows has no first
      // column.
      for (const gen& row : v) {
        if (row.vect().empty()) raise_bad_argument_value(nullptr);
        entries.push_back(row.vect().front());
      }
    }
  } else {
    entries = v;
  }
  if (!entries.empty() && gen_is_matrix(entries.front())) return block_diagonal_matrix(entries);
  return diagonal_matrix(entries);
}

}  // namespace zarn
