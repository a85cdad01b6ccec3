// Parse entry points: every text that becomes a value goes through
// parse_string, which opens a scanner on it and runs the generated parser.
#include "input/parse.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "calculus/series_vector.h"
#include "elementary/commands.h"
#include "poly/polynome.h"
#include "prog/rpn_commands.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Owns the scanner instance and its buffer for one parse, so that they are
// released on every exit, an exception included.
class scanner_session {
 public:
  scanner_session(const std::string& text, eval_context* ctx) { buffer_ = lexer_open_text(text, &scanner_, ctx); }
  ~scanner_session() {
    if (scanner_) lexer_close(&buffer_, &scanner_);
  }
  scanner_session(const scanner_session&) = delete;
  scanner_session& operator=(const scanner_session&) = delete;
  scanner_handle handle() const { return scanner_; }

 private:
  scanner_handle scanner_ = nullptr;
  scanner_buffer_handle* buffer_ = nullptr;
};

// The chain of first arguments of a sum built as +(+(+(a, b), c), d).
bool is_sum_with_terms(const gen& g) {
  return gen_is_symbolic_of(g, fn_plus) && g.symb().argument.type == _VECT && !g.symb().argument.vect().empty();
}

// Whether g holds an rpn() or alg() node at any depth (walked with a stack
// of its own: parsed values can nest deeper than the call stack allows).
bool holds_mode_switch_node(const gen& g) {
  std::vector<const gen*> pending{&g};
  while (!pending.empty()) {
    const gen& e = *pending.back();
    pending.pop_back();
    if (e.type == _VECT) {
      for (const gen& x : e.vect()) pending.push_back(&x);
    } else if (e.type == _SYMB) {
      if (e.symb().operation == fn_rpn || e.symb().operation == fn_alg) return true;
      pending.push_back(&e.symb().argument);
    }
  }
  return false;
}

// The bytes of machine stack that a walk of the parsed value takes at the
// least per level of nesting: one frame of flatten_parsed_sums is about 200
// bytes in the optimised build, evaluation and printing take several times
// more. A value may nest one level per parser entry (- - - x), so a parse
// deeper than the stack left divided by this could not be walked above the
// guard's floor.
constexpr std::size_t walk_bytes_per_level = 128;
// The ceiling of the depth, whatever the stack (an unlimited stack gives
// the guard hundreds of megabytes): about 10 MB of parser stacks for a
// hostile text, and far more nesting than any sound input holds.
constexpr std::size_t parser_depth_ceiling = std::size_t{1} << 19;
// The depth on a thread without a stack guard.
constexpr std::size_t unguarded_parser_depth = std::size_t{1} << 16;
// The parser's first arrays (YYINITDEPTH): never less.
constexpr std::size_t parser_initial_depth = 1000;

void record_too_deep(eval_context* ctx) {
  const int line = eval_context_lexer_line(ctx);
  eval_context_set_parse_error_message(":" + std::to_string(line) + ": " + input_too_deep_message + "\n", ctx);
  if (eval_context_parse_error_line(ctx) == 0) {
    eval_context_set_parse_error_line(line, ctx);
    eval_context_set_parse_error_token("", ctx);
  }
}

}  // namespace

const char* const input_too_deep_message = "Input nested too deeply";

namespace {

// What a front end's parse records as it goes: the top-level commands ended
// before the first error, where the next one starts in the scanned text,
// and, from the first error on, the message and the text left unread.
struct command_recorder {
  vecteur ended;
  std::size_t next_start = 0;
  bool errored = false;
  std::string message;
  std::string unread;
};

// The recorder of the parse running now, and the one that the next
// parse_string takes (set by parse_input_commands alone, so that a parse
// nested in another records nothing).
command_recorder* active_recorder = nullptr;
command_recorder* next_recorder = nullptr;

class recorder_scope {
 public:
  recorder_scope() : saved_(active_recorder) {
    active_recorder = next_recorder;
    next_recorder = nullptr;
  }
  ~recorder_scope() { active_recorder = saved_; }
  recorder_scope(const recorder_scope&) = delete;
  recorder_scope& operator=(const recorder_scope&) = delete;

