// The checks that the fuzzing harnesses make on one input. They live in a
// header of their own so that the regression tables of the normal test
// suite replay a finding through exactly the code that found it.
//
// Every check runs in fresh top-level contexts whose log stream discards
// what it is given; the caller has run engine_startup().
#pragma once

#include <cctype>
#include <cmath>
#include <ios>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "elementary/commands.h"
#include "input/lexer.h"
#include "input/parse.h"
#include "prog/commands.h"
#include "prog/loop_printer.h"
#include "prog/rpn_commands.h"
#include "prog/settings_commands.h"
#include "session/archive.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

// A stream buffer that accepts and drops everything.
class discarding_buffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

inline std::ostream& discarding_stream() {
  static discarding_buffer buffer;
  static std::ostream stream(&buffer);
  return stream;
}

// A top-level context in one syntax mode that logs nowhere. The scanner's
// RPN switch is process-wide (reading rpn() turns it on for every later
// text): each context starts with it off, so that a check does not depend
// on the inputs checked before it.
class quiet_context {
 public:
  explicit quiet_context(int mode) {
    rpn_mode = false;
    eval_context_set_syntax_mode(mode, &ctx_);
    eval_context_set_log_stream(&discarding_stream(), &ctx_);
  }
  ~quiet_context() { eval_context_set_log_stream(nullptr, &ctx_); }
  quiet_context(const quiet_context&) = delete;
  quiet_context& operator=(const quiet_context&) = delete;
  eval_context* get() { return &ctx_; }

 private:
  eval_context ctx_;
};

// ---------------------------------------------------------------------------
// Parsing

// text parsed in ctx without any syntax error, recovered or not; the value
// is left in out.
inline bool parse_without_error(const std::string& text, gen& out, eval_context* ctx) {
  return gen_try_parse(text, out, ctx) == PARSE_ACCEPTED && eval_context_parse_error_line(ctx) == 0;
}

// The parse harness's work on one text in one syntax mode: the text read as
// the front ends read it (a text that does not parse is a string value),
// then printed. An engine error raised on the way is a normal result.
inline void parse_any_text(const std::string& text, int mode) {
  quiet_context context(mode);
  try {
    const gen value = gen_from_text(text, context.get());
    (void)gen_print(value, context.get());
  } catch (const std::runtime_error&) {
  }
}

// ---------------------------------------------------------------------------
// Printing and reading back

enum class round_trip_outcome {
  not_parsed,          // the text itself has a syntax error: nothing to check
  same,                // print(parse(print(v))) = print(v)
  print_failed,        // printing the parsed value raised an error
  reprint_unreadable,  // the printed text has a syntax error
  reprint_failed,      // printing the value read back raised an error
  different,           // the value read back prints differently
};

struct round_trip_report {
  round_trip_outcome outcome = round_trip_outcome::not_parsed;
  std::string first;   // print(v), or the error it raised
  std::string second;  // print(parse(print(v))), or the error
  // The value holds a construct whose printed form is a listing, not an
  // expression that reads back as it (see holds_listing_only_construct).
  bool listing_only = false;
};

// Whether g holds a node of f at any depth (nesting deeper than max_depth is
// not searched).
inline bool holds_node_of(const gen& g, const function_ref& f, int max_depth = 2000) {
  if (max_depth <= 0) return false;
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (holds_node_of(e, f, max_depth - 1)) return true;
    return false;
  }
  if (g.type != _SYMB) return false;
  return g.symb().operation == f || holds_node_of(g.symb().argument, f, max_depth - 1);
}

// Whether g holds, at any depth, a node for which pred is true (nesting
// deeper than max_depth is not searched).
template <class Pred>
bool holds_node_where(const gen& g, Pred pred, int max_depth = 2000) {
  if (max_depth <= 0) return false;
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (holds_node_where(e, pred, max_depth - 1)) return true;
    return false;
  }
  if (g.type != _SYMB) return false;
  return pred(g.symb()) || holds_node_where(g.symb().argument, pred, max_depth - 1);
}

