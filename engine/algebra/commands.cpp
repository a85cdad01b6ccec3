// Command objects of the algebra commands.
#include "algebra/commands.h"
#include "platform/startup_code.h"

#include <deque>

#include "algebra/galois_field.h"
#include "algebra/permutations.h"
#include "algebra/quaternion.h"
#include "calculus/riemann_sums.h"
#include "calculus/vector_calculus.h"
#include "geometry/isometries.h"
#include "geometry/reduction_support.h"
#include "linalg/quadratic_forms.h"
#include "linalg/special_matrices.h"
#include "lists/list_sizes.h"
#include "normal/orthogonal_polynomials.h"
#include "values/function.h"

namespace zarn {

function_ref fn_isom, fn_mkisom;
function_ref fn_GF, fn_quaternion;
function_ref fn_q2a, fn_gauss, fn_a2q, fn_reduced_conic, fn_reduced_quadric;

namespace {

// The orthogonal polynomials, the special matrices, the vector calculus
// operators, split, sum_riemann and sizes. The four differential operators
// are quoted: they evaluate their argument themselves, with the variables
// kept as symbols.
ZARN_STARTUP_CODE void register_polynomial_matrix_calculus_commands() {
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

ZARN_STARTUP_CODE void register_algebra_commands() {
  register_integer_commands();
  register_permutation_commands();
  register_polynomial_matrix_calculus_commands();

  // Isometries. isom and mkisom are built without an entry in the name
  // table: the scanner reads them with their argument counts.
  static const unary_function_eval isom_object(cmd_isom, "isom");
  fn_isom = function_ref_from_static(&isom_object);
  static const unary_function_eval mkisom_object(cmd_mkisom, "mkisom");
  fn_mkisom = function_ref_from_static(&mkisom_object);

  // The user number types: finite-field elements and quaternions.
  static const unary_function_unary GF_object(cmd_GF, "GF");
  fn_GF = function_ref_register(&GF_object, 0, 1);
  static const unary_function_unary quaternion_object(cmd_quaternion, "quaternion");
  fn_quaternion = function_ref_register(&quaternion_object, 0, 1);

  // Quadratic forms and the reduction of conics and quadrics.
  static const unary_function_eval q2a_object(cmd_q2a, "q2a");
  fn_q2a = function_ref_register(&q2a_object, 0, 1);
  static const unary_function_eval gauss_object(cmd_gauss, "gauss");
  fn_gauss = function_ref_register(&gauss_object, 0, 1);
  static const unary_function_eval a2q_object(cmd_a2q, "a2q");
  fn_a2q = function_ref_register(&a2q_object, 0, 1);
  static const unary_function_eval reduced_conic_object(cmd_reduced_conic, "reduced_conic");
  fn_reduced_conic = function_ref_register(&reduced_conic_object, 0, 1);
  static const unary_function_eval reduced_quadric_object(cmd_reduced_quadric, "reduced_quadric");
  fn_reduced_quadric = function_ref_register(&reduced_quadric_object, 0, 1);
}

}  // namespace zarn
