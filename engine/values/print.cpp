// Printing of values: the dispatch by type tag and the printing of the
// scalar-like tags, keyword integers, strings, tables and arrays, series,
// algebraic roots and equation-editor records.
#include "values/print.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <istream>
#include <iterator>

#include "arith/equal.h"
#include "arith/fraction.h"
#include "arith/index.h"
#include "arith/neg.h"
#include "calculus/series_vector.h"
#include "lists/array.h"
#include "elementary/commands.h"
#include "arith/fraction_pair.h"
#include "poly/poly_print.h"
#include "poly/polynome.h"
#include "input/lexer.h"
#include "prog/program_builders.h"
#include "prog/commands.h"
#include "prog/printers.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/bigint.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/gen_user.h"
#include "values/identifier.h"
#include "values/longfloat.h"
#include "values/numbers.h"
#include "values/read_number.h"

namespace zarn {

namespace {

// ---------------------------------------------------------------------------
// Keyword integers

struct keyword {
  unsigned value;
  const char* text;
};

template <std::size_t N>
const char* keyword_text(const keyword (&table)[N], unsigned value) {
  for (const keyword& k : table)
    if (k.value == value) return k.text;
  return nullptr;
}

const keyword numeric_method_keywords[] = {
    {0, "bisection_solver"}, {1, "falsepos_solver"},  {2, "brent_solver"},
    {3, "newton_solver"},    {4, "secant_solver"},    {5, "steffenson_solver"},
    {6, "hybridsj_solver"},  {7, "hybridj_solver"},   {8, "newtonj_solver"},
    {9, "hybrids_solver"},   {10, "hybrid_solver"},   {11, "dnewton_solver"},
    {12, "golub_reinsch_decomp"}, {13, "golub_reinsch_mode_decomp"}, {14, "jacobi_decomp"},
    {15, "minor_det"},       {16, "hessenberg_pcar"}, {17, "rational_det"},
    {18, "keep_pivot"},      {24, "unfactored"},      {25, "fadeev"},
    {26, "bareiss"}};

const keyword display_keywords[] = {
    {49, "gomme"},
    {0x10000, "line_width_2"},      {0x20000, "line_width_3"},     {0x30000, "line_width_4"},
    {0x40000, "line_width_5"},      {0x50000, "line_width_6"},     {0x60000, "line_width_7"},
    {0x70000, "line_width_8"},      {0x80000, "point_width_2"},    {0x100000, "point_width_3"},
    {0x180000, "point_width_4"},    {0x200000, "point_width_5"},   {0x280000, "point_width_6"},
    {0x300000, "point_width_7"},    {0x380000, "point_width_8"},   {0x40000000, "rempli"},
    {0x80000000u, "hidden_name"},   {0x400000, "dash_line"},       {0x800000, "dot_line"},
    {0xc00000, "dashdot_line"},     {0x1000000, "dashdotdot_line"}, {0x1400000, "cap_flat_line"},
    {0x1800000, "cap_round_line"},  {0x1c00000, "cap_square_line"}, {0x2000000, "point_losange"},
    {0x4000000, "point_plus"},      {0x6000000, "point_carre"},    {0x8000000, "point_invisible"},
    {0xa000000, "point_triangle"},  {0xc000000, "point_etoile"},   {0xe000000, "point_point"},
    {0x10000000, "quadrant2"},      {0x20000000, "quadrant3"},     {0x30000000, "quadrant4"}};

const char* const colour_names[2][8] = {
    {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"},
    {"noir", "rouge", "vert", "jaune", "bleu", "magenta", "cyan", "blanc"}};

// Plot options 0 to 100; 41 to 49 have no name.
const char* const graphic_option_names[] = {
    "adaptive", "axes", "color", "filled", "font", "labels", "legend", "linestyle", "symbol", "sample",
    "scaling", "style", "resolution", "symbolsize", "thickness", "title", "titlefont", "view", "axesfont",
    "coords", "labelfont", "labeldirections", "numpoints", "tickmarks", "xtickmarks", "xstep", "ystep",
    "zstep", "tstep", "ustep", "vstep", "nstep", "frames", "gl_light0", "gl_light1", "gl_light2",
    "gl_light3", "gl_light4", "gl_light5", "gl_light6", "gl_light7", nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, "gl_ambient", "gl_specular", "gl_diffuse", "gl_position",
    "gl_spot_direction", "gl_spot_exponent", "gl_spot_cutoff", "gl_constant_attenuation",
    "gl_linear_attenuation", "gl_quadratic_attenuation", "gl_light_model_ambient",
    "gl_light_model_local_viewer", "gl_light_model_two_side", "gl_option", "gl_smooth", "gl_flat",
    "gl_shininess", "gl_front", "gl_back", "gl_front_and_back", "gl_ambient_and_diffuse", "gl_emission",
    "gl_light_model_color_control", "gl_separate_specular_color", "gl_single_color", "gl_blend",
    "gl_src_alpha", "gl_one_minus_src_alpha", "gl_material", "gl_color_indexes", "gl_light",
    "gl_perspective", "gl_ortho", "gl_quaternion", "gl_x", "gl_y", "gl_z", "gl_xtick", "gl_ytick",
    "gl_ztick", "gl_animate", "gl_showaxes", "gl_shownames", "gl_x_axis_name", "gl_y_axis_name",
    "gl_z_axis_name", "gl_x_axis_unit", "gl_y_axis_unit", "gl_z_axis_unit", "gl_texture",
    "gl_rotation_axis"};
static_assert(sizeof graphic_option_names / sizeof graphic_option_names[0] == 101,
              "plot options run from 0 to 100");

const keyword library_keywords[] = {{0, "linalg"}, {1, "numtheory"}, {2, "groebner"}};

const keyword conversion_keywords[] = {
    {2, "set"},      {10, "polynom"},     {11, "matrix"},        {100, "trig"},      {101, "expln"},
    {102, "parfrac"}, {103, "fullparfrac"}, {104, "base"},        {105, "confrac"},   {256, "list"},
    {258, "posint"}, {514, "negint"},     {770, "nonposint"},    {1026, "nonnegint"}};

const keyword operator_kind_keywords[] = {
    {0, "Delete"}, {1, "Prefix"}, {2, "Postfix"}, {3, "Binary"}, {4, "Nary"}};

const keyword groebner_keywords[] = {
    {0, "with_cocoa"}, {1, "with_f5"}, {2, "tdeg"}, {3, "plex"}, {4, "revlex"}};

// An immediate integer in the context's integer format.
std::string integer_in_format(int n, const eval_context* ctx) {
  switch (eval_context_integer_format(ctx)) {
    case 8: return int_to_octal_string(n);
    case 16: return int_to_hex_string(n);
    default: return int_to_string(n);
  }
}

std::string bigint_in_format(const mpz_t z, const eval_context* ctx) {
  switch (eval_context_integer_format(ctx)) {
    case 8: return bigint_to_octal_string(z);
    case 16: return bigint_to_hex_string(z);
    default: return bigint_to_string(z);
  }
}

std::string smallint_print(const gen& g, const eval_context* ctx) {
  const int n = g.val;
  const unsigned u = static_cast<unsigned>(n);
  const char* text = nullptr;
  switch (g.subtype) {
    case SMALLINT_TYPE_TAG:
      // The names symbol and vector of the identifier and list types read
      // back in that syntax as a name and as the command vector: the value
      // prints as the name every syntax reads.
      if (eval_context_syntax_mode(ctx) == 1 && (n == 6 || n == 7)) return type_name_of_tag(n, nullptr);
      return type_name_of_tag(n, ctx);
    case SMALLINT_NUMERIC_METHOD:
      text = keyword_text(numeric_method_keywords, u);
      // Unknown method numbers are plain decimal, whatever the format.
      return text ? text : int_to_string(n);
    case SMALLINT_DISPLAY:
      if (n >= 0 && n < 8) return colour_names[eval_context_language(ctx) == 1 ? 1 : 0][n];
      text = keyword_text(display_keywords, u);
      break;
    case SMALLINT_BOOLEAN:
      if (eval_context_syntax_mode(ctx) == 2) return n ? "TRUE" : "FALSE";
      return n ? "true" : "false";
    case SMALLINT_GRAPHIC_OPTION:
      if (n >= 0 && n <= 100) text = graphic_option_names[n];
      break;
    case SMALLINT_LIBRARY: text = keyword_text(library_keywords, u); break;
    case SMALLINT_CONVERSION: text = keyword_text(conversion_keywords, u); break;
    case SMALLINT_OPERATOR_KIND: text = keyword_text(operator_kind_keywords, u); break;
    case SMALLINT_GROEBNER_OPTION: text = keyword_text(groebner_keywords, u); break;
    default: break;
  }
  return text ? text : integer_in_format(n, ctx);
}

// ---------------------------------------------------------------------------
// Tags with a payload

std::string complex_print(const gen& g, const eval_context* ctx) {
  const gen& re = g.pair()[0];
  const gen& im = g.pair()[1];
  if (gen_is_exactly_zero(im)) return gen_print(re, ctx);
  const std::string unit = imaginary_unit_text(ctx);
  if (gen_is_exactly_zero(re)) {
    if (gen_is_one(im)) return unit;
    if (gen_is_minus_one(im)) return "-" + unit;
    return gen_print(im, ctx) + "*" + unit;
  }
  const std::string real_text = gen_print(re, ctx);
  if (gen_is_one(im)) return real_text + "+" + unit;
  if (gen_is_minus_one(im)) return real_text + "-" + unit;
  if (print_negation_is_nonnegative(im, ctx)) return real_text + "-" + gen_print(print_negate(im), ctx) + "*" + unit;
  return real_text + "+" + gen_print(im, ctx) + "*" + unit;
}

// The quotient node a fraction prints as: inv(den) for a numerator one,
// inv(-den) for minus one, else *([num, inv(den)]).
gen fraction_quotient_node(const fraction& f) {
  if (gen_is_one(f.num)) return gen_symbolic(fn_inv, f.den);
  if (gen_is_minus_one(f.num)) return gen_symbolic(fn_inv, print_negate(f.den));
  return gen_symbolic2(fn_times, f.num, gen_symbolic(fn_inv, f.den));
}

std::string function_print(const gen& g, const eval_context* ctx) {
  const function_ref& f = g.func();
  if (f.is_null()) raise_bad_argument_type_msg("print");
  // A bare return reads back quoted as an operand too ('return'*c; the
  // statement text "return ;" does not read inside an expression).
  if (!fn_return.is_null() && f == fn_return) return prints_as_calculator_return(g, ctx) ? "Return" : "'return'";
  const std::string name = function_name_in_language(*f.object, ctx);
  // Outside the own syntax '%' reads as irem: the command % is backquoted.
  if (!rpn_mode && f == fn_percent && name == "%" && eval_context_syntax_mode(ctx) != 0) return "`%`";
  if (!rpn_mode && f.object->printer != prefix_instruction_printer) {
    // The blanks around the names of infix words (" && ", " .. ") are not
    // quoted: '&&' and '..' read back, ' && ' does not.
    const std::size_t first = name.find_first_not_of(' ');
    const std::size_t last = name.find_last_not_of(' ');
    return "'" + (first == std::string::npos ? name : name.substr(first, last - first + 1)) + "'";
  }
  return name;
}

std::string modular_print(const gen& g, const eval_context* ctx) {
  const gen& v = g.pair()[0];
  const std::string modulus = gen_print(g.pair()[1], ctx);
  const bool grouped = (v.type == _VECT && v.subtype == VECT_SEQUENCE) ||
                       (v.type == _SYMB && v.symb().operation != fn_pow);
  if (grouped) return "(" + gen_print(v, ctx) + ") % " + modulus;
  return gen_print(v, ctx) + " % " + modulus;
}

std::string address_text(const void* p) {
  char buffer[2 + 2 * sizeof(std::uintptr_t) + 1];
  std::snprintf(buffer, sizeof buffer, "0x%jx", static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(p)));
  return buffer;
}

// Stores value at the given offsets of nested lists. The rows of a level
// may be shared with their siblings (they start as copies of one row of
// zeros), so each row on the path is copied before it is written.
void store_at_offsets(vecteur& level, const std::vector<int>& offsets, std::size_t depth, const gen& value) {
  check_stack_depth();
  gen& slot = level[static_cast<std::size_t>(offsets[depth])];
  if (depth + 1 == offsets.size()) {
    slot = value;
    return;
  }
  vecteur row = slot.vect();
  store_at_offsets(row, offsets, depth + 1, value);
  slot = gen_from_vecteur(std::move(row));
}

std::string symbolic_print(const gen& g, const eval_context* ctx) {
  const symbolic_node& s = g.symb();
  if (g.subtype != SYMB_SPREADSHEET_FORMULA) return symbolic_node_print(s, ctx);
  // An assignment or an update is grouped: =x:=1 reads as the store of 1
  // into the formula =x; so is what else binds more loosely than the
  // formula's sign (=a|b reads as (=a)|b, the calculator's =a;b as (=a);b).
  for (const function_ref* f : {&fn_sto, &fn_array_sto, &fn_increment, &fn_decrement, &fn_multcrement, &fn_divcrement,
                                &fn_pipe, &fn_semicolon})
    if (s.operation == *f) return "=(" + symbolic_node_print(s, ctx) + ")";
  return "=" + after_equal_sign(symbolic_node_print(s, ctx));
}

}  // namespace

std::string in_parentheses(const std::string& text) { return "(" + text + ")"; }

bool ends_with_instruction_end(const std::string& text) {
  const std::size_t last = text.find_last_not_of(" \n");
  return last != std::string::npos && text[last] == ';';
}

std::string after_equal_sign(const std::string& text) {
  return !text.empty() && (text[0] == '<' || text[0] == '=') ? " " + text : text;
}

bool is_sum_of_one_term(const gen& g) {
  return gen_is_symbolic_of(g, fn_plus) && g.symb().argument.type == _VECT && g.symb().argument.vect().size() == 1;
}

const gen& without_one_term_sums(const gen& g) {
  const gen* term = &g;
  while (is_sum_of_one_term(*term)) term = &term->symb().argument.vect().front();
  return *term;
}

namespace {

// How many gen_print calls the current print is nested in, and the depth at
// which a value stands as a whole instruction (1: the value handed in).
thread_local int print_depth = 0;
thread_local int instruction_depth = 1;
// The depth at which a value stands where a braced block reads (0: none).
thread_local int braced_block_depth = 0;

struct print_depth_step {
  print_depth_step() { ++print_depth; }
  ~print_depth_step() { --print_depth; }
  print_depth_step(const print_depth_step&) = delete;
  print_depth_step& operator=(const print_depth_step&) = delete;
};

}  // namespace

bool printing_whole_instruction() { return print_depth == instruction_depth; }

whole_instruction_scope::whole_instruction_scope() : saved_(instruction_depth) { instruction_depth = print_depth + 1; }

whole_instruction_scope::~whole_instruction_scope() { instruction_depth = saved_; }

bool printing_braced_block_position() { return print_depth == braced_block_depth; }

braced_block_scope::braced_block_scope() : saved_(braced_block_depth) { braced_block_depth = print_depth + 1; }

braced_block_scope::~braced_block_scope() { braced_block_depth = saved_; }

// ---------------------------------------------------------------------------
// Entry points

std::string gen_print(const gen& g, const eval_context* ctx) {
  check_stack_depth();
  const print_depth_step step;
  switch (g.type) {
    case _SMALLINT_:
      if (g.subtype == 0) return integer_in_format(g.val, ctx);
      return smallint_print(g, ctx);
    case _DOUBLE_: return double_print(g.dbl, ctx);
    case _BIGINT: return bigint_in_format(gen_mpz(g), ctx);
    case _LONGFLOAT: return g.lf().print(ctx);
    case _COMPLEX: return complex_print(g, ctx);
    case _POLYNOME: return polynome_to_string(g.poly(), ctx);
    case _IDNT: return identifier_print(gen_identifier(g), ctx);
    case _VECT: return vecteur_print(g.vect(), g.subtype, ctx);
    case _SYMB: return symbolic_print(g, ctx);
    case _SPOL1: return series_print(g.spol1());
    case _FRAC: {
      const gen node = fraction_quotient_node(g.frac());
      return symbolic_node_print(node.symb(), ctx);
    }
    case _EXT: return "%%{" + gen_print(g.pair()[0], ctx) + ":" + gen_print(g.pair()[1], ctx) + "%%}";
    case _STRING: return string_print_quoted(g.str());
    case _FUNCTION: return function_print(g, ctx);
    case _ROOTOF: return rootof_print(g.rootof());
    case _MODULAR: return modular_print(g, ctx);
    case _USERTYPE: return g.user().print(ctx);
    case _TABLE:
      if (g.subtype == TABLE_ARRAY) return gen_print(table_to_array_node(g.table().m, ctx), ctx);
      return table_print(g.table().m);
    case _EQDATA: return eqwdata_print(g.eqdata().data);
    case _RAWPTR_:
      // A table entry shows its number; other pointers the whole address (a
      // pointer does not fit the int of int_to_hex_string).
      if (g.subtype == RAWPTR_TABLE_ENTRY)
        return "pointer(" + std::to_string(reinterpret_cast<std::uintptr_t>(g.rawptr())) + ",0)";
      return "pointer(" + address_text(g.rawptr()) + "," + int_to_string(g.subtype) + ")";
    default: raise_bad_argument_type_msg("print");
  }
}

std::string gen_print_default(const gen& g) { return gen_print(g, default_context); }

std::ostream& gen_print_stream(std::ostream& out, const gen& g) { return out << gen_print(g, default_context); }

void gen_print_default_to(const gen& g, text_sink& sink) {
  // A sum that prints as sum_print's text alone (no formula's sign before
  // it) hands that text to the sink as it grows.
  if (g.type == _SYMB && g.subtype != SYMB_SPREADSHEET_FORMULA && g.symb().operation == fn_plus &&
      g.symb().argument.type == _VECT) {
    const sum_text_sink_scope scope(g.symb().argument.vect(), sink);
    const std::string rest = gen_print(g, default_context);
    sink.write(rest.data(), rest.size());
    return;
  }
  const std::string text = gen_print(g, default_context);
  sink.write(text.data(), text.size());
}

std::string gen_print_untranslated(const gen& g, eval_context* ctx) {
  int& language = eval_context_language(ctx);
  const int saved = language;
  language = -1;
  try {
    std::string text = gen_print(g, ctx);
    language = saved;
    return text;
  } catch (...) {
    language = saved;
    throw;
  }
}

void gen_debug_print(const gen& g) {
  if (g.type == _POLYNOME) {
    polynome_dbgprint(g.poly());
    return;
  }
  std::cout << gen_print(g, default_context) << std::endl;
}

std::string gen_print_in_message(const gen& g) {
  if (gen_holds_internal_form(g)) return "?";
  try {
    return gen_print(g, nullptr);
  } catch (const std::exception&) {
    return "?";
  }
}

// ---------------------------------------------------------------------------
// Strings and records

bool prints_as_calculator_return(const gen& g, const eval_context* ctx) {
  return g.type == _FUNCTION && !fn_return.is_null() && g.func() == fn_return && eval_context_syntax_mode(ctx) == 3;
}

// A double quote is written twice and a backslash as two backslashes: the
// scanner reads a backslash in a string as the start of an escape, so a
// string holding one (a folder path, a value kept in a variable file) would
// otherwise read back as another string.
std::string string_print_quoted(const std::string& s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  for (char c : s) {
    // A zero byte prints as its octal escape: the reader stops at a raw one.
    if (c == '\0') {
      out += "\\000";
      continue;
    }
    if (c == '"' || c == '\\') out += c;
    out += c;
  }
  out += '"';
  return out;
}

std::string table_print(const gen_map& t) {
  std::string out = "table(\n";
  for (auto it = t.begin(); it != t.end(); ++it) {
    out += gen_print(it->first, default_context) + " = " + gen_print(it->second, default_context);
    if (std::next(it) != t.end()) out += ",";
    out += "\n";
  }
  return out + ")";
}

gen table_to_array_node(const gen_map& t, const eval_context* ctx) {
  if (t.empty()) raise_invalid_dimension_msg("Empty array");
  const gen& first = t.begin()->first;
  if (first.type != _VECT) raise_bad_argument_type_msg("Bad array indexes");
  const std::size_t n = first.vect().size();
  // An array has at least one dimension.
  if (n == 0) raise_invalid_dimension(ctx);
  // The bounds of each dimension are the least and the greatest index over
  // all keys: the order of the table (by absolute value, zeros last) does
  // not put them first and last.
  std::vector<std::int64_t> low(n, INT64_MAX), high(n, INT64_MIN);
  for (const auto& entry : t) {
    const gen& key = entry.first;
    if (key.type != _VECT) raise_bad_argument_type_msg("Bad array indexes");
    if (key.vect().size() != n) raise_invalid_dimension(ctx);
    for (std::size_t k = 0; k < n; ++k) {
      const gen& index = key.vect()[k];
      if (index.type != _SMALLINT_) raise_invalid_dimension(ctx);
      low[k] = std::min<std::int64_t>(low[k], index.val);
      high[k] = std::max<std::int64_t>(high[k], index.val);
    }
  }
  // The box is written out in full: a sparse table of far-apart keys is
  // refused rather than filled with zeros beyond the size of any array.
  std::vector<int> extents(n);
  std::int64_t cells = 1;
  for (std::size_t k = 0; k < n; ++k) {
    const std::int64_t extent = high[k] - low[k] + 1;
    if (extent > array_max_cells || cells * extent > array_max_cells) raise_invalid_dimension(ctx);
    cells *= extent;
    extents[k] = static_cast<int>(extent);
  }
  const int shift = eval_context_syntax_mode(ctx) == 0 ? 0 : 1;

  // Nested lists of zeros, outermost dimension first, then each entry
  // stored at its offsets.
  gen filled = gen_from_vecteur(vecteur_zeros(static_cast<std::size_t>(extents[n - 1])));
  for (std::size_t k = n - 1; k-- > 0;)
    filled = gen_from_vecteur(vecteur_filled(static_cast<std::size_t>(extents[k]), filled));
  vecteur top = filled.vect();
  std::vector<int> offsets(n);
  for (const auto& entry : t) {
    for (std::size_t k = 0; k < n; ++k) offsets[k] = static_cast<int>(entry.first.vect()[k].val - low[k]);
    store_at_offsets(top, offsets, 0, entry.second);
  }
  const gen values = gen_from_vecteur(std::move(top));

  vecteur args;
  args.reserve(n + 1);
  for (std::size_t k = 0; k < n; ++k)
    args.push_back(interval_make(gen_from_int64(low[k] + shift), gen_from_int64(high[k] + shift)));
  args.push_back(values);
  return array_node_make(gen_from_vecteur(std::move(args)));
}

std::string eqwdata_print(const eqwdata& e) {
  std::string out = "eqwdata(position" + int_to_string(e.x) + "," + int_to_string(e.y) + ",dxdy," +
                    int_to_string(e.dx) + "," + int_to_string(e.dy) + ",font," + int_to_string(e.font) +
                    ",background," + int_to_string(e.background) + ",text_color," +
                    int_to_string(e.text_color) + ",";
  if (e.selected) out += "selected,";
  if (e.active) out += "active,";
  return out + gen_print(e.g, default_context) + ")";
}

std::ostream& polynome_print_stream(std::ostream& out, const polynome& p) { return out << polynome_to_string(p); }

std::string rootof_print(const rootof_payload& r) {
  return "%%{" + vecteur_print(r.coefficients, VECT_LIST, nullptr) + "," + gen_print(r.value, nullptr) + "%%}";
}

// ---------------------------------------------------------------------------
// Series

std::string series_term_text(const series_term& t) {
  return "<" + gen_print(t.coeff, default_context) + "," + gen_print(t.exponent, default_context) + ">";
}

std::string series_print(const std::vector<series_term>& s) {
  if (s.empty()) return "0";
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i) out += "+";
    out += series_term_text(s[i]);
  }
  return out;
}

std::ostream& series_term_write(std::ostream& out, const series_term& t) { return out << series_term_text(t); }

void series_term_debug_print(const series_term& t) { series_term_write(std::cout, t); }

// ---------------------------------------------------------------------------
// Reading back

gen gen_read_from_stream(std::istream& in, const eval_context* ctx) {
  std::string text;
  char c;
  while (in.get(c)) {
    // A backslash right before a line end joins the two lines.
    if (c == '\\' && in.peek() == '\n') {
      in.get(c);
      continue;
    }
    text += c;
  }
  return gen_from_text(text, ctx);
}

}  // namespace zarn
