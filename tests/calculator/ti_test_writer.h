// A writer of calculator variable files for the tests, made from the byte
// layouts of the files, the variables and the tokens (not from the
// reader): every function returns bytes in memory order.
//
// A token stream is postfix and read from its end, so an element with
// operands is laid out as its parts in read order, reversed: `read_order`
// takes the chunks in the order the reader meets them (the tag or
// instruction first, then the operands, statements and end markers) and
// lays them out from the last to the first.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zarn::ti_test {

using bytes = std::string;

inline bytes byte(unsigned b) { return bytes(1, static_cast<char>(b)); }

// The chunks laid out so that the reader meets them in the order given.
inline bytes read_order(const std::vector<bytes>& chunks) {
  bytes out;
  for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) out += *it;
  return out;
}

// Tags and numbers.
constexpr unsigned extension_tag = 0xE3, instruction_tag = 0xE4, end_tag = 0xE5;

// Payload tokens. An integer payload: the value bytes, least significant
// first, then their count.
inline bytes integer_payload(const std::vector<unsigned char>& le) {
  bytes out(le.begin(), le.end());
  return out + byte(static_cast<unsigned>(le.size()));
}
inline std::vector<unsigned char> le_bytes(std::uint64_t v) {
  std::vector<unsigned char> out;
  for (; v != 0; v >>= 8) out.push_back(static_cast<unsigned char>(v & 0xFF));
  return out;
}
inline bytes integer(std::uint64_t v) { return integer_payload(le_bytes(v)) + byte(0x1F); }
inline bytes negative_integer(std::uint64_t v) { return integer_payload(le_bytes(v)) + byte(0x20); }
inline bytes big_integer(const std::vector<unsigned char>& le, bool negative = false) {
  return integer_payload(le) + byte(negative ? 0x20 : 0x1F);
}
// Denominator, numerator, one byte the reader skips, the tag.
inline bytes fraction(std::uint64_t num, std::uint64_t den, bool negative = false) {
  return integer_payload(le_bytes(den)) + integer_payload(le_bytes(num)) + byte(0) + byte(negative ? 0x22 : 0x21);
}
// Exponent (big-endian, biased by 0x4000), 14 digits in packed decimal.
inline bytes real(unsigned exponent, const std::string& digits14) {
  bytes out = byte(exponent >> 8) + byte(exponent & 0xFF);
  for (int k = 0; k < 14; k += 2) out += byte((digits14[k] - '0') << 4 | (digits14[k + 1] - '0'));
  return out + byte(0x23);
}
inline bytes name(const std::string& text) { return byte(0) + text + byte(0x00); }
inline bytes string(const std::string& text) { return byte(0) + text + byte(0) + byte(0x2D); }
inline bytes comment(const std::string& text) { return byte(0) + text + byte(0) + byte(0xE6); }
inline bytes system_variable(unsigned n) { return byte(n) + byte(0x1C); }
inline bytes numbered(unsigned k, bool with_n) { return byte(k) + byte(with_n ? 0x1E : 0x1D); }
// The one-letter tags: r..z, a..d from 0x02; f..q from 0x10.
inline bytes letter(char c) {
  const std::string first = "rstuvwxyzabcd", second = "fghijklmnopq";
  if (first.find(c) != std::string::npos) return byte(0x02 + static_cast<unsigned>(first.find(c)));
  return byte(0x10 + static_cast<unsigned>(second.find(c)));
}
inline bytes line_marker() { return byte(0) + byte(0xE8); }

// Forms.
inline bytes unary(unsigned tag, const bytes& x) { return read_order({byte(tag), x}); }
// F(x1, x2) for a row read in order, and for a swapped row.
inline bytes in_order(unsigned tag, const bytes& x1, const bytes& x2) { return read_order({byte(tag), x1, x2}); }
inline bytes swapped(unsigned tag, const bytes& x1, const bytes& x2) { return read_order({byte(tag), x2, x1}); }
inline bytes variadic_chunks(const bytes& head, const std::vector<bytes>& args) {
  std::vector<bytes> chunks{head};
  chunks.insert(chunks.end(), args.begin(), args.end());
  chunks.push_back(byte(end_tag));
  return read_order(chunks);
}
inline bytes variadic(unsigned tag, const std::vector<bytes>& args) { return variadic_chunks(byte(tag), args); }
inline bytes list(const std::vector<bytes>& elements) { return variadic(0xD9, elements); }
inline bytes matrix(const std::vector<bytes>& rows) { return variadic(0xDB, rows); }
inline bytes call(const bytes& f, std::vector<bytes> args) {
  args.insert(args.begin(), f);
  return variadic(0xDA, args);
}
inline bytes index(const bytes& x, std::vector<bytes> indices) {
  indices.insert(indices.begin(), x);
  return variadic(0xD5, indices);
}
inline bytes complex(const bytes& re, const bytes& im) { return read_order({byte(0x9D), im, re}); }

