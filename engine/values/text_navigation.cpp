#include "values/text_navigation.h"

#include <algorithm>
#include <cctype>

#include "input/lexer.h"
#include "session/identifier_chars.h"
#include "values/print.h"

namespace zarn {

namespace {

// Binding strength of the characters that separate operands: "," 0, sums 1,
// products 2, powers 3; -1 for every other character.
int priority(char c) {
  switch (c) {
    case ',': return 0;
    case '+':
    case '-': return 1;
    case '*':
    case '/':
    case '%': return 2;
    case '^': return 3;
    default: return -1;
  }
}

bool is_name(char c) { return is_identifier_char(static_cast<unsigned char>(c)); }
bool is_opener(char c) { return c == '(' || c == '['; }
bool is_closer(char c) { return c == ')' || c == ']'; }

// A sign at j that belongs to the operand after it rather than separating
// two operands: at the start of the text, after an operator, an opening
// parenthesis or a comma, or inside an exponent such as 2e-5.
bool is_unary_sign(const std::string& s, int j) {
  if (s[j] != '+' && s[j] != '-') return false;
  if (j == 0) return true;
  const char before = s[j - 1];
  if (priority(before) >= 0 || is_opener(before)) return true;
  return (before == 'e' || before == 'E') && j >= 2 && std::isdigit(static_cast<unsigned char>(s[j - 2]));
}

// A separator of operands of priority at most level.
bool separates(const std::string& s, int j, int level) {
  const int p = priority(s[j]);
  return p >= 0 && p <= level && !is_unary_sign(s, j);
}

void clamp(const std::string& s, int& begin, int& end) {
  const int n = static_cast<int>(s.size());
  begin = std::max(0, std::min(begin, n));
  end = std::max(0, std::min(end, n));
  if (begin > end) std::swap(begin, end);
}

// The start of the run of name characters that ends right before position j.
int name_start(const std::string& s, int j) {
  while (j > 0 && is_name(s[j - 1])) --j;
  return j;
}

// Start of the operand whose last character is at `last`: scanning left, it
// stops after a separator of priority <= level met at depth 0 or after an
// unmatched opening parenthesis or bracket; 0 at the start of the text.
int operand_start(const std::string& s, int last, int level) {
  int parens = 0, brackets = 0;
  for (int j = last; j >= 0; --j) {
    const char c = s[j];
    if (c == ')') {
      ++parens;
    } else if (c == ']') {
      ++brackets;
    } else if (c == '(') {
      if (parens == 0) return j + 1;
      --parens;
    } else if (c == '[') {
      if (brackets == 0) return j + 1;
      --brackets;
    } else if (parens == 0 && brackets == 0 && separates(s, j, level)) {
      return j + 1;
    }
  }
  return 0;
}

// End (one past) of the operand starting at `first`: the mirror image of
// operand_start. Leading signs belong to the operand.
int operand_end(const std::string& s, int first, int level) {
  const int n = static_cast<int>(s.size());
  int parens = 0, brackets = 0;
  for (int j = first; j < n; ++j) {
    const char c = s[j];
    if (c == '(') {
      ++parens;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ')') {
      if (parens == 0) return j;
      --parens;
    } else if (c == ']') {
      if (brackets == 0) return j;
      --brackets;
    } else if (parens == 0 && brackets == 0 && j > first && separates(s, j, level)) {
      return j;
    }
  }
  return n;
}

// Closing parentheses and brackets of [begin, end) without their opening
// one inside the range.
void unmatched_closers(const std::string& s, int begin, int end, int& parens, int& brackets) {
  parens = brackets = 0;
  int open_parens = 0, open_brackets = 0;
  for (int j = begin; j < end; ++j) {
    switch (s[j]) {
      case '(': ++open_parens; break;
      case '[': ++open_brackets; break;
      case ')': open_parens > 0 ? --open_parens : ++parens; break;
      case ']': open_brackets > 0 ? --open_brackets : ++brackets; break;
      default: break;
    }
  }
}

// Positions of the opening parentheses and brackets of [begin, end) whose
// closing one lies after the range, outermost first.
std::vector<int> unmatched_openers(const std::string& s, int begin, int end) {
  std::vector<int> open;
  for (int j = begin; j < end; ++j) {
    if (is_opener(s[j])) {
      open.push_back(j);
    } else if (is_closer(s[j])) {
      // The innermost pending opener of the same kind is matched.
      const char opener = s[j] == ')' ? '(' : '[';
      for (auto k = open.rbegin(); k != open.rend(); ++k)
        if (s[*k] == opener) {
          open.erase(std::next(k).base());
          break;
        }
    }
  }
  return open;
}

// Walks from `from` one character at a time in the direction step (-1 to
// the left, 1 to the right), skipping nested pairs, to the parenthesis or
// bracket that balances `parens` unmatched parentheses and `brackets`
// unmatched brackets; -1 when the text holds none.
int find_balancing(const std::string& s, int from, int step, int parens, int brackets) {
  const char nested_paren = step < 0 ? ')' : '(', nested_bracket = step < 0 ? ']' : '[';
  const char closing_paren = step < 0 ? '(' : ')', closing_bracket = step < 0 ? '[' : ']';
  const int n = static_cast<int>(s.size());
  int inner_parens = 0, inner_brackets = 0;
  for (int j = from; j >= 0 && j < n; j += step) {
    const char c = s[j];
    if (c == nested_paren) {
      ++inner_parens;
    } else if (c == nested_bracket) {
      ++inner_brackets;
    } else if (c == closing_paren) {
      if (inner_parens > 0) {
        --inner_parens;
      } else if (parens > 0 && --parens == 0 && brackets == 0) {
        return j;
      }
    } else if (c == closing_bracket) {
      if (inner_brackets > 0) {
        --inner_brackets;
      } else if (brackets > 0 && --brackets == 0 && parens == 0) {
        return j;
      }
    }
  }
  return -1;
}

// Moves begin left onto the opening parenthesis or bracket that balances
// the unmatched closers of the selection (and over the name in front of
// it); 0 when the text holds none.
int balance_left(const std::string& s, int begin, int parens, int brackets) {
  const int j = find_balancing(s, begin - 1, -1, parens, brackets);
  return j < 0 ? 0 : name_start(s, j);
}

// One past the closing parenthesis or bracket that balances the opening
// ones of `open`; the end of the text when it holds none.
int balance_right(const std::string& s, int end, const std::vector<int>& open) {
  int parens = 0, brackets = 0;
  for (int k : open) (s[k] == '(' ? parens : brackets)++;
  const int j = find_balancing(s, end, 1, parens, brackets);
  return j < 0 ? static_cast<int>(s.size()) : j + 1;
}

// Widens [begin, end) to whole groups: left to the opener that balances
// each closer it holds alone, right past the closer that balances each
// opener it holds alone (and over the name called in front of it). True
// when it held an opener alone.
bool balance_groups(const std::string& s, int& begin, int& end) {
  int parens, brackets;
  unmatched_closers(s, begin, end, parens, brackets);
  if (parens > 0 || brackets > 0) begin = balance_left(s, begin, parens, brackets);
  const std::vector<int> open = unmatched_openers(s, begin, end);
  if (open.empty()) return false;
  end = balance_right(s, end, open);
  begin = std::min(begin, name_start(s, open.front()));
  return true;
}

// The lowest priority of the operators that separate operands at depth 0
// of [begin, end), and the position of the last of them; -1 when none.
int last_top_separator(const std::string& s, int begin, int end, int& position) {
  int depth = 0, lowest = 4;
  position = -1;
  for (int j = begin; j < end; ++j) {
    const char c = s[j];
    if (is_opener(c)) {
      ++depth;
    } else if (is_closer(c)) {
      --depth;
    } else if (depth == 0 && priority(c) >= 0 && j > begin && !is_unary_sign(s, j) && priority(c) <= lowest) {
      lowest = priority(c);
      position = j;
    }
  }
  return position < 0 ? -1 : lowest;
}

}  // namespace

void selection_extend_left(const std::string& s, int& begin, int& end) {
  clamp(s, begin, end);
  int sel_parens, sel_brackets;
  unmatched_closers(s, begin, end, sel_parens, sel_brackets);
  int parens = 0, brackets = 0;
  // An opener closes a nested group, or one of the selection's own groups
  // (the selection then starts at the name called), or bounds the operand.
  // True when begin is settled.
  const auto opener = [&](int j, int& nested, int& own, const int& other_own) {
    if (nested > 0) {
      --nested;
      return false;
    }
    if (own > 0) {
      if (--own > 0 || other_own > 0) return false;
      begin = name_start(s, j);
      return true;
    }
    begin = j + 1;
    return true;
  };
  for (int j = begin - 1; j >= 0; --j) {
    const char c = s[j];
    if (c == ')') {
      ++parens;
    } else if (c == ']') {
      ++brackets;
    } else if (c == '(') {
      if (opener(j, parens, sel_parens, sel_brackets)) return;
    } else if (c == '[') {
      if (opener(j, brackets, sel_brackets, sel_parens)) return;
    } else if (parens == 0 && brackets == 0 && sel_parens == 0 && sel_brackets == 0 && separates(s, j, 1)) {
      begin = j + 1;
      return;
    }
  }
  begin = 0;
}

void selection_extend_right(const std::string& s, int& begin, int& end) {
  clamp(s, begin, end);
  const int n = static_cast<int>(s.size());
  if (balance_groups(s, begin, end)) {
    if (end == n) selection_extend_left(s, begin, end);
    return;
  }
  // The operand ends at a separating operator right at its end, or where
  // operand_end stops: a closer of an enclosing group or a separator.
  if (end < n && separates(s, end, 1)) return;
  const int stop = operand_end(s, end, 1);
  if (stop < n) {
    end = stop;
    return;
  }
  end = n;
  selection_extend_left(s, begin, end);
}

void selection_previous_operand(const std::string& s, int& begin, int& end) {
  clamp(s, begin, end);
  begin = name_start(s, begin);
  // Walk left over opening parentheses with their names and over the
  // operators; the leftmost operator met sets the level of the operand.
  int level = 3, i = begin - 1;
  while (i >= 0) {
    if (is_opener(s[i])) {
      i = name_start(s, i) - 1;
    } else if (s[i] == ',') {
      level = 0;
      --i;
      break;
    } else if (priority(s[i]) > 0) {
      level = priority(s[i]);
      --i;
    } else {
      break;
    }
  }
  if (i < 0 || is_opener(s[i]) || s[i] == ',') {
    // Nothing before the selection but openings or an empty argument.
    if (i < 0) begin = end = 0;
    else begin = end = i + 1;
    return;
  }
  end = i + 1;
  begin = operand_start(s, i, level);
}

void selection_next_operand(const std::string& s, int& begin, int& end) {
  clamp(s, begin, end);
  const int n = static_cast<int>(s.size());
  while (end < n && is_name(s[end])) ++end;
  // Walk right over closing parentheses up to the operator after them.
  int level = 3, i = end;
  while (i < n && is_closer(s[i])) ++i;
  if (i < n && priority(s[i]) >= 0) {
    level = priority(s[i]);
    ++i;
  }
  if (i >= n || is_closer(s[i])) {
    begin = end = i;
    return;
  }
  begin = i;
  int first = i;
  while (first < n && (s[first] == '+' || s[first] == '-')) ++first;
  end = operand_end(s, first, level);
}

void selection_grow(const std::string& s, int& begin, int& end) {
  clamp(s, begin, end);
  const int n = static_cast<int>(s.size());
  const int old_begin = begin, old_end = end;

  // First make it a whole operand: complete names, calls and groups.
  if (begin == end) {
    begin = name_start(s, begin);
    while (end < n && is_name(s[end])) ++end;
    if (begin == end && end < n) ++end;
  }
  if (begin > 0 && begin < n && is_name(s[begin - 1]) && (is_name(s[begin]) || is_opener(s[begin])))
    begin = name_start(s, begin);
  while (end < n && end > 0 && is_name(s[end - 1]) && is_name(s[end])) ++end;
  if (end < n && end > begin && is_name(s[end - 1]) && is_opener(s[end])) ++end;  // a call: take its opening
  balance_groups(s, begin, end);
  if (begin != old_begin || end != old_end) return;

  // A whole operand: the chain of the tightest operator next to it, then
  // the looser one on its other side.
  std::vector<int> levels;
  if (begin > 0 && priority(s[begin - 1]) >= 0) levels.push_back(priority(s[begin - 1]));
  if (end < n && priority(s[end]) >= 0) levels.push_back(priority(s[end]));
  std::sort(levels.rbegin(), levels.rend());
  for (int level : levels) {
    const int chain_begin = begin > 0 ? operand_start(s, begin - 1, level - 1) : 0;
    const int chain_end = operand_end(s, end, level - 1);
    if (chain_begin < begin || chain_end > end) {
      begin = chain_begin;
      end = chain_end;
      return;
    }
  }

  // The whole contents of a parenthesis: the parenthesis with its name.
  const int inside = begin > 0 ? operand_start(s, begin - 1, -1) : 0;
  if (inside == 0) return;
  const int close = operand_end(s, end, -1);
  begin = name_start(s, inside - 1);
  end = close < n ? close + 1 : n;
}

void selection_last_operand(const std::string& s, int& begin, int& end) {
  clamp(s, begin, end);
  int position;
  if (last_top_separator(s, begin, end, position) >= 0) {
    begin = position + 1;
    return;
  }
  // One call or group: go down to the last operand of its contents.
  if (end - begin < 2 || !is_closer(s[end - 1])) return;
  const int inside = operand_start(s, end - 2, -1);
  if (inside <= begin || name_start(s, inside - 1) > begin) return;
  const int inner_end = end - 1;
  begin = last_top_separator(s, inside, inner_end, position) >= 0 ? position + 1 : inside;
  end = inner_end;
}

std::string split_long_line(const std::string& text, int width, std::vector<int>& line_ends) {
  // A width below 1 would never advance.
  width = std::max(width, 1);
  int offset = line_ends.empty() ? 0 : line_ends.back() + 1;
  const int n = static_cast<int>(text.size());
  const int half = width / 2;
  std::string out;
  int p = 0;
  while (p < n) {
    const int limit = p + width + (p == 0 ? 4 : 0);
    const std::size_t found = text.find('\n', static_cast<std::size_t>(p));
    const int line_end = found == std::string::npos ? -1 : static_cast<int>(found);
    if (n - p < width && (line_end < 0 || line_end >= n - 1)) {
      line_ends.push_back(offset + n);
      out.append(text, static_cast<std::size_t>(p), std::string::npos);
      break;
    }
    if (line_end >= 0 && line_end < limit) {
      line_ends.push_back(offset + line_end);
      out.append(text, static_cast<std::size_t>(p), static_cast<std::size_t>(line_end - p + 1));
      p = line_end + 1;
      continue;
    }
    int cut = -1;
    for (char separator : {'+', '-', ','}) {
      const std::size_t k = text.rfind(separator, static_cast<std::size_t>(limit));
      if (k != std::string::npos) cut = std::max(cut, static_cast<int>(k));
    }
    // A cut at p itself would never advance either.
    if (cut - p < half || cut <= p) cut = limit;
    line_ends.push_back(offset + std::min(cut, n));
    out.append(text, static_cast<std::size_t>(p), static_cast<std::size_t>(std::min(cut, n) - p));
    if (cut < n) {
      out += "\\\n     ";
      offset += 7;
    }
    p = cut;
  }
  return out;
}

std::string history_listing(const vecteur& inputs, const vecteur& outputs, int width, std::vector<int>& line_ends,
                            std::vector<int>& entry_ends) {
  line_ends.clear();
  entry_ends.clear();
  const int count = static_cast<int>(std::max(inputs.size(), outputs.size()));
  std::string listing;
  for (int i = 0; i < count; ++i) {
    std::string line = int_to_string(rpn_mode ? count - i : i) + ": ";
    if (rpn_mode) line += "   ";
    else if (i < static_cast<int>(inputs.size())) line += gen_print_default(inputs[i]) + " = ";
    if (i < static_cast<int>(outputs.size())) line += gen_print_default(outputs[i]);
    if (i > 0) listing += '\n';
    listing += split_long_line(line, width, line_ends);
    entry_ends.push_back(line_ends.back());
  }
  return listing;
}

}  // namespace zarn
