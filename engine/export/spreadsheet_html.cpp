/*
 * Turns the rows of a sheet into HTML table text, then optionally into a whole XHTML document, and
 * serves both through a command. The command checks its arguments and reduces the mode to 0 or 1,
 * spreadsheet_document wraps the table between the head and foot of the MathML writer, and the
 * table builder does the cell work. The mode doubles as the index of the cell element shown.
 */
#include "export/spreadsheet_html.h"

#include "arith/equal.h"
#include "arith/index.h"
#include "export/mathml.h"
#include "export/xml_text.h"
#include "linalg/spreadsheet.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/print.h"

namespace zarn {

namespace {

// More columns than this and the table leaves the widths to the browser.
constexpr std::size_t max_sized_columns = 50;

}  // namespace

std::string spreadsheet_to_html_table(const vecteur& rows, int mode, const eval_context* ctx) {
  if (rows.empty()) return "<p>empty_spread</p>";
  const gen& first_row = rows.front();
  // The first row fixes the column count for the whole table. If it is not a list the count is 0,
  // and each row then shows only its number.
  const std::size_t columns = first_row.type == _VECT ? first_row.vect().size() : 0;
  std::string column_width, corner_width;
  if (columns <= max_sized_columns) {
    // The width is split into shares, two per data column and one for the row numbers, with
    // percentages rounded down. Three columns give 7 shares: 28% for each data column and 14% for
    // the corner.
    const std::size_t c = 2 * columns + 1;
    column_width = "width=\"" + std::to_string(200 / c) + "%\"";
    corner_width = "width=\"" + std::to_string(100 / c) + "%\"";
  }
  std::string out = "<table border=\"1\"><tbody>";
  out += "<tr align=\"center\"><td bgcolor=\"lightGray\" " + corner_width + "> &nbsp; &nbsp; &nbsp;</td>";
  for (std::size_t j = 0; j < columns; ++j)
    out += "<td bgcolor=\"lightGray\" " + column_width + ">" + column_index_to_letters(static_cast<long long>(j)) +
           "</td>";
  out += "</tr>";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    out += "<tr align=\"center\"><td  bgcolor=\"lightGray\">" + std::to_string(k) + "</td>";
    for (std::size_t l = 0; l < columns; ++l) {
      const gen cell = gen_index_int_ctx(rows[k], static_cast<int>(l), ctx);
      const gen item = gen_index_int_ctx(cell, mode, ctx);
      out += "<td>";
      // Formula text must be escaped because it may contain characters such as < or &, while
      // gen2mathml yields markup that has to go in as it is.
      if (mode != 0)
        out += std::string(mathml_display_start) + gen2mathml(item, ctx) + mathml_display_end;
      else
        out += xml_escape(gen_print_at_cell(item, static_cast<int>(k), static_cast<int>(l), ctx));
      out += "</td>";
    }
    out += "</tr>";
  }
  return out + "</tbody></table>";
}

std::string spreadsheet_document(const vecteur& rows, int mode, const eval_context* ctx) {
  return std::string(mathml_document_head) + spreadsheet_to_html_table(rows, mode, ctx) + mathml_document_foot + "\n";
}

gen cmd_spread2mathml(const gen& args, const eval_context* ctx) {
  if (args.type != _VECT || args.vect().size() < 2) return gen_from_string("syntax error");
  const vecteur& v = args.vect();
  const gen& sheet = v[0];
  // A first argument that is not a sheet is no table either.
  if (sheet.type != _VECT) return gen_from_string("syntax error");
  const int mode = gen_is_one(v[1]) ? 1 : 0;
  // The file form needs a real argument sequence. With a plain list, a third element is ignored
  // and the document comes back as a string.
  if (args.subtype == VECT_SEQUENCE && v.size() > 2 && v[2].type == _STRING) {
    // Checked before the document is built and written, so a refused call leaves no file behind.
    require_not_secure_mode();
    return write_document_file(v[2].str(), spreadsheet_document(sheet.vect(), mode, ctx));
  }
  return gen_from_string(spreadsheet_document(sheet.vect(), mode, ctx));
}

}  // namespace zarn