 private:
  command_recorder* saved_;
};

std::string without_outer_blanks(const std::string& text) {
  const char* const blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The first error of the recorded parse: its message, and the text from
// the start of the command that holds it, without the line end and end
// byte that the preparation appended.
void record_first_error(scanner_handle scanner, const std::string& message) {
  command_recorder* r = active_recorder;
  if (r == nullptr || r->errored) return;
  r->errored = true;
  r->message = message;
  std::string unread = scanner ? scanner_text_from(scanner, r->next_start) : std::string();
  const std::size_t end_byte = unread.rfind('\xA4');
  if (end_byte != std::string::npos) unread.erase(end_byte);
  r->unread = without_outer_blanks(unread);
}

}  // namespace

void parse_note_ended_command(scanner_handle scanner, const gen& command, bool lookahead_read) {
  command_recorder* r = active_recorder;
  if (r == nullptr || r->errored) return;
  r->ended.push_back(command);
  // The next command starts with the token read after the separator, or
  // right after the separator when none is read yet.
  r->next_start = scanner_token_offset(scanner, !lookahead_read);
}

namespace {
int data_parse_scopes = 0;
}  // namespace

parse_as_data_scope::parse_as_data_scope() { ++data_parse_scopes; }
parse_as_data_scope::~parse_as_data_scope() { --data_parse_scopes; }
bool parse_side_effects_allowed() { return data_parse_scopes == 0; }

std::size_t parser_depth_limit() {
  const std::size_t remaining = stack_guard_remaining();
  if (remaining == 0) return unguarded_parser_depth;
  return std::max(parser_initial_depth, std::min(parser_depth_ceiling, remaining / walk_bytes_per_level));
}

int parse_string(const std::string& text, eval_context* ctx) {
  const bool rpn_mode_at_start = rpn_mode;
  const unsigned long switches_at_start = rpn_mode_switches;
  int status;
  const recorder_scope recording;
  try {
    scanner_session session(text, ctx);
    parser_stacks stacks(parser_depth_limit());
    try {
      status = zarn_yyparse(session.handle(), stacks);
    } catch (const std::runtime_error& e) {
      record_first_error(session.handle(), e.what());
      throw;
    }
  } catch (const std::runtime_error& e) {
    record_first_error(nullptr, e.what());
    std::cout << "Error " << e.what() << '\n';
    return PARSE_ABANDONED;
  }
  // rpn() and alg() switch the RPN mode as they are read, but the grammar
  // may make a name of one (f(rpn()):=x, rpn()_v->x name a parameter): a
  // value that holds no rpn() or alg() node leaves the mode as it was, as
  // its printed form will.
  if (status == PARSE_ACCEPTED && rpn_mode_switches != switches_at_start &&
      !holds_mode_switch_node(eval_context_parsed_result(ctx)))
    rpn_mode = rpn_mode_at_start;
  return status;
}

gen flatten_parsed_sums(const gen& g) {
  check_stack_depth();
  // Values without a sum to join are returned as they are (no copy); a
  // rebuilt node keeps its subtype, so marks such as the spreadsheet
  // formula's survive at any depth.
  if (g.type == _VECT) {
    const vecteur& v = g.vect();
    for (std::size_t k = 0; k < v.size(); ++k) {
      gen first_changed = flatten_parsed_sums(v[k]);
      if (gen_is_same_object(first_changed, v[k])) continue;
      vecteur w;
      w.reserve(v.size());
      w.insert(w.end(), v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k));
      w.push_back(std::move(first_changed));
      for (std::size_t j = k + 1; j < v.size(); ++j) w.push_back(flatten_parsed_sums(v[j]));
      return gen_from_vecteur(std::move(w), g.subtype);
    }
    return g;
  }
  if (g.type != _SYMB) return g;
  const symbolic_node& node = g.symb();
  gen result;
  if (node.operation == fn_plus && node.argument.type == _VECT) {
    if (node.argument.vect().empty()) return gen(0);
    if (!is_sum_with_terms(node.argument.vect().front())) return g;
    // Terms are collected from the last to the second of each level, the
    // walk going down the first argument while it is itself a sum.
    vecteur terms;
    const vecteur* level = &node.argument.vect();
    for (;;) {
      for (std::size_t k = level->size() - 1; k >= 1; --k) terms.push_back((*level)[k]);
      const gen& first = level->front();
      if (!is_sum_with_terms(first)) {
        terms.push_back(first);
        break;
      }
      level = &first.symb().argument.vect();
    }
    std::reverse(terms.begin(), terms.end());
    result = gen_symbolic(fn_plus, gen_from_vecteur(std::move(terms), VECT_LIST));
  } else {
    gen argument = flatten_parsed_sums(node.argument);
    if (argument.type == node.argument.type && argument.bits == node.argument.bits) return g;
    result = gen_symbolic(node.operation, argument);
  }
  result.subtype = g.subtype;
  return result;
}

