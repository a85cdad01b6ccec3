// Command objects of linear algebra and the small commands.
#include "linalg/commands.h"
#include "platform/startup_code.h"

#include <cmath>

#include "arith/mul.h"
#include "arith/neg.h"
#include "aliases/library_commands.h"
#include "linalg/charpoly.h"
#include "linalg/determinant.h"
#include "linalg/eigen.h"
#include "linalg/csv_import.h"
#include "linalg/gsl_bridge.h"
#include "linalg/lattice.h"
#include "linalg/hermite_smith.h"
#include "linalg/jordan_blocks.h"
#include "linalg/numeric_roots.h"
#include "linalg/root_commands.h"
#include "linalg/spreadsheet.h"
#include "linalg/random_vectors.h"
#include "arith/vector_ops.h"
#include "normal/commands.h"
#include "normal/modpoly.h"
#include "poly/polynome.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

// Handles assigned by register_linalg_commands. The node builders and the commands that return
// their call unevaluated use them, so registration has to run before any of these.
function_ref fn_cell, fn_proot, fn_pcoeff, fn_peval, fn_tran, fn_trace, fn_rref, fn_idn, fn_ranm, fn_randvector,
    fn_det_minor, fn_det, fn_hessenberg, fn_pcar_hessenberg, fn_pcar, fn_rat_jordan_block, fn_egv, fn_egvl, fn_jordan,
    fn_rat_jordan, fn_ker, fn_image, fn_cross, fn_size, fn_lu, fn_qr, fn_basis, fn_sylvester, fn_ibasis, fn_svd,
    fn_cholesky, fn_lll, fn_ihermite, fn_ismith, fn_csv2gen, fn_matpow;

