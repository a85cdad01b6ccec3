// Command objects of the algebra commands.
#include "algebra/commands.h"

#include <deque>

#include "algebra/list_sizes.h"
#include "algebra/orthogonal_polynomials.h"
#include "algebra/permutations.h"
#include "algebra/riemann_sums.h"
#include "algebra/special_matrices.h"
#include "algebra/vector_calculus.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

function_ref fn_isom, fn_mkisom;

namespace {

// Stand-ins: each handler comes with the code that specifies it and then
// replaces its stand-in here.
gen cmd_isom(const gen&, const eval_context*) { not_yet_available("isom"); }
gen cmd_mkisom(const gen&, const eval_context*) { not_yet_available("mkisom"); }

// The orthogonal polynomials, the special matrices, the vector calculus
// operators, split, sum_riemann and sizes. The four differential operators
// are quoted: they evaluate their argument themselves, with the variables
// kept as symbols.
void register_polynomial_matrix_calculus_commands() {
  constexpr int t = 1;  // an ordinary function name
  struct eval_row {
    eval_handler handler;
    const char* name;
    int quoted;
  };
  struct unary_row {
    unary_handler handler;
    const char* name;
  };
  static const eval_row eval_rows[] = {{cmd_laguerre, "laguerre", 0},
                                       {cmd_hermite, "hermite", 0},
                                       {cmd_legendre, "legendre", 0},
                                       {cmd_tchebyshev1, "tchebyshev1", 0},
                                       {cmd_tchebyshev2, "tchebyshev2", 0},
                                       {cmd_hadamard, "hadamard", 0},
                                       {cmd_trn, "trn", 0},
                                       {cmd_syst2mat, "syst2mat", 0},
                                       {cmd_curl, "curl", 1},
                                       {cmd_divergence, "divergence", 1},
                                       {cmd_hessian, "hessian", 1},
                                       {cmd_laplacian, "laplacian", 1},
                                       {cmd_split, "split", 0},
                                       {cmd_sum_riemann, "sum_riemann", 0}};
  static const unary_row unary_rows[] = {
      {cmd_vandermonde, "vandermonde"}, {cmd_hilbert, "hilbert"}, {cmd_sizes, "sizes"}};
  // Deques keep each registered object in place as they grow.
  static std::deque<unary_function_eval> eval_objects;
  static std::deque<unary_function_unary> unary_objects;
  if (!eval_objects.empty()) return;
  for (const eval_row& r : eval_rows) {
    eval_objects.emplace_back(r.handler, r.name);
    function_ref_register(&eval_objects.back(), r.quoted, t);
  }
  for (const unary_row& r : unary_rows) {
    unary_objects.emplace_back(r.handler, r.name);
    function_ref_register(&unary_objects.back(), 0, t);
  }
}

}  // namespace

void register_algebra_commands() {
  register_integer_commands();
  register_permutation_commands();
  register_polynomial_matrix_calculus_commands();
  static const unary_function_eval isom_object(cmd_isom, "isom");
  fn_isom = function_ref_from_static(&isom_object);
  static const unary_function_eval mkisom_object(cmd_mkisom, "mkisom");
  fn_mkisom = function_ref_from_static(&mkisom_object);
}

}  // namespace zarn