// Common operators.
inline bytes add(const bytes& a, const bytes& b) { return swapped(0x8B, a, b); }
inline bytes times(const bytes& a, const bytes& b) { return swapped(0x8F, a, b); }
inline bytes divide(const bytes& a, const bytes& b) { return swapped(0x91, a, b); }
inline bytes subtract(const bytes& a, const bytes& b) { return read_order({byte(0x8D), b, a}); }
inline bytes power(const bytes& a, const bytes& b) { return in_order(0x93, a, b); }
inline bytes store(const bytes& value, const bytes& target) { return swapped(0x80, value, target); }
inline bytes less(const bytes& a, const bytes& b) { return in_order(0x85, a, b); }
inline bytes greater(const bytes& a, const bytes& b) { return in_order(0x88, a, b); }
inline bytes equal(const bytes& a, const bytes& b) { return in_order(0x87, a, b); }

// Instructions: the number below the instruction tag.
inline bytes instruction(unsigned number) { return byte(number) + byte(instruction_tag); }
inline bytes secondary(unsigned number) { return byte(number) + byte(extension_tag); }
// A block end (the two bytes the reader steps over lie below it).
inline bytes block_end(unsigned number) { return byte(0) + byte(0) + instruction(number); }
inline bytes instruction_unary(unsigned number, const bytes& x) { return read_order({instruction(number), x}); }
inline bytes instruction_variadic(unsigned number, const std::vector<bytes>& args) {
  return variadic_chunks(instruction(number), args);
}

// Statements in read order, each followed by a line marker.
inline std::vector<bytes> lines(const std::vector<bytes>& statements) {
  std::vector<bytes> out;
  for (const bytes& s : statements) {
    out.push_back(s);
    out.push_back(line_marker());
  }
  return out;
}
inline bytes block(const bytes& head, const std::vector<bytes>& statements, const bytes& end) {
  std::vector<bytes> chunks{head, line_marker()};
  for (const bytes& s : lines(statements)) chunks.push_back(s);
  chunks.push_back(end);
  return read_order(chunks);
}

// Program structures.
inline bytes return_value(const bytes& x) { return instruction_variadic(82, {x}); }
inline bytes exit_loop() { return block_end(22); }
inline bytes cycle() { return instruction(7); }
inline bytes while_loop(const bytes& condition, const std::vector<bytes>& body) {
  return block(read_order({instruction(61), condition}), body, block_end(21));
}
inline bytes loop(const std::vector<bytes>& body) { return block(instruction(24), body, block_end(17)); }
// For var, start, end[, step].
inline bytes for_loop(const bytes& var, const bytes& start, const bytes& stop, const bytes* step,
                      const std::vector<bytes>& body) {
  std::vector<bytes> head{instruction(116), var, start, stop};
  if (step) head.push_back(*step);
  head.push_back(byte(end_tag));
  return block(read_order(head), body, block_end(14));
}
// If c1 Then ... [ElseIf c2 Then ...]... [Else ...] EndIf, the markers as
// instructions.
inline bytes if_chain(const std::vector<std::pair<bytes, std::vector<bytes>>>& branches,
                      const std::vector<bytes>* else_part = nullptr) {
  std::vector<bytes> chunks;
  for (std::size_t k = 0; k < branches.size(); ++k) {
    chunks.push_back(instruction(k == 0 ? 59 : 57));
    chunks.push_back(branches[k].first);
    chunks.push_back(instruction(28));
    chunks.push_back(line_marker());
    for (const bytes& s : lines(branches[k].second)) chunks.push_back(s);
  }
  if (else_part) {
    chunks.push_back(instruction(11));
    chunks.push_back(line_marker());
    for (const bytes& s : lines(*else_part)) chunks.push_back(s);
  }
  chunks.push_back(instruction(16));
  return read_order(chunks);
}
inline bytes if_block(const bytes& condition, const std::vector<bytes>& then_part,
                      const std::vector<bytes>* else_part = nullptr) {
  return if_chain({{condition, then_part}}, else_part);
}
inline bytes if_single(const bytes& condition, const bytes& statement) {
  return read_order({instruction(58), condition, line_marker(), statement});
}
// Try ... Else ... EndTry (no Else part: the marker is left out).
inline bytes try_block(const std::vector<bytes>& body, const std::vector<bytes>* handler) {
  std::vector<bytes> chunks{instruction(31), line_marker()};
  for (const bytes& s : lines(body)) chunks.push_back(s);
  if (handler) {
    chunks.push_back(instruction(135));
    chunks.push_back(line_marker());
    for (const bytes& s : lines(*handler)) chunks.push_back(s);
  }
  chunks.push_back(block_end(20));
  return read_order(chunks);
}
inline bytes local(const std::vector<bytes>& names) { return variadic_chunks(instruction(125), names); }
// Func [comment] [Local names] statements EndFunc; Prgm ... EndPrgm.
inline bytes func_block(const std::vector<bytes>& statements, const std::vector<bytes>* locals = nullptr,
                        const std::string* remark = nullptr, bool program = false) {
  std::vector<bytes> chunks{instruction(program ? 25 : 23), line_marker()};
  if (remark) {
    chunks.push_back(comment(*remark));
    chunks.push_back(line_marker());
  }
  if (locals) {
    chunks.push_back(local(*locals));
    chunks.push_back(line_marker());
  }
  for (const bytes& s : lines(statements)) chunks.push_back(s);
  chunks.push_back(instruction(program ? 18 : 15));
  return read_order(chunks);
}
// The tokenised user function: 0xDC, its flag byte (bit 3 clear) and two
// more bytes, the parameters up to the end tag, the body up to 0xE9.
inline bytes user_function(const std::vector<bytes>& parameters, const std::vector<bytes>& body) {
  std::vector<bytes> chunks{byte(0) + byte(0) + byte(0) + byte(0xDC)};
  for (const bytes& p : parameters) chunks.push_back(p);
  chunks.push_back(byte(end_tag));
  for (const bytes& s : body) chunks.push_back(s);
  chunks.push_back(byte(0xE9));
  return read_order(chunks);
}