namespace {

constexpr int function_name_token = 1;

// The value of a coordinate: an immediate integer, or [k] relative to base.
bool cell_coordinate(const gen& g, int base, long long& value, bool& absolute) {
  if (g.type == _SMALLINT_) {
    value = g.val;
    absolute = true;
    return true;
  }
  // A one-element list is an offset from base: [-1] with base 5 gives 4. The widening to long long
  // comes before the addition, so the sum cannot overflow an int. Any other shape returns false
  // and leaves both outputs untouched.
  if (g.type == _VECT && g.vect().size() == 1 && g.vect().front().type == _SMALLINT_) {
    value = static_cast<long long>(g.vect().front().val) + base;
    absolute = false;
    return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Nodes and printers

gen symb_cross(const gen& arg) { return gen_symbolic(fn_cross, arg); }
// The two-operand builders make the node directly from a and b, where the one-operand ones take an
// argument that is already assembled.
gen symb_cross2(const gen& a, const gen& b) { return gen_symbolic2(fn_cross, a, b); }
gen symb_jordan(const gen& arg) { return gen_symbolic(fn_jordan, arg); }
gen symb_egvl(const gen& arg) { return gen_symbolic(fn_egvl, arg); }
gen symb_egv(const gen& arg) { return gen_symbolic(fn_egv, arg); }
gen symb_pcoeff(const gen& arg) { return gen_symbolic(fn_pcoeff, arg); }
gen symb_proot(const gen& arg) { return gen_symbolic(fn_proot, arg); }
gen symb_peval2(const gen& a, const gen& b) { return gen_symbolic2(fn_peval, a, b); }

// Outside the own syntax size prints as nops, laid out as the nops node it
// reads back as: a list of arguments without its brackets (nops([1,2])
// read back as nops(1,2), which printed without them).
std::string print_size(const gen& arg, const std::string& name, const eval_context* ctx) {
  if (eval_context_syntax_mode(ctx) > 0) return gen_print(gen_symbolic(fn_nops, arg), ctx);
  return name + "(" + gen_print(arg, ctx) + ")";
}

// The name is ignored, because the operands are joined by the wedge operator instead of being
// written as a call.
std::string texprint_cross(const gen& arg, const std::string&, const eval_context* ctx) {
  return texprint_infix_operator(arg, " \\wedge ", ctx);
}

// rc has to be a list of at least two elements, row first; this is not checked here, and
// print_cell tests the shape before calling. Relative coordinates are resolved against the print
// position held in the context. A coordinate of another kind, or a column that comes out negative,
// falls back to the written call cell(...).
std::string cell_reference_text(const gen& rc, const eval_context* ctx) {
  const vecteur& v = rc.vect();
  long long column = 0, row = 0;
  bool column_absolute = false, row_absolute = false;
  if (!cell_coordinate(v[1], eval_context_spreadsheet_print_column(ctx), column, column_absolute) ||
      !cell_coordinate(v[0], eval_context_spreadsheet_print_row(ctx), row, row_absolute) || column < 0)
    return "cell(" + gen_print(rc, ctx) + ")";
  // With print column 0, the reference [1,[2]] has an absolute row 1 and a relative column 2: the
  // text is C$1 in syntax mode 0 and C$2 in the others.
  std::string text = column_absolute ? "$" : "";
  text += column_index_to_letters(column);
  if (row_absolute) text += "$";
  // Only the printed row shifts by one; the stored coordinate keeps counting from 0.
  if (eval_context_syntax_mode(ctx) != 0) ++row;
  return text + std::to_string(row);
}

// Repeats the shape tests of print_cell, cell_coordinate and cell_reference_text, so a change to
// the accepted coordinates or to the place of the dollar sign has to be made in both places.
bool cell_prints_with_dollar(const gen& g) {
  if (!gen_is_symbolic_of(g, fn_cell)) return false;
  const gen& rc = g.symb().argument;
  if (rc.type != _VECT || rc.vect().size() != 2) return false;
  const gen& row = rc.vect()[0];
  const gen& column = rc.vect()[1];
  // The same one-element form that cell_coordinate reads as an offset.
  const auto relative = [](const gen& c) {
    return c.type == _VECT && c.vect().size() == 1 && c.vect().front().type == _SMALLINT_;
  };
  // A negative absolute column has no letters: the node prints as a call.
  if (column.type == _SMALLINT_ && column.val < 0) return false;
  // A coordinate of any other kind makes the printer write a call, which has no dollar sign.
  if (!(row.type == _SMALLINT_ || relative(row)) || !(column.type == _SMALLINT_ || relative(column))) return false;
  // One absolute coordinate is enough; with both relative, as in A1, the text needs no grouping.
  return row.type == _SMALLINT_ || column.type == _SMALLINT_;
}

std::string print_cell(const gen& arg, const std::string& name, const eval_context* ctx) {
  // The test protects cell_reference_text, which indexes both elements without looking at the
  // size.
  if (arg.type == _VECT && arg.vect().size() == 2) return cell_reference_text(arg, ctx);
  return name + "(" + gen_print(arg, ctx) + ")";
}

// ---------------------------------------------------------------------------
// Small commands

gen cmd_cell(const gen& arg) {
  // Only the number of coordinates is checked. Their kinds are left to the printer, so a cell
  // with, say, a symbolic row is still a valid node.
  if (arg.type != _VECT || arg.vect().size() != 2) raise_bad_argument_value(nullptr);
  return gen_symbolic(fn_cell, arg);
}

gen cmd_size(const gen& arg) {
  // What is counted depends on the type: characters of a string, operands of a symbolic node,
  // stored terms of a polynomial, elements of a list. Everything else counts as 1. For a matrix
  // the result is its number of rows, because a matrix is a list of rows.
  switch (arg.type) {
    case _STRING: return gen(static_cast<int>(arg.str().size()));
    case _SYMB: {
      // Several operands are held as one list, so f(a,b,c) gives 3, while a single operand that is
      // not a list gives 1.
      const gen& a = arg.symb().argument;
      return gen(a.type == _VECT ? static_cast<int>(a.vect().size()) : 1);
    }
    case _POLYNOME: return gen(static_cast<int>(arg.poly().coord.size()));
    case _VECT: return gen(static_cast<int>(arg.vect().size()));
    default: return gen(1);
  }
}

gen cmd_tran(const gen& arg) {
  // An empty list has no rows to transpose, so the call stays unevaluated, as it does for an
  // argument that is no list.
  if (arg.type != _VECT || arg.vect().empty()) return gen_symbolic(fn_tran, arg);
  // A list that is not a matrix is wrapped as a single row and then transposed: [1,2,3] becomes
  // [[1,2,3]] and then [[1],[2],[3]].
  if (vecteur_is_matrix(arg.vect())) return gen_from_vecteur(matrix_transpose(arg.vect()));
  // A vector becomes a column.
  return gen_from_vecteur(matrix_transpose(vecteur_of1(arg)));
}

gen cmd_trace(const gen& arg) {
  // Anything but a square matrix keeps the call as a node instead of raising an error, so a
  // symbolic argument can be given a value later.
  if (gen_is_square_matrix(arg)) return matrix_trace(arg.vect());
  return gen_symbolic(fn_trace, arg);
}

gen cmd_cross(const gen& arg) {
  // A single non-list argument, such as an unassigned name, stays symbolic, whereas a list of the
  // wrong length is an error.
  if (arg.type != _VECT) return gen_symbolic(fn_cross, arg);
  if (arg.vect().size() != 2) raise_invalid_dimension(nullptr);
  return gen_cross_product(arg.vect()[0], arg.vect()[1]);
}

gen cmd_idn(const gen& arg) {
  // n has no initial value: each branch below either sets it or returns. A finite double is cut
  // toward zero, so 3.7 gives size 3; an infinite or NaN value skips that branch, since converting
  // it to an integer is undefined, and ends as an unevaluated node. A square matrix gives the
  // identity of its own size.
  long long n;
  if (arg.type == _SMALLINT_)
    n = arg.val;
  else if (arg.type == _DOUBLE_ && std::isfinite(arg.dbl))
    n = static_cast<long long>(std::trunc(arg.dbl));
  else if (gen_is_square_matrix(arg))
    n = static_cast<long long>(arg.vect().size());
  else
    return gen_symbolic(fn_idn, arg);
  // A negative size has no identity matrix; a size too large to allocate
  // is refused the same way.
  if (n < 0 || n > 46340) raise_bad_argument_value(nullptr);
  // After the range test n*n is at most 46340*46340 = 2147395600, which fits a 32-bit int, and the
  // narrowing of n to int below loses nothing.
  check_matrix_size(static_cast<double>(n), static_cast<double>(n));
  return gen_from_vecteur(matrix_identity(static_cast<int>(n)));
}

// Multiplies the factors x - r in one at a time, starting from the constant 1, which is also the
// result for an empty list. For the roots 2 and 3 the list goes from [1] to [1,-2] and then to
// [1,-5,6].
vecteur pcoeff_from_roots(const vecteur& roots) {
  modpoly p{gen(1)};
  for (const gen& r : roots) {
    // Appending a zero at the low end multiplies p by x; adding -r times p then completes the
    // product with x - r.
    modpoly shifted = p;
    shifted.push_back(gen(0));
    modpoly scaled;
    const gen minus_r = gen_neg(r);
    // For a root 0 the second summand stays empty, which is the zero polynomial, rather than
    // becoming a list of zeros with a zero leading coefficient.
    if (!gen_is_zero(minus_r)) {
      scaled.reserve(p.size());
      for (const gen& c : p) scaled.push_back(gen_mul(c, minus_r));
    }
    modpoly sum;
    // The lists differ in length by one, so the sum has to line up the constant terms. For
    // [1,-2,0] and [-3,6] that gives [1,-5,6].
    modpoly_add_into_noenv(shifted, scaled, sum);
    p = std::move(sum);
  }
  return p;
}

gen cmd_pcoeff(const gen& arg, const eval_context*) {
  if (arg.type != _VECT) return gen_symbolic(fn_pcoeff, arg);
  return gen_from_vecteur(pcoeff_from_roots(arg.vect()));
}

vecteur sylvester_matrix(const vecteur& p, const vecteur& q) {
  // m and n are the degrees, one less than the list lengths. Lists with leading zeros would
  // overstate them and enlarge the matrix.
  const int m = static_cast<int>(p.size()) - 1;
  const int n = static_cast<int>(q.size()) - 1;
  vecteur out;
  // An empty list has degree -1 here and gives an empty matrix; the test has to come before the
  // size is used for allocation.
  if (m < 0 || n < 0) return out;
  const int size = m + n;
  out.reserve(static_cast<std::size_t>(size));
  // n rows of p come first, each shifted one column further than the one above. The largest index,
  // (n - 1) + m, is the last column, so the writes stay inside the row.
  for (int i = 0; i < n; ++i) {
    vecteur row(static_cast<std::size_t>(size), gen(0));
    for (int l = 0; l <= m; ++l) row[static_cast<std::size_t>(i + l)] = p[static_cast<std::size_t>(l)];
    out.push_back(gen_from_vecteur(std::move(row)));
  }
  // Then m rows of q in the same staircase. For p = [1,-3,2] and q = [1,-1] the rows are [1,-3,2],
  // [1,-1,0] and [0,1,-1]; their determinant is 0, as both polynomials have the root 1.
  for (int j = 0; j < m; ++j) {
    vecteur row(static_cast<std::size_t>(size), gen(0));
    for (int k = 0; k <= n; ++k) row[static_cast<std::size_t>(j + k)] = q[static_cast<std::size_t>(k)];
    out.push_back(gen_from_vecteur(std::move(row)));
  }
  return out;
}

gen cmd_sylvester(const gen& arg, const eval_context* ctx) {
  if (arg.type != _VECT || arg.vect().size() < 2) raise_bad_argument_value(nullptr);
  const vecteur& v = arg.vect();
  // The variable is optional and defaults to the letter x. Both polynomials have to be expanded in
  // the same variable, or the rows would not belong together.
  const gen x = v.size() > 2 ? v[2] : letter_gen('x');
  const gen p = cmd_e2r(gen_from_vecteur(vecteur_of2(v[0], x)), ctx);
  const gen q = cmd_e2r(gen_from_vecteur(vecteur_of2(v[1], x)), ctx);
  // Both conversions have to produce coefficient lists, because vect() is read on each of them
  // next.
  if (p.type != _VECT || q.type != _VECT) raise_bad_argument_value(nullptr);
  return gen_from_vecteur(sylvester_matrix(p.vect(), q.vect()));
}

// ---------------------------------------------------------------------------
// Registration

ZARN_STARTUP_CODE void register_linalg_commands() {
  // The command objects below are static locals because function_ref_register receives their
  // addresses: they have to outlive this call. Each handle is set right after its object is built.
  const int t = function_name_token;
  static const unary_function_unary cell_object(cmd_cell, "cell", print_cell, nullptr, 0);
  fn_cell = function_ref_register(&cell_object, 0, t);
  // The wrapper class follows the handler's signature: unary_function_unary for those that take
  // only the argument, like cmd_cell, and unary_function_eval for those that also take the
  // context, like cmd_pcoeff.
  static const unary_function_eval proot_object(cmd_proot, "proot");
  fn_proot = function_ref_register(&proot_object, 0, t);
  static const unary_function_eval pcoeff_object(cmd_pcoeff, "pcoeff");
  fn_pcoeff = function_ref_register(&pcoeff_object, 0, t);
  static const unary_function_eval peval_object(cmd_peval, "peval");
  fn_peval = function_ref_register(&peval_object, 0, t);
  static const unary_function_unary tran_object(cmd_tran, "tran");
  fn_tran = function_ref_register(&tran_object, 0, t);
  static const unary_function_unary trace_object(cmd_trace, "trace");
  fn_trace = function_ref_register(&trace_object, 0, t);
  static const unary_function_eval rref_object(cmd_rref, "rref");
  fn_rref = function_ref_register(&rref_object, 0, t);
  static const unary_function_unary idn_object(cmd_idn, "idn");
  fn_idn = function_ref_register(&idn_object, 0, t);
  static const unary_function_eval ranm_object(cmd_ranm, "ranm");
  fn_ranm = function_ref_register(&ranm_object, 0, t);
  static const unary_function_eval randvector_object(cmd_randvector, "randvector");
  fn_randvector = function_ref_register(&randvector_object, 0, t);
  static const unary_function_eval det_minor_object(cmd_det_minor, "det_minor");
  fn_det_minor = function_ref_register(&det_minor_object, 0, t);
  static const unary_function_eval det_object(cmd_det, "det");
  fn_det = function_ref_register(&det_object, 0, t);
  static const unary_function_eval hessenberg_object(cmd_hessenberg, "hessenberg");
  fn_hessenberg = function_ref_register(&hessenberg_object, 0, t);
  static const unary_function_eval pcar_hessenberg_object(cmd_pcar_hessenberg, "pcar_hessenberg");
  fn_pcar_hessenberg = function_ref_register(&pcar_hessenberg_object, 0, t);
  static const unary_function_eval pcar_object(cmd_pcar, "pcar");
  fn_pcar = function_ref_register(&pcar_object, 0, t);
  static const unary_function_eval rat_jordan_block_object(cmd_rat_jordan_block, "rat_jordan_block");
  fn_rat_jordan_block = function_ref_register(&rat_jordan_block_object, 0, t);
  static const unary_function_eval egv_object(cmd_egv, "egv");
  fn_egv = function_ref_register(&egv_object, 0, t);
  static const unary_function_eval egvl_object(cmd_egvl, "egvl");
  fn_egvl = function_ref_register(&egvl_object, 0, t);
  static const unary_function_eval jordan_object(cmd_jordan, "jordan");
  fn_jordan = function_ref_register(&jordan_object, 0, t);
  static const unary_function_eval rat_jordan_object(cmd_rat_jordan, "rat_jordan");
  fn_rat_jordan = function_ref_register(&rat_jordan_object, 0, t);
  static const unary_function_eval ker_object(cmd_ker, "ker");
  fn_ker = function_ref_register(&ker_object, 0, t);
  static const unary_function_eval image_object(cmd_image, "image");
  fn_image = function_ref_register(&image_object, 0, t);
  // The third argument is the text printer and the fourth the TeX printer. cross supplies only the
  // TeX one, while cell and size supply only the text one.
  static const unary_function_unary cross_object(cmd_cross, "cross", nullptr, texprint_cross, 0);
  fn_cross = function_ref_register(&cross_object, 0, t);
  static const unary_function_unary size_object(cmd_size, "size", print_size, nullptr, 0);
  fn_size = function_ref_register(&size_object, 0, t);
  static const unary_function_eval lu_object(cmd_lu, "lu");
  fn_lu = function_ref_register(&lu_object, 0, t);
  static const unary_function_eval qr_object(cmd_qr, "qr");
  fn_qr = function_ref_register(&qr_object, 0, t);
  static const unary_function_eval basis_object(cmd_basis, "basis");
  fn_basis = function_ref_register(&basis_object, 0, t);
  static const unary_function_eval sylvester_object(cmd_sylvester, "sylvester");
  fn_sylvester = function_ref_register(&sylvester_object, 0, t);
  static const unary_function_eval ibasis_object(cmd_ibasis, "ibasis");
  fn_ibasis = function_ref_register(&ibasis_object, 0, t);
  static const unary_function_eval svd_object(cmd_svd, "svd");
  fn_svd = function_ref_register(&svd_object, 0, t);
  static const unary_function_eval cholesky_object(cmd_cholesky, "cholesky");
  fn_cholesky = function_ref_register(&cholesky_object, 0, t);
  static const unary_function_eval lll_object(cmd_lll, "lll");
  fn_lll = function_ref_register(&lll_object, 0, t);
  static const unary_function_eval ihermite_object(cmd_ihermite, "ihermite");
  fn_ihermite = function_ref_register(&ihermite_object, 0, t);
  static const unary_function_eval ismith_object(cmd_ismith, "ismith");
  fn_ismith = function_ref_register(&ismith_object, 0, t);
  static const unary_function_eval csv2gen_object(cmd_csv2gen, "csv2gen");
  fn_csv2gen = function_ref_register(&csv2gen_object, 0, t);
  static const unary_function_eval matpow_object(cmd_matpow, "matpow");
  fn_matpow = function_ref_register(&matpow_object, 0, t);

  // Runs last, when the 36 handles above have been set.
  register_root_commands();
}

}  // namespace zarn
