// Scatter and polygonal plots of tables, one core for the three commands.
#include "stats/table_plots.h"

#include <string>
#include <utility>

#include "arith/add.h"
#include "arith/mul.h"
#include "arith/vector_ops.h"
#include "elementary/commands.h"
#include "plot/graphic.h"
#include "session/context.h"
#include "stats/data_arguments.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

bool table_is_empty_text(const gen& g) { return g.type == _STRING && g.str().empty(); }

// The display word and legend of series s (from 1): colour s - 1, then s
// from the eighth series on (white, colour 7, would not show), and no
// legend; the options' word and legend as they are on a two-column table;
// the entry s - 1 of an option given as a list.
vecteur table_series_attributes(const vecteur& user, std::size_t s, std::size_t columns) {
  // Series 7 gets colour 6 and series 8 gets colour 8, so 7 is skipped.
  vecteur attributes{gen(static_cast<int>(s <= 7 ? s - 1 : s)), gen_from_string("", false)};
  for (std::size_t e = 0; e < 2 && e < user.size(); ++e) {
    // With two columns s is only ever 1, so an option is first taken whole; if it is a non-empty
    // list, the next line replaces it by its first entry. With more columns an option that is not
    // a list leaves the defaults in place.
    if (columns == 2) attributes[e] = user[e];
    if (user[e].type == _VECT && user[e].vect().size() >= s) attributes[e] = user[e].vect()[s - 1];
  }
  return attributes;
}

std::string table_legend_text(const gen& legend, const eval_context* ctx) {
  return legend.type == _STRING ? legend.str() : gen_print(legend, ctx);
}

}  // namespace

// Normalises the arguments to rows whose column 0 is the abscissa, then turns every further column
// into one series of points, one line, or both.
gen stats_table_plot(const gen& args, bool polygon, bool points, const eval_context* ctx) {
  const vecteur v = gen_to_vecteur(args);
  vecteur user{gen(eval_context_default_graphic_attributes(ctx))};
  const int c = graphic_attributes_parse(v, user, ctx);
  vecteur table;
  // Only a sequence is read as two columns: the sequence [1,2],[3,4] gives the rows (1,3) and
  // (2,4), while the list [[1,2],[3,4]] keeps its rows (1,2) and (3,4).
  if (is_sequence(args) && c == 2) {
    // (xs, ys): one row per observation.
    if (v[0].type != _VECT || v[1].type != _VECT || v[0].vect().size() != v[1].vect().size())
      raise_bad_argument_value(ctx);
    table = matrix_transpose(vecteur_of2(v[0], v[1]));
  } else if (c == 1 && v[0].type == _VECT && vecteur_is_matrix(v[0].vect())) {
    table = v[0].vect();
  } else {
    table.assign(v.begin(), v.begin() + c);
  }
  if (table.empty() || !vecteur_is_matrix(table) || table.front().vect().size() < 2) raise_bad_argument_value(ctx);
  const vecteur& heading = table.front().vect();
  if (heading.front().type == _STRING) {
    // Names from the heading serve as legends only when the options gave none. Column 0 is left
    // out, so entry s - 1 names column s. They are copied before the erase, which invalidates
    // heading.
    if (user.size() == 1) user.push_back(gen_from_vecteur(vecteur(heading.begin() + 1, heading.end())));
    table.erase(table.begin());
  }
  // Sorting comes after the heading is removed, so only data rows are ordered and each line runs
  // by abscissa.
  sort_rows_by_first(table);
  // A table that held only a heading is empty by now; zero columns then give an empty sequence.
  const std::size_t columns = table.empty() ? 0 : table.front().vect().size();
  vecteur objects;
  for (std::size_t s = 1; s < columns; ++s) {
    vecteur attributes = table_series_attributes(user, s, columns);
    vecteur vertices;
    for (std::size_t r = 0; r < table.size(); ++r) {
      const vecteur& row = table[r].vect();
      const gen& y = row[s];
      if (y.type == _STRING && table_is_empty_text(attributes[1])) {
        attributes[1] = gen_from_text_blank_undef(y.str(), ctx);
        continue;
      }
      // An equation in a cell is an option for its own series: points already pushed keep their
      // old attributes, while the line, built after the last row, takes the final ones.
      if (gen_is_symbolic_of(y, fn_equal)) {
        graphic_attributes_parse(vecteur_of1(y), attributes, ctx);
        continue;
      }
      const gen point = gen_add(row[0], gen_mul(imaginary_unit, y));
      if (polygon) vertices.push_back(point);
      if (points) {
        const std::string legend = r == 0 && !polygon ? table_legend_text(attributes[1], ctx) : std::string();
        objects.push_back(pnt_make_with_legend(point, attributes[0], gen_from_string(legend, false), ctx));
      }
    }
    if (polygon)
      objects.push_back(
          pnt_make_with_legend(gen_from_vecteur(std::move(vertices), VECT_GROUP), attributes[0], attributes[1], ctx));
  }
  if (polygon && !points && columns == 2 && objects.size() == 1) return objects.front();
  return gen_from_vecteur(std::move(objects), VECT_SEQUENCE);
}

gen cmd_scatterplot(const gen& args, const eval_context* ctx) { return stats_table_plot(args, false, true, ctx); }

gen cmd_polygonplot(const gen& args, const eval_context* ctx) { return stats_table_plot(args, true, false, ctx); }

gen cmd_polygonscatterplot(const gen& args, const eval_context* ctx) {
  return stats_table_plot(args, true, true, ctx);
}

}  // namespace zarn
