#include "calculator/ti_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ostream>
#include <stdexcept>

#include "calculator/commands.h"
#include "calculator/ti_decoder.h"
#include "calculator/ti_payloads.h"
#include "calculator/ti_text.h"
#include "elementary/commands.h"
#include "elementary/elementary_builders.h"
#include "input/parse.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "session/context.h"
#include "session/syntax_mode_scope.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/print.h"
#include "values/read_number.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

constexpr std::size_t minimum_file_size = 96;
constexpr std::size_t layout_byte = 6;
constexpr std::size_t first_offset_field = 60;
constexpr std::size_t first_name_field = 64;
constexpr std::size_t entry_offset_field = 76;
constexpr std::size_t entry_name_field = 80;
constexpr std::size_t entry_size = 16;
constexpr std::size_t one_entry_offset = 82;
constexpr std::size_t fixed_data = 86;
constexpr std::size_t record_header = 4;

constexpr unsigned char text_type = 0xE0;
constexpr unsigned char function_type = 0xDC;
constexpr unsigned char plain_text_flag = 0x08;

const char* const not_a_ti_file = "Not a TI89/92 program/function/group file";

unsigned byte_at(const std::string& bytes, std::size_t k) { return static_cast<unsigned char>(bytes[k]); }
std::size_t offset_24(const std::string& bytes, std::size_t k) {
  return byte_at(bytes, k) | byte_at(bytes, k + 1) << 8 | byte_at(bytes, k + 2) << 16;
}
std::size_t size_16(const std::string& bytes, std::size_t k) { return byte_at(bytes, k) << 8 | byte_at(bytes, k + 1); }

// The record whose size field is at d lies within the bytes. The sums are
// taken in 64 bits: offsets come from the file.
bool record_fits(const std::string& bytes, std::uint64_t d) {
  const std::uint64_t len = bytes.size();
  return d + 2 <= len && d + 2 + size_16(bytes, static_cast<std::size_t>(d)) <= len;
}

// The program text parsed in the calculator syntax, as data (a mode switch
// in the text is not carried out); a syntax error is raised.
gen parse_program_text(const std::string& text, const eval_context* ctx) {
  if (text.find_first_not_of(' ') == std::string::npos) return symbol_undef;
  const syntax_mode_scope mode(3, ctx);
  const parse_as_data_scope as_data;
  eval_context* context = const_cast<eval_context*>(ctx);
  eval_context_set_parse_error_line(0, ctx);
  gen parsed;
  const int status = gen_try_parse(text, parsed, context);
  if (status != PARSE_ACCEPTED || eval_context_parse_error_line(ctx) != 0) {
    std::string message = eval_context_parse_error_message(ctx);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    raise_bad_argument_value_msg("TI program" + message);
  }
  return parsed;
}

// The file's variable name for the value: a decoded assignment (the
// definition a plain-text program parses to) gives its value.
gen store_node(const gen& value, const gen& name) {
  if (gen_is_symbolic_of(value, fn_sto) && is_pair(value.symb().argument))
    return symb_sto(value.symb().argument.vect()[0], name, false);
  return symb_sto(value, name, false);
}

// The characters of an 8-byte name field, for notices.
std::string field_text(const std::string& bytes, std::size_t k) {
  std::string text;
  for (std::size_t i = 0; i < 8 && bytes[k + i] != 0; ++i) text += bytes[k + i];
  return text;
}

gen name_at(const std::string& bytes, std::size_t k, const eval_context* ctx) {
  return ti_name_from_8_bytes(bytes.data() + k, ctx);
}

// Announces a variable of the table layout and names the parse context
// after it.
void announce(const gen& name, const eval_context* ctx) {
  const std::string printed = gen_print(name, ctx);
  eval_context_log_stream(ctx) << "Fonction " << printed << std::endl;
  eval_context_set_parse_context_name(printed, ctx);
}

gen decode_group(const std::string& bytes, std::size_t m, const eval_context* ctx) {
  const gen folder = name_at(bytes, first_name_field, ctx);
  vecteur nodes;
  const std::string folder_text = gen_print(folder, ctx);
  if (folder_text != "main") {
    eval_context_log_stream(ctx) << "Degrouping in folder " << folder_text << std::endl;
    nodes.push_back(gen_symbolic(fn_NewFold, folder));
    nodes.push_back(gen_symbolic(fn_SetFold, folder));
  }
  for (std::size_t k = 0; k < m; ++k) {
    const std::size_t name_field = entry_name_field + entry_size * k;
    std::string label = field_text(bytes, name_field);
    try {
      const gen name = name_at(bytes, name_field, ctx);
      label = gen_print(name, ctx);
      announce(name, ctx);
      const std::uint64_t d = record_header + offset_24(bytes, entry_offset_field + entry_size * k);
      if (!record_fits(bytes, d)) break;
      nodes.push_back(store_node(ti_decode_variable(bytes, static_cast<std::size_t>(d), ctx), name));
    } catch (const std::runtime_error& e) {
      // A member that cannot be read is left out: its error is no value.
      eval_context_log_stream(ctx) << label << ":" << e.what() << std::endl;
    }
  }
  return gen_from_vecteur(std::move(nodes), VECT_LIST);
}

