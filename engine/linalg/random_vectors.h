// Vectors and matrices of random entries, and the commands randvector and
// ranm (randMat, randmatrix).
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// max(n, 1) random entries drawn by the law: 0 (anything the zero test
// accepts) the immediate integer (int)(d * 200 / 32768 - 100) of a 15-bit
// draw d, so -100..99; a non-zero immediate integer k: rand(k); an
// interval a..b: rand(a, b); a program: its value called without
// arguments; anything else: the law evaluated (a new value each time for
// an unevaluated call of rand).
vecteur vecteur_random(int n, const gen& law, const eval_context* ctx);
// Integer points with entries -100..99 drawn as vecteur_random draws them
// by law 0, from a generator of the object's own that starts from the
// session's initial seed: an algorithm that tries random evaluation points
// takes them from a local evaluation_points, so its result does not depend
// on what was computed before, and rand after srand is left alone.
class evaluation_points {
 public:
  vecteur next(std::size_t n);

 private:
  unsigned long state_ = 123457;
};
// max(rows, 1) plain-list rows of max(columns, 1) entries.
vecteur matrix_random(int rows, int columns, const gen& law, const eval_context* ctx);

gen cmd_randvector(const gen& arg, const eval_context* ctx);
gen cmd_ranm(const gen& arg, const eval_context* ctx);

}  // namespace zarn