// Variable contents (the last byte is the type tag).
// A program stored as text: the characters, then 9 bytes whose last two
// are the flag byte with bit 3 set and the type tag 0xDC.
inline bytes plain_text_program(const std::string& text) { return text + bytes(7, '\0') + byte(0x08) + byte(0xDC); }
// A text variable: two bytes, the characters, a 0 byte, the tag 0xE0.
inline bytes text_variable(const std::string& text) { return byte(0) + byte(1) + text + byte(0) + byte(0xE0); }

// Variable records: 4 bytes, the big-endian size, the content.
inline bytes record(const bytes& content) {
  return bytes(4, '\0') + byte(static_cast<unsigned>(content.size()) >> 8) +
         byte(static_cast<unsigned>(content.size()) & 0xFF) + content;
}

inline void put_24(bytes& file, std::size_t at, std::size_t value) {
  file[at] = static_cast<char>(value & 0xFF);
  file[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  file[at + 2] = static_cast<char>((value >> 16) & 0xFF);
}
inline void put_name(bytes& file, std::size_t at, const std::string& text) {
  for (std::size_t k = 0; k < 8; ++k) file[at + k] = k < text.size() ? text[k] : '\0';
}

// Files of at least 96 bytes (zeros appended).
inline bytes padded(bytes file) {
  if (file.size() < 96) file.resize(96, '\0');
  return file;
}
// The fixed layout: byte 6 is not P, the name at 64, the record at 82.
inline bytes fixed_file(const std::string& var_name, const bytes& content) {
  bytes file = "**TI92**" + bytes(74, '\0');
  put_name(file, 64, var_name);
  return padded(file + record(content));
}
// The table layout with one variable: its record at offset 82.
inline bytes single_file(const std::string& var_name, const bytes& content) {
  bytes file = "**TI92P*" + bytes(74, '\0');
  put_24(file, 60, 82);
  put_name(file, 64, var_name);
  return padded(file + record(content));
}
// The table layout with a folder entry and one entry per variable, whose
// records follow the table in order. `offsets` replaces the records'
// offsets where given (nonzero).
inline bytes group_file(const std::string& folder, const std::vector<std::pair<std::string, bytes>>& variables,
                        const std::vector<std::size_t>& offsets = {}) {
  const std::size_t m = variables.size();
  const std::size_t first = 82 + 16 * m;
  bytes file = "**TI92P*" + bytes(first - 8, '\0');
  put_24(file, 60, first);
  put_name(file, 64, folder);
  for (std::size_t k = 0; k < m; ++k) {
    std::size_t at = file.size();
    if (k < offsets.size() && offsets[k] != 0) at = offsets[k];
    put_24(file, 76 + 16 * k, at);
    put_name(file, 80 + 16 * k, variables[k].first);
    file += record(variables[k].second);
  }
  return padded(file);
}

}  // namespace zarn::ti_test
