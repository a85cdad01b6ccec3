#include "linalg/vector_matrix_commands.h"

namespace zarn {

void matrix_flatten(const vecteur& m, vecteur& out) {
  out.clear();
  // Room for a square matrix; other shapes grow as needed.
  out.reserve(m.size() * m.size());
  for (const gen& row : m) {
    if (row.type == _VECT)
      out.insert(out.end(), row.vect().begin(), row.vect().end());
    else
      out.push_back(row);
  }
}

}  // namespace zarn