// Nodes whose printer leaves out, by rule, what tells them from another
// value: a setting command asked for its value prints as the setting's
// name alone (Digits), which reads back as the command itself; rpn() and
// alg() print as the bare command name, without their argument; a
// backquoted name `x` reads back as the name x; a command applied to an
// empty list prints as applied to nothing, f(NULL). And a syntax switch
// maple_mode(n) or pelq_mode(n) makes the reader take the rest of the text
// in syntax n, while the value prints in one syntax throughout.
inline bool prints_without_its_identity(const symbolic_node& s) {
  if (s.operation.is_null()) return false;
  const node_printer printer = s.operation.object->printer;
  const gen& a = s.argument;
  if (printer == print_setting) return a.type == _VECT && a.vect().empty();
  if (printer == print_bare_name || s.operation == fn_backquote) return true;
  // An empty list as the whole argument prints as no argument: f(NULL).
  if (a.type == _VECT && a.vect().empty() && a.subtype != VECT_SEQUENCE) return true;
  return (s.operation == fn_maple_mode || s.operation == fn_pelq_mode) && a.type == _SMALLINT_;
}

// Outside the calculator syntax the row separator a;b prints between
// matrix brackets, [a;b], where it reads back; but a list holding such a
// node alone prints [[a;b]], which reads back as the node itself, as the
// rows between brackets always do.
inline bool holds_lone_row_separator_list(const gen& g, int mode, int max_depth = 2000) {
  if (mode == 3 || max_depth <= 0) return false;
  if (g.type == _VECT) {
    const vecteur& v = g.vect();
    if (g.subtype == VECT_LIST && v.size() == 1 && gen_is_symbolic_of(v.front(), fn_semicolon)) return true;
    for (const gen& e : v)
      if (holds_lone_row_separator_list(e, mode, max_depth - 1)) return true;
    return false;
  }
  return g.type == _SYMB && holds_lone_row_separator_list(g.symb().argument, mode, max_depth - 1);
}

// Whether g holds, at any depth, a floating-point number with an integral
// value: the calculator syntax prints it without a decimal point, as the
// integer it then reads back as (2^(-1.0) prints 2^(-1), read back as 2^-1).
inline bool holds_integral_float(const gen& g, int max_depth = 2000) {
  if (max_depth <= 0) return false;
  if (g.type == _DOUBLE_) return std::isfinite(g.dbl) && g.dbl == std::floor(g.dbl);
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (holds_integral_float(e, max_depth - 1)) return true;
    return false;
  }
  return g.type == _SYMB && holds_integral_float(g.symb().argument, max_depth - 1);
}

// Whether g holds, at any depth, a series value: its printed form is by
// rule the list of its terms <coefficient,exponent>, which is no input
// text (%%%{c,e%%%} reads as a series term, but prints back as <c,e>).
inline bool holds_series_value(const gen& g, int max_depth = 2000) {
  if (max_depth <= 0) return false;
  if (g.type == _SPOL1) return true;
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (holds_series_value(e, max_depth - 1)) return true;
    return false;
  }
  return g.type == _SYMB && holds_series_value(g.symb().argument, max_depth - 1);
}

// Whether g holds, outside a unit's own name, an identifier named as a
// unit (_m) that prints bare: by rule the name of a unit keeps its
// underscore, and the text reads back as the unit 1_m (3*_m as 3*1_m). A
// physical constant (_hbar_) reads back as itself and is compared.
inline bool holds_unit_named_identifier(const gen& g, eval_context* ctx, int max_depth = 2000) {
  if (max_depth <= 0) return false;
  if (g.type == _IDNT) {
    const std::string& name = g.idnt().name;
    return name.size() > 1 && name[0] == '_' && scanner_reads_unit_operator_first(gen_print(g, ctx), ctx);
  }
  if (g.type == _VECT) {
    for (const gen& e : g.vect())
      if (holds_unit_named_identifier(e, ctx, max_depth - 1)) return true;
    return false;
  }
  if (g.type != _SYMB) return false;
  const gen& a = g.symb().argument;
  // A unit value prints its name through its own printer: only its value
  // is looked at.
  if (g.symb().operation == fn_unit)
    return a.type == _VECT && !a.vect().empty() && holds_unit_named_identifier(a.vect()[0], ctx, max_depth - 1);
  return holds_unit_named_identifier(a, ctx, max_depth - 1);
}

