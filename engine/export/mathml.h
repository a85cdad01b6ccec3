// Presentation MathML of values, and the XHTML document of the command
// mathml.
//
// gen2mathml dispatches on the type tag; symbolic nodes are written as
// sums, products and quotients, powers and roots, negations and inverses,
// function applications, and the special forms of relations, real and
// imaginary parts, exponential, square root, integral, derivative,
// assignment, limit, sum and absolute value. Graphic objects met on the way
// are written as SVG (export/svg.h) into the accumulator the caller gives,
// beside the MathML. Text that comes from the values (names, printed
// forms, strings) is XML-escaped.
#pragma once

#include <string>

#include "export/svg.h"
#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

extern function_ref fn_mathml;         // "mathml"
extern function_ref fn_spread2mathml;  // "spread2mathml"

inline constexpr char mathml_namespace[] = "http://www.w3.org/1998/Math/MathML";
inline constexpr char xhtml_namespace[] = "http://www.w3.org/1999/xhtml";

// The seven lines that open an XHTML 1.1 plus MathML 2.0 document in the
// iso-8859-1 encoding, each ended by a line end: the XML declaration, the
// doctype (public and system identifiers of the W3C DTD, an internal subset
// naming the MathML namespace), the html element and the body.
inline constexpr char mathml_document_head[] =
    "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1 plus MathML 2.0//EN\"\n"
    "\"http://www.w3.org/Math/DTD/mathml2/xhtml-math11-f.dtd\" [\n"
    "<!ENTITY mathml \"http://www.w3.org/1998/Math/MathML\">\n"
    "]>\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
    "<body>\n";
// The end of the body and of the document (no final line end).
inline constexpr char mathml_document_foot[] = "\n</body>\n</html>";
// The tags around a displayed formula.
inline constexpr char mathml_display_start[] = "<math mode=\"display\" xmlns=\"http://www.w3.org/1998/Math/MathML\">";
inline constexpr char mathml_display_end[] = "</math>";

// The MathML of g; the SVG of the graphic objects in g is appended to svg
// (only list elements pass it on: the graphic objects inside other forms
// are written into an accumulator of their own that is dropped).
std::string gen2mathml(const gen& g, svg_text& svg, const eval_context* ctx);
// The same with an accumulator that is dropped.
std::string gen2mathml(const gen& g, const eval_context* ctx);
// The document: mathml_document_head, the formula of g displayed, a line
// break and mathml_document_foot, then a line end.
std::string mathml_document(const gen& g, const eval_context* ctx);

// mathml(x) is the document of x as a string; mathml(x, file, ...) writes
// it to the file, followed by a line end, and gives 1. Writing is refused
// in secure mode; a file that cannot be written raises "Unable to open
// file " + its name (bad argument value). A value without a MathML form
// (a long float, a series) raises "MathMl convert " + its printed form +
// " Error: Bad Argument Type".
gen cmd_mathml(const gen& args, const eval_context* ctx);

// x squared: "<msup><mrow>" + M(x) + "</mrow><mn>2</mn></msup>".
std::string square_to_mathml(const gen& x, const eval_context* ctx);

// Writes text and a line end to the file named `name` (relative names are
// taken from the working directory), the whole document or nothing, and
// gives 1; a file that cannot be written raises "Unable to open file " +
// name (bad argument value). The secure-mode check is the caller's, before
// it builds the text.
gen write_document_file(const std::string& name, const std::string& text);

// Registers mathml and spread2mathml.
void register_mathml_commands();

}  // namespace zarn