int gen_try_parse(const std::string& text, gen& out, eval_context* ctx) {
  if (text.empty()) return PARSE_ABANDONED;
  const int status = parse_string(text, ctx);
  const gen r = eval_context_parsed_result(ctx);
  if (r.type > _RAWPTR_) {
    // No valid value was left (the value model has no such tag: kept for
    // a corrupt slot).
    eval_context_set_parsed_result(gen(0), ctx);
    out = gen(0);
    std::cout << "Incomplete parse" << '\n';
    return status;
  }
  // flatten_parsed_sums keeps the subtypes of the nodes it rebuilds (the
  // mark of a spreadsheet formula among them). A value nested past the
  // stack guard (a*b*c*... of a hundred thousand factors nests without
  // deepening the parser's stacks) is refused as a parse too deep.
  try {
    out = flatten_parsed_sums(r);
  } catch (const std::runtime_error&) {
    record_too_deep(ctx);
    out = gen(0);
    return PARSE_STACK_OVERFLOW;
  }
  return status;
}

gen gen_from_text(const std::string& text, const eval_context* ctx) {
  gen out(0);
  // The parse writes only the settings record, which the context points to.
  if (gen_try_parse(text, out, const_cast<eval_context*>(ctx)) == PARSE_ACCEPTED) return out;
  return gen_from_unparsed_text(text);
}

parsed_commands parse_input_commands(const std::string& text, eval_context* ctx) {
  parsed_commands out;
  command_recorder recorder;
  next_recorder = &recorder;
  gen parsed(0);
  out.status = gen_try_parse(text, parsed, ctx);
  next_recorder = nullptr;
  if (out.status == PARSE_STACK_OVERFLOW) return out;
  if (!recorder.errored) {
    if (out.status != PARSE_ACCEPTED) parsed = gen_from_unparsed_text(text);
    out.commands = parsed.type == _VECT ? parsed.vect() : vecteur_of1(parsed);
    return out;
  }
  out.syntax_error = true;
  out.message = recorder.message;
  out.unread_text = recorder.unread;
  // The ended commands are joined as the whole parse's are; one too deep
  // for that is the error of a parse too deep.
  try {
    for (const gen& c : recorder.ended) out.commands.push_back(flatten_parsed_sums(c));
  } catch (const std::runtime_error&) {
    out.status = PARSE_STACK_OVERFLOW;
    out.commands.clear();
  }
  return out;
}

gen gen_from_unparsed_text(const std::string& text) {
  // A text that does not parse is still a value: its own text, one pair of
  // surrounding double quotes removed.
  std::string s = text;
  if (s.empty() || s.front() != '"') s.insert(s.begin(), '"');
  if (s.size() == 1 || s.back() != '"') s.push_back('"');
  return gen_from_string(s.substr(1, s.size() - 2));
}

int parser_report_error(scanner_handle scanner, const char* message) {
  eval_context* ctx = scanner_get_extra(scanner);
  const char* text = scanner_get_text(scanner);
  const std::string token = text ? text : "";
  const int line = eval_context_lexer_line(ctx);
  const std::string n = std::to_string(line);
  std::string composed;
  if (!token.empty() && static_cast<unsigned char>(token.front()) != 0xA4) {
    composed = ":" + n + ": " + message + " line " + n + " at " + token + "\n";
    eval_context_set_parsed_result(gen_from_string(token), ctx);
  } else {
    composed = ":" + n + ": " + message + " at end of input\n";
    eval_context_set_parsed_result(symbol_undef, ctx);
  }
  eval_context_set_parse_error_message(composed, ctx);
  record_first_error(scanner, composed.substr(0, composed.size() - 1));
  if (eval_context_parse_error_line(ctx) == 0) {
    eval_context_set_parse_error_line(line, ctx);
    eval_context_set_parse_error_token(token, ctx);
  }
  return line;
}

gen make_term_value(const gen& coefficient, const gen& exponents) {
  if (exponents.type != _VECT) return gen_from_spol1(series_vector{series_term(coefficient, exponents)});
  index_t index;
  index.reserve(exponents.vect().size());
  for (const gen& e : exponents.vect()) {
    if (e.type != _SMALLINT_) raise_bad_argument_type(nullptr);
    index.push_back(e.val);
  }
  // A zero coefficient gives the zero polynome: no term may hold a zero.
  polynome p(static_cast<int>(index.size()));
  if (!gen_is_zero(coefficient)) p.coord.emplace_back(coefficient, index_m(std::move(index)));
  return gen_from_polynome(p);
}

}  // namespace zarn