// Two constructs print by rule as source listings that do not read back as
// the value: a comment prints as a comment of the language ("//text", "#
// text"), which the scanner skips; and in the calculator syntax a program
// prints as the calculator's program listing ("\n:lastprog(x)\n:Func ...
// :EndFunc"). A value holding either, a node printed without its identity,
// a series value, a list holding a row separator alone outside the
// calculator syntax or, in the calculator syntax, an integral float (above)
// is not checked further.
inline bool holds_listing_only_construct(const gen& g, int mode) {
  return holds_node_of(g, fn_comment) || (mode == 3 && (holds_node_of(g, fn_program) || holds_integral_float(g))) ||
         holds_node_where(g, prints_without_its_identity) || holds_series_value(g) ||
         holds_lone_row_separator_list(g, mode);
}

// The texts compared by the round trip, with one notation made uniform: a
// negative number or negated name (or quoted command, 'inv') as an operand of * or / is written
// "(-a)" by the quotient and the infix printers and "-a" by the product
// and inverse forms (inv(-x) prints -1/x, which reads back as the quotient
// (-1)/x). Unary minus binds tighter than * and / in every syntax, so the
// two texts read the same; "(-a)" before or after * or / becomes "-a".
// Bytes from 0x80 on are name characters, as the scanner reads them.
inline std::string without_grouped_negative_operands(const std::string& text) {
  std::string out;
  std::size_t k = 0;
  const auto in_name = [](char ch) {
    const unsigned char u = static_cast<unsigned char>(ch);
    return std::isalnum(u) || u >= 0x80 || ch == '_' || ch == '.' || ch == '\'';
  };
  while (k < text.size()) {
    if (text[k] == '(' && k + 1 < text.size() && text[k + 1] == '-') {
      std::size_t end = k + 2;
      while (end < text.size() && in_name(text[end])) ++end;
      const bool simple = end > k + 2 && end < text.size() && text[end] == ')';
      const bool before = simple && end + 1 < text.size() && (text[end + 1] == '*' || text[end + 1] == '/');
      const bool after = simple && !out.empty() && (out.back() == '*' || out.back() == '/');
      if (before || after) {
        out.append(text, k + 1, end - k - 1);
        k = end + 1;
        continue;
      }
    }
    out += text[k++];
  }
  return out;
}

// Parses text in the syntax mode, prints the value, parses that print in a
// fresh context of the same mode and prints again.
inline round_trip_report check_round_trip(const std::string& text, int mode) {
  round_trip_report report;
  gen value;
  {
    quiet_context context(mode);
    if (!parse_without_error(text, value, context.get())) return report;
    report.listing_only =
        holds_listing_only_construct(value, mode) || holds_unit_named_identifier(value, context.get());
    try {
      report.first = gen_print(value, context.get());
      // A loop that has no form outside the own syntax prints, by rule, a
      // message in its place: nothing to read back.
      if (report.first.find(loop_unable_to_convert) != std::string::npos) report.listing_only = true;
    } catch (const std::runtime_error& e) {
      report.outcome = round_trip_outcome::print_failed;
      report.first = e.what();
      return report;
    }
  }
  quiet_context context(mode);
  gen again;
  if (!parse_without_error(report.first, again, context.get())) {
    report.outcome = round_trip_outcome::reprint_unreadable;
    return report;
  }
  try {
    report.second = gen_print(again, context.get());
  } catch (const std::runtime_error& e) {
    report.outcome = round_trip_outcome::reprint_failed;
    report.second = e.what();
    return report;
  }
  report.outcome = without_grouped_negative_operands(report.first) == without_grouped_negative_operands(report.second)
                       ? round_trip_outcome::same
                       : round_trip_outcome::different;
  return report;
}

