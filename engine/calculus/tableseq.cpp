/*
 * Builds a one-column table whose later rows are symbolic formulas pointing at other rows of the
 * same column. The arguments are first sorted into f, the variable or variables, and the initial
 * data; a list of variables then selects the order-k layout, anything else the single-variable
 * one. Plain row numbers address fixed rows such as f in row 0, while bracketed offsets count from
 * the formula's own row, so the push order fixes what each reference hits.
 */
#include "calculus/tableseq.h"

#include "arith/evalf.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "linalg/commands.h"
#include "plot/graphic.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// The coordinate [k]: an offset from the cell that holds the formula.
gen offset(int k) { return gen_from_vecteur(vecteur_of1(gen(k))); }

// cell(row, column) with the column offset [0] (the formula's own column).
gen cell_in_column(const gen& row) { return gen_symbolic2(fn_cell, row, offset(0)); }

gen formula(gen node) {
  node.subtype = SYMB_SPREADSHEET_FORMULA;
  return node;
}

gen sequence_of(const vecteur& v) { return gen_from_vecteur(v, VECT_SEQUENCE); }

}  // namespace

gen cmd_tableseq(const gen& args, const eval_context* ctx) {
  gen f(0), variable = letter_gen('x'), initial(0);
  double xmin = current_plot_window().xmin, xmax = current_plot_window().xmax;
  if (args.type != _VECT) {
    f = args;
  } else {
    const vecteur& v = args.vect();
    if (v.empty()) raise_too_few_arguments("", ctx);
    f = v[0];
    if (v.size() > 1) variable = v[1];
    if (v.size() > 2) initial = gen_evalf_double(v[2], 1, ctx);
  }

  vecteur column{f};
  if (variable.type == _VECT) {
    const vecteur& names = variable.vect();
    if (initial.type != _VECT) raise_bad_argument_type(ctx);
    // A matrix such as [[1, 2]] is reduced to its first row before the size check.
    if (!initial.vect().empty() && initial.vect().front().type == _VECT) initial = initial.vect().front();
    if (initial.vect().size() != names.size()) raise_invalid_dimension_msg("");
    const int k = static_cast<int>(names.size());
    column.insert(column.end(), names.begin(), names.end());
    column.insert(column.end(), initial.vect().begin(), initial.vect().end());
    vecteur variable_cells, previous_cells;
    for (int i = 1; i <= k; ++i) {
      variable_cells.push_back(cell_in_column(gen(i)));
      // With k = 2 the formula lands in row 5, and offsets -2 and -1 reach rows 3 and 4, the two
      // initial values in variable order.
      previous_cells.push_back(cell_in_column(offset(i - k - 1)));
    }
    const gen substituted = gen_symbolic(fn_subst, sequence_of(vecteur{cell_in_column(gen(0)),
                                                                        gen_from_vecteur(variable_cells),
                                                                        gen_from_vecteur(previous_cells)}));
    column.push_back(formula(gen_symbolic(fn_eval, substituted)));
  } else {
    if (is_list_of(initial, 3)) {
      const gen& a = initial.vect()[1];
      const gen& b = initial.vect()[2];
      // Numeric bounds are already doubles here because the third argument went through
      // gen_evalf_double.
      if (a.type != _DOUBLE_ || b.type != _DOUBLE_) raise_bad_argument_value(ctx);
      xmin = a.dbl;
      xmax = b.dbl;
      // Must come after both bounds are read, since a and b refer to elements of the list replaced
      // here.
      initial = initial.vect()[0];
    }
    column.push_back(variable);
    // The plot formula sits in row 2, so offset 1 is the initial value in row 3.
    const gen plot_range = gen_from_vecteur(vecteur{cell_in_column(offset(1)), gen(xmin), gen(xmax)});
    column.push_back(formula(gen_symbolic(
        fn_plotseq, sequence_of(vecteur{cell_in_column(gen(0)),
                                        gen_make_equation(cell_in_column(gen(1)), plot_range), gen(10)}))));
    column.push_back(initial);
    const gen substituted = gen_symbolic(
        fn_subst, sequence_of(vecteur{cell_in_column(gen(0)), cell_in_column(gen(1)), cell_in_column(offset(-1))}));
    column.push_back(formula(gen_symbolic(fn_evalf, substituted)));
  }
  // Transposing the single row turns each entry into its own row.
  return gen_from_vecteur(matrix_transpose(vecteur_of1(gen_from_vecteur(std::move(column)))));
}

}  // namespace zarn