// The whole file into bytes, its size checked before anything is
// allocated; false when it cannot be opened or is no regular file.
bool read_archive_file(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > ti_archive_size_limit) {
    ::close(fd);
    raise_bad_argument_value_msg("Too large for a TI archive");
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    // The file may grow while it is read.
    if (data.size() + static_cast<std::size_t>(n) > ti_archive_size_limit) {
      ::close(fd);
      raise_bad_argument_value_msg("Too large for a TI archive");
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (ok) bytes = std::move(data);
  return ok;
}

}  // namespace

std::string ti_plain_text_program(const unsigned char* first, const unsigned char* last) {
  std::string text = ":tmpfunc";
  for (const unsigned char* p = first; p < last; ++p) {
    const unsigned char b = *p;
    if (b == 0xA9) {
      // The comment runs up to its line end, which stays.
      while (p + 1 < last && p[1] != 0x0D) ++p;
    } else if (b >= 0x80) {
      text += "Z" + std::to_string(256 - b);
    } else if (b == 0x0D) {
      text += "\n:";
    } else if (b == 0x16) {
      text += "=>";
    } else if (b != 0x00) {
      text += static_cast<char>(b);
    }
  }
  return text;
}

gen ti_decode_variable(const std::string& bytes, std::size_t d, const eval_context* ctx) {
  if (!record_fits(bytes, d)) ti_cursor::raise_truncated();
  const std::size_t n = size_16(bytes, d);
  // An empty content has no type tag.
  if (n == 0) ti_cursor::raise_truncated();
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t tag_at = d + n + 1;
  const unsigned char type = data[tag_at];
  if (type == text_type) {
    // The text starts at d + 4 and ends with a 0 byte before the type tag.
    std::size_t end = d + 4;
    while (end < tag_at && data[end] != 0) ++end;
    if (end >= tag_at) ti_cursor::raise_truncated();
    return gen_from_string(ti_text_translate(std::string(bytes, d + 4, end - (d + 4))));
  }
  if (type == function_type && n >= 2 && (data[d + n] & plain_text_flag)) {
    // The content without its last 9 bytes.
    const unsigned char* first = data + d + 2;
    const unsigned char* last = n >= 10 ? data + d + n - 7 : first;
    const std::string text = ti_text_translate(ti_plain_text_program(first, last));
    eval_context_log_stream(ctx) << text << std::endl;
    return parse_program_text(text, ctx);
  }
  ti_cursor c(data, d + 2, tag_at);
  return ti_decode_expression(c, ctx);
}

gen ti_archive_decode(const std::string& bytes, const eval_context* ctx) {
  const std::size_t len = bytes.size();
  if (len < minimum_file_size) raise_bad_argument_value_msg("Too short for a TI archive");
  if (bytes[layout_byte] != 'P') {
    const std::size_t n = size_16(bytes, fixed_data);
    if (len < fixed_data + 2 + n) raise_bad_argument_value_msg(not_a_ti_file);
    const gen name = name_at(bytes, first_name_field, ctx);
    return store_node(ti_decode_variable(bytes, fixed_data, ctx), name);
  }
  const std::size_t a = offset_24(bytes, first_offset_field);
  if (len < a) raise_bad_argument_value_msg("Not long enough");
  if (a < one_entry_offset) raise_bad_argument_value_msg(not_a_ti_file);
  const std::size_t m = (a - one_entry_offset) / entry_size;
  // Every entry read lies within the file (a <= len keeps them there).
  if (entry_name_field + entry_size * m > len) raise_bad_argument_value_msg("Not long enough");
  if (m > 0) return decode_group(bytes, m, ctx);
  const gen name = name_at(bytes, first_name_field, ctx);
  announce(name, ctx);
  const std::uint64_t d = std::uint64_t(a) + record_header;
  if (!record_fits(bytes, d)) return symbol_undef;
  return store_node(ti_decode_variable(bytes, static_cast<std::size_t>(d), ctx), name);
}

gen cmd_unarchive_ti(const gen& args, const eval_context* ctx) {
  if (args.type != _STRING) raise_bad_argument_value(ctx);
  require_not_secure_mode();
  std::string bytes;
  if (!read_archive_file(args.str(), bytes)) raise_bad_argument_value_msg("Unable to open " + gen_print(args, ctx));
  return ti_archive_decode(bytes, ctx);
}

}  // namespace zarn