// Whether a report is a finding. Not one: a text that does not parse; a
// parsed value that the printer refuses by rule with an engine error
// ("Invalid dimension", for a value whose shape it has no text for):
// nothing was printed, so there is nothing to read back; and a value
// holding a construct that prints as a listing.
inline bool round_trip_is_finding(const round_trip_report& r) {
  if (r.listing_only) return false;
  switch (r.outcome) {
    case round_trip_outcome::not_parsed:
    case round_trip_outcome::same:
      return false;
    case round_trip_outcome::print_failed:
      return r.first != "Invalid dimension";
    default:
      return true;
  }
}

inline const char* round_trip_outcome_name(round_trip_outcome o) {
  switch (o) {
    case round_trip_outcome::not_parsed: return "not parsed";
    case round_trip_outcome::same: return "same";
    case round_trip_outcome::print_failed: return "printing the parsed value failed";
    case round_trip_outcome::reprint_unreadable: return "the printed text does not parse";
    case round_trip_outcome::reprint_failed: return "printing the value read back failed";
    case round_trip_outcome::different: return "the value read back prints differently";
  }
  return "?";
}

// ---------------------------------------------------------------------------
// Archives

// Reads bytes as one archived value and prints what was read. Returns the
// printed value, or "error: " and the engine error's text.
inline std::string read_value_archive(const std::string& bytes, int mode) {
  quiet_context context(mode);
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  try {
    const gen value = archive_read_gen(in, context.get());
    return gen_print(value, context.get());
  } catch (const std::runtime_error& e) {
    return std::string("error: ") + e.what();
  }
}

struct session_restore_report {
  bool restored = false;       // the text was taken as a session archive
  std::string error;           // the engine error restoring raised, if any
  std::string unexpected;      // a broken guarantee, empty when none
};

// Restores bytes as a session archive in a fresh context (the header line
// is put in front when the bytes do not start with it) and checks that
// restoring ran no stored command: every variable the context holds
// afterwards is the target of a stored assignment sto(value, name) of the
// archive, and the syntax mode is the old one or the archive's last
// pelq_mode item.
inline session_restore_report restore_session_archive(const std::string& bytes, int mode) {
  session_restore_report report;
  std::string text = bytes;
  const std::string header = std::string(session_archive_header) + "\n";
  if (text.compare(0, header.size(), header) != 0) text = header + text;

  // The items as stored, read on their own first.
  std::set<std::string> stored_names;
  int stored_mode = mode;
  {
    quiet_context reader(mode);
    std::istringstream in(text.substr(header.size()), std::ios::in | std::ios::binary);
    try {
      const gen session = archive_read_gen(in, reader.get());
      if (session.type == _VECT) {
        const vecteur& items = session.vect();
        for (const gen& item : items) {
          if (gen_is_symbolic_of(item, fn_sto) && item.symb().argument.type == _VECT &&
              item.symb().argument.vect().size() == 2 && item.symb().argument.vect()[1].type == _IDNT)
            stored_names.insert(item.symb().argument.vect()[1].idnt().name);
        }
        if (!items.empty() && items.back().type == _SYMB && items.back().symb().argument.type == _SMALLINT_)
          stored_mode = items.back().symb().argument.val;
      }
    } catch (const std::runtime_error&) {
    }
  }

  quiet_context context(mode);
  try {
    report.restored = session_archive_read_text(text, -1, gen(0), context.get()).type == _VECT;
  } catch (const std::runtime_error& e) {
    report.error = e.what();
  }
  for (const auto& entry : context.get()->symbols)
    if (!stored_names.count(entry.first)) report.unexpected += "variable " + entry.first + " was assigned; ";
  const int now = eval_context_syntax_mode(context.get());
  if (now != mode && now != stored_mode) report.unexpected += "syntax mode became " + std::to_string(now) + "; ";
  return report;
}

}  // namespace zarn
