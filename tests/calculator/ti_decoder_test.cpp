// The token decoder and its three tag tables: every row form, the special
// rows, the program structures, and the errors of unknown tags, cut-short
// streams and deep nesting. The streams come from the test writer.
#include "calculator/ti_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arith/eval.h"
#include "calculator/commands.h"
#include "calculator/ti_tags.h"
#include "calculator/ti_test_writer.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "session/context.h"
#include "test_util.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace ti_decoder_tests {

namespace w = ti_test;
using w::bytes;
using w::byte;

// The decoder's own messages end with this general part, so the tables below list just the
// specific beginning and append it when comparing.
const std::string bad = " Error: Bad Argument Value";

// Each test gets a fresh fixture, so the log and the variables of one test can't reach another. A
// test builds a stream, sends it through decode, directly or by way of text or error, and compares
// what is printed or thrown.
class TiDecoder : public ::testing::Test {
 protected:
  // Sends the decoder's messages for this context to log_, where a test can compare them exactly.
  void SetUp() override { eval_context_set_log_stream(&log_, &ctx_); }

  // The stream decoded from its last byte; left: the bytes not consumed.
  gen decode(const bytes& stream, std::int64_t* left = nullptr) {
    // The cursor gets a raw pointer, so the bytes are kept in a member that outlives it. The
    // stream must have at least one byte: the last index is size() - 1, which wraps around for an
    // empty one.
    data_ = stream;
    // The bounds are the first and the last index, both included. A stream of five bytes starts at
    // 4 and is read down towards 0, which is why tags stand after their operands.
    ti_cursor c(reinterpret_cast<const unsigned char*>(data_.data()), 0, data_.size() - 1);
    const gen g = ti_decode_expression(c, &ctx_);
    // The position is the index of the next unread byte, -1 once index 0 has been consumed, so
    // adding 1 gives the number of bytes left. If decoding throws, left keeps the caller's value.
    if (left) *left = c.position() + 1;
    return g;
  }
  // Inside the fixture this hides the helper of the same name that prints a gen, which is why the
  // tests call gen_print with ctx_ for objects already decoded.
  std::string text(const bytes& stream) { return gen_print(decode(stream), &ctx_); }
  std::string error(const bytes& stream) {
    // Gives "<no error>" when the stream decodes without throwing, as DeepNestingIsRefused relies
    // on.
    return error_text([&] { decode(stream); });
  }
  std::string run(const gen& g) { return gen_print(gen_eval(g, 1, &ctx_), &ctx_); }

  // Declared before ctx_, so destroyed after it: the context never outlives the stream it logs to.
  std::ostringstream log_;
  eval_context ctx_;
  bytes data_;
};

// One-letter operands shared by the tests; the letter x is the single byte 08, as the spelled-out
// stream in RowForms shows.
const bytes x = w::letter('x'), y = w::letter('y'), a = w::letter('a'), b = w::letter('b');
// Non-negative integers only; negative ones are built with w::negative_integer. n(5) is 05 01 1F:
// the value byte, the number of value bytes, then the tag.
bytes n(unsigned v) { return w::integer(v); }

TEST_F(TiDecoder, ValuesAndPayloads) {
  struct row {
    bytes stream;
    std::string printed;
  };
  // Some values change on the way: 3/6 is reduced to 1/2, and a backslash in a name becomes "::"
  // with a space added at the end, while in a string the backslash stays and "::" follows it.
  const std::vector<row> rows = {
      {w::letter('r'), "r"},
      {w::letter('d'), "d"},
      {w::letter('f'), "f"},
      {w::letter('q'), "q"},
      {byte(0x0F), "exp(1)"},
      {byte(0x25), "exp(1)"},
      {byte(0x24), "pi"},
      {byte(0x26), "i"},
      {byte(0x27), "-infinity"},
      {byte(0x28), "+(infinity)"},
      {byte(0x29), "infinity"},
      {byte(0x2A), "undef"},
      {byte(0x2B), "0"},
      {byte(0x2C), "1"},
      {n(513), "513"},
      {w::negative_integer(7), "-7"},
      {w::fraction(3, 6), "1/2"},
      {w::fraction(3, 4, true), "-3/4"},
      {w::real(0x4000, "15000000000000"), "1.5"},
      {w::name("abc"), "abc"},
      {w::name("main\\v"), "main::v "},
      {w::string("x\\y"), "\"x\\\\::y\""},
      {w::comment("note"), "\"note\""},
      {byte(0) + "note" + byte(0) + byte(0) + byte(0xE6), "\"note\""},
      {w::system_variable(38), "xmin"},
      {w::numbered(3, false), "at_3"},
      {w::numbered(4, true), "at_n4"},
      {w::complex(n(2), n(3)), "2+3*i"},
      {w::list({n(1), x, w::list({})}), "[1,x,[]]"},
      {w::matrix({w::list({n(1), n(2)}), w::list({n(3), n(4)})}), "matrix[[1,2],[3,4]]"},
      {w::unary(0xF0, x), "x"},
      {byte(0xE5), "'ti_endtag'"},
  };
  for (const row& r : rows) {
    // Starts at -1 so that the check for 0 passes only if decode has set it.
    std::int64_t left = -1;
    EXPECT_EQ(gen_print(decode(r.stream, &left), &ctx_), r.printed);
    // The printed text alone would not show a decoder that stops early and leaves bytes behind.
    EXPECT_EQ(left, 0) << r.printed;
  }
  // The letter e is exp(1), not an identifier.
  EXPECT_EQ(decode(byte(0x0F)).type, _SYMB);
  // Even a single row makes a matrix, provided that it is a list; the bare 1 below gives a plain
  // list.
  EXPECT_EQ(decode(w::matrix({w::list({n(1)})})).subtype, VECT_MATRIX);
  // Rows of different lengths are no matrix.
  EXPECT_EQ(text(w::matrix({w::list({n(1), n(2)}), w::list({n(3)})})), "[[1,2],[3]]");
  EXPECT_EQ(text(w::matrix({n(1)})), "[1]");
  EXPECT_EQ(text(byte(0x01)), "q");
  // The whole log is compared, so this also shows that none of the streams decoded earlier in this
  // test wrote a message.
  EXPECT_EQ(log_.str(), "_var_q_tag\n");
}

TEST_F(TiDecoder, RowForms) {
  struct row {
    bytes stream;
    std::string printed;
  };
  // Indices are shifted from one-based to zero-based: a literal is computed at once, 5 giving
  // x[4], while a symbolic one keeps the subtraction unsimplified, a+1 giving x[a+1-1]. Commands
  // without an equivalent become ti_not_implemented with the name as a string, followed by their
  // operands.
  const std::vector<row> rows = {
      // 05 01 1F 08 93: the first operand decoded, x, is the base.
      {n(5) + x + byte(0x93), "x^5"},
      {bytes("\x05\x01\x1F\x08\x93", 5), "x^5"},
      // Swapped rows: the first operand decoded is the second argument.
      {a + b + byte(0x8B), "a+b"},
      {b + a + byte(0x85), "a<b"},
      {w::subtract(a, b), "a-b"},
      {w::in_order(0xEB, a, b), "a-b"},
      {w::unary(0x44, x), "cos(x)"},
      {w::unary(0x7A, x), "-x"},
      {w::variadic(0xD8, {x, y, n(3)}), "max(x,y,3)"},
      {w::variadic(0xD6, {}), "rand(NULL)"},
      {w::store(n(3), x), "x:=3"},
      {w::in_order(0x87, x, n(1)), "x=1"},
      {w::index(x, {n(2), n(3)}), "x[1,2]"},
      {w::index(x, {n(5)}), "x[4]"},
      {w::index(x, {w::add(a, n(1))}), "x[a+1-1]"},
      {w::call(w::name("f"), {a, b}), "f(a,b)"},
      {w::call(w::name("f"), {a}), "f(a)"},
      {w::instruction_unary(47, w::name("lbl")), "goto lbl"},
      {w::instruction(1), "ClrDraw []"},
      {w::instruction(3), "ti_not_implemented(\"ClrHome\")"},
      {w::instruction(30), "\"Trace\""},
      {w::instruction(11), "'ti_else'"},
      {w::instruction(27), "'ti_stop'"},
      {w::instruction(7), "continue"},
      {w::exit_loop(), "break"},
      {w::unary(0x77, x), "ti_not_implemented(\"percent\",x)"},
      {w::in_order(0xA9, a, b), "ti_not_implemented(\"P->Rx\",a,b)"},
      {w::instruction_variadic(75, {a, b, x}), "ti_not_implemented(\"MoveVar\",a,b,x)"},
      {w::read_order({w::secondary(7), w::string("1+2")}), "expr(\"1+2\")"},
      {w::read_order({w::secondary(20), a, b}), "append(b,a)"},
      {w::read_order({w::secondary(48), a, b}), "det(a,b)"},
      {w::read_order({w::secondary(2), byte(0xE5)}), "ti_not_implemented(\"getKey\",NULL)"},
  };
  for (const row& r : rows) {
    std::int64_t left = -1;
    EXPECT_EQ(gen_print(decode(r.stream, &left), &ctx_), r.printed);
    EXPECT_EQ(left, 0) << r.printed;
  }
  // Exactly one message for the whole table: the other rows must decode silently.
  EXPECT_EQ(log_.str(), "pn2_tag\n");
  // Send with one list argument: its elements as a sequence, and the node
  // evaluates to that list.
  const gen send = decode(w::instruction_unary(50, w::list({n(1), n(2)})));
  EXPECT_EQ(gen_print(send, &ctx_), "ti_not_implemented(\"Send\",1,2)");
  ASSERT_TRUE(gen_is_symbolic_of(send, fn_ti_not_implemented));
  // Entry 0 is the name "Send" and entry 1 the sequence. A sequence prints without brackets, so
  // the text above would look the same with 1 and 2 as separate entries; only the subtype tells
  // them apart.
  EXPECT_EQ(send.symb().argument.vect()[1].subtype, VECT_SEQUENCE);
  EXPECT_EQ(run(send), "[\"Send\",1,2]");
}

TEST_F(TiDecoder, UnknownTagsAndErrorRows) {
  struct row {
    bytes stream;
    std::string error;
  };
  // The cut-short rows make the cursor run past the start of the data: 03 1F, for example,
  // announces an integer of three value bytes and has none. A structure end that has its two bytes
  // reports them after its own number, 21 9 8; without them it is truncated data.
  const std::vector<row> rows = {
      {byte(0x32), "Unknown tag 50"},
      {byte(0xFF), "Unknown tag 255"},
      {byte(0x5F), "Unknown tag 95"},
      {w::secondary(60), "Unknown secondary tag60"},
      {w::secondary(55), "Unknown secondary tag55"},
      {w::secondary(30), "Parser internal token"},
      {w::instruction(200), "Unknown instruction tag:200"},
      {w::instruction(0), "Unknown instruction tag:0"},
      {byte(0x7E), "start tag"},
      {byte(0xF3), "Asm programs not implemented"},
      {byte(9) + byte(8) + w::instruction(21), "End structure 21 9 8"},
      {w::instruction(21), "Truncated TI data"},
      {w::system_variable(114), "Unknown sysvar tag114"},
      // Cut short: operands, end tags and payloads that never come.
      {byte(0x93), "Truncated TI data"},
      {x + byte(0xD9), "Truncated TI data"},
      {byte(0x03) + byte(0x1F), "Truncated TI data"},
      {byte(0x2D), "Truncated TI data"},
      // An index or call without operand.
      {byte(0xE5) + byte(0xD5), "TI operand missing"},
      {byte(0xE5) + byte(0xDA), "TI operand missing"},
      {w::instruction(24), "Truncated TI data"},
  };
  for (const row& r : rows) EXPECT_EQ(error(r.stream), r.error + bad) << r.error;
}

TEST_F(TiDecoder, DeepNestingIsRefused) {
  bytes deep = x;
  // Each negation adds one level of recursion around x: 999 of them with x itself make 1000
  // levels, the deepest nesting accepted.
  for (int k = 0; k < 999; ++k) deep = w::unary(0x7A, deep);
  EXPECT_EQ(error(deep), "<no error>");
  // The 1000th negation is one level too many, which pins the limit exactly.
  deep = w::unary(0x7A, deep);
  EXPECT_EQ(error(deep), "TI data nested too deep" + bad);
  bytes lists = x;
  // Lists and, below, loop bodies recurse by other routes than a unary operand, and must be held
  // to a limit as well. The counts are far above 1000, so the test does not depend on how many
  // levels each list or loop takes.
  for (int k = 0; k < 5000; ++k) lists = w::list({lists});
  EXPECT_EQ(error(lists), "TI data nested too deep" + bad);
  bytes loops = w::cycle();
  for (int k = 0; k < 2000; ++k) loops = w::loop({loops});
  EXPECT_EQ(error(loops), "TI data nested too deep" + bad);
}

TEST_F(TiDecoder, ProgramStructures) {
  const bytes one = n(1), two = n(2), ten = n(10), minus_one = w::negative_integer(1);
  // The C++ constant is called i, but the identifier in the stream is k, hence k in the printed
  // loops.
  const bytes i = w::name("k");
  struct row {
    bytes stream;
    std::string printed;
  };
  // The step chooses the loop's comparison: 2 gives k<=10, -1 gives k>=1 with k:=k-1, and a null
  // step means 1. A store takes the value first and the target second, so w::store(i, x) prints as
  // x:=k. A Try without handler gets undef in its place.
  const std::vector<row> rows = {
      {w::for_loop(i, one, ten, &two, {w::store(i, x)}), "for (k:=1;k<=10;k:=k+2) { \n    x:=k;  \n  }"},
      {w::for_loop(i, ten, one, &minus_one, {w::store(i, x)}), "for (k:=10;k>=1;k:=k-1) { \n    x:=k;  \n  }"},
      {w::for_loop(i, one, ten, nullptr, {w::store(i, x)}), "for (k:=1;k<=10;k:=k+1) { \n    x:=k;  \n  }"},
      {w::while_loop(w::less(x, ten), {w::store(w::add(x, one), x)}), "while(x<10){ \n    x:=x+1;  \n  }"},
      {w::loop({w::exit_loop()}), "while(1){ \n    break;  \n  }"},
      {w::if_single(w::greater(x, one), w::store(one, y)), "if (x>1) y:=1 ;"},
      {w::try_block({w::store(one, x)}, nullptr), "try_catch([bloc([(x:=1)]),`break`,undef])"},
  };
  for (const row& r : rows) {
    std::int64_t left = -1;
    EXPECT_EQ(gen_print(decode(r.stream, &left), &ctx_), r.printed);
    EXPECT_EQ(left, 0) << r.printed;
  }
  // If blocks: the test, the Then part, an ElseIf as a nested If, Else.
  const std::vector<bytes> other = {w::store(n(2), y)};
  // The test of a block If is itself a block, bloc([x>1]), unlike that of the single-statement If
  // in the table above.
  EXPECT_EQ(text(w::if_block(w::greater(x, one), {w::store(one, y)})), "if (bloc([x>1])) { \n    y:=1;  \n  }");
  EXPECT_EQ(text(w::if_block(w::greater(x, one), {w::store(one, y)}, &other)),
            "if (bloc([x>1])) { \n    y:=1;  \n  } \n else { \n    y:=2;  \n  }");
  // The second test becomes an If inside the else part of the first, and the final Else belongs to
  // that inner If.
  EXPECT_EQ(text(w::if_chain({{w::greater(x, one), {w::store(one, y)}}, {w::less(x, one), {w::store(n(3), y)}}}, &other)),
            "if (bloc([x>1])) { \n    y:=1;  \n  } \n else if (bloc([x<1])) { \n      y:=3;  \n    } \n   else { \n      y:=2;  \n    }; ");
  // With nothing between the two markers there is not even a test, so this is an error and not an
  // If with an empty body.
  EXPECT_EQ(error(w::instruction(16) + w::instruction(59)), "Empty If block" + bad);
  // A step that is not a positive number counts down, as in typed text; its
  // sign is not looked for.
  const bytes m = w::name("m"), zero = n(0), half = w::fraction(1, 2);
  EXPECT_EQ(text(w::for_loop(i, one, ten, &m, {x})), "for (k:=1;k>=10;k:=k+m) { \n    x;  \n  }");
  EXPECT_EQ(text(w::for_loop(i, one, ten, &zero, {x})), "for (k:=1;k>=10;k:=k+0) { \n    x;  \n  }");
  // A fraction is a positive number too, so 1/2 counts up although it is no integer.
  EXPECT_EQ(text(w::for_loop(i, one, ten, &half, {x})), "for (k:=1;k<=10;k:=k+1/2) { \n    x;  \n  }");
  // For without end tag after its bounds: the line marker ends them.
  const bytes no_end = w::block(w::read_order({w::instruction(116), i, one, ten}), {w::store(i, x)}, w::block_end(14));
  // The same text as for the null step in the table: a missing step is 1 whether or not the end
  // tag is there.
  EXPECT_EQ(text(no_end), "for (k:=1;k<=10;k:=k+1) { \n    x:=k;  \n  }");
}

TEST_F(TiDecoder, TryBodyIsWhatComesBeforeTheElseMarker) {
  const std::vector<bytes> handler = {w::store(n(2), x)};
  const gen t = decode(w::try_block({w::store(n(1), x)}, &handler));
  ASSERT_TRUE(gen_is_symbolic_of(t, fn_try_catch));
  // Argument 0 is the body and argument 2 the handler, with the error variable between them.
  // Printing both separately shows that neither has taken the other's statement.
  EXPECT_EQ(gen_print(t.symb().argument.vect()[0], &ctx_), "{ \n  x:=1;  \n}");
  EXPECT_EQ(gen_print(t.symb().argument.vect()[2], &ctx_), "{ \n  x:=2;  \n}");
}

TEST_F(TiDecoder, FunctionsAndLocals) {
  const std::vector<bytes> locals = {a, b};
  const std::string remark = "a remark";
  // A comment, then Local a,b: a local node over the other statements.
  const bytes with_local =
      w::user_function({x}, {w::func_block({w::store(x, a), w::return_value(w::add(a, b))}, &locals, &remark)});
  const gen f = decode(with_local);
  EXPECT_TRUE(gen_is_symbolic_of(f, fn_program));
  // The remark does not appear in the printed function; the local names and the statements do.
  EXPECT_EQ(gen_print(f, &ctx_), " (x)-> \n{ local a,b; \n  a:=x;  \n  return(a+b);  \n}");
  // No Local: a block.
  const gen g = decode(w::user_function({x, y}, {w::func_block({w::return_value(w::times(x, y))})}));
  EXPECT_EQ(gen_print(g, &ctx_), " (x,y)->{ \n  return(x*y);  \n}");
  // A Local in the middle: the rest of the body in an inner local node.
  const bytes middle = w::user_function(
      {x}, {w::func_block({w::store(x, y), w::local({a}), w::store(y, a), w::return_value(a)})});
  // Statements before the Local stay in the outer block, so y:=x runs outside the scope of a, and
  // everything after it moves inside.
  EXPECT_EQ(gen_print(decode(middle), &ctx_), " (x)->{ \n  y:=x;  \n  localbloc([a],[(a:=y),return(a)]);  \n}");
  // Local without its end tag.
  const bytes open_local =
      w::user_function({x}, {w::func_block({w::store(x, y), w::instruction(125), w::return_value(a)})});
  EXPECT_EQ(error(open_local), "empty local declaration" + bad);
  // Define f(x) = x^2.
  const bytes define = w::read_order({w::instruction(134), w::call(w::name("ff"), {x}), w::power(x, n(2))});
  // The left side must be a call: its name becomes the target of the assignment, its arguments the
  // parameters, and the right side is wrapped in a block as the body.
  EXPECT_EQ(gen_print(decode(define), &ctx_), "ff:= (x)->{ \n  x^2;  \n}");
  // A bare x on the left has no parameters to take. This error carries no text of its own, so it
  // is compared without the suffix bad.
  EXPECT_EQ(error(w::read_order({w::instruction(134), x, x})), "Bad Argument Value");
  // A plain-text object met by the decoder.
  EXPECT_EQ(error(byte(0x08) + byte(0xDC)), "Can't find length of non tokenized programs" + bad);
}

TEST_F(TiDecoder, BlocksAndMarkers) {
  // Dialog, ToolBar and Custom keep their statements.
  EXPECT_EQ(text(w::block(w::instruction(8), {w::instruction_variadic(86, {w::string("t")})}, w::instruction(13))),
            "Dialog { \n  Title \"t\";  \n}");
  // These blocks have no command of their own: the node holds just the list of statements, without
  // the name string that other ti_not_implemented nodes start with.
  EXPECT_EQ(text(w::block(w::instruction(29), {x}, w::instruction(19))), "ti_not_implemented([x])");
  EXPECT_EQ(text(w::block(w::instruction(6), {y}, w::instruction(12))), "ti_not_implemented([y])");
  // Line markers read as an expression: nop.
  EXPECT_EQ(text(w::line_marker() + w::line_marker()), "'nop'");
}

TEST(TiTags, TablesCoverTheirRowsAndOnlyThem) {
  int main_unknown = 0, instruction_unknown = 0, secondary_unknown = 0;
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never reach 256;
  // it is narrowed only for the lookups.
  for (int t = 0; t < 256; ++t) {
    // The comparison adds 1 for each tag without a row. Counting over all 256 values catches a row
    // dropped as well as one added by mistake.
    main_unknown += ti_main_row(static_cast<unsigned char>(t)).form == ti_form::unknown;
    instruction_unknown += ti_instruction_row(static_cast<unsigned char>(t)).form == ti_form::unknown;
    secondary_unknown += ti_secondary_row(static_cast<unsigned char>(t)).form == ti_form::unknown;
  }
  // 0x32-34, 0x38-3A, 0x3E-40, 0x48, 0x49, 0x5F, 0xF5-F7, 0xFA-FF.
  EXPECT_EQ(main_unknown, 3 + 3 + 3 + 2 + 1 + 3 + 6);
  // 105 unknown tags, so 151 known ones. A change to a table must change its count here as well.
  EXPECT_EQ(instruction_unknown, 256 - 151);
  // 202 unknown tags, so 54 that have a form.
  EXPECT_EQ(secondary_unknown, 256 - 58 + 4);
  // Every command row holds the registered object of the command it names.
  for (int t = 0; t < 256; ++t)
    for (const ti_row* row : {&ti_main_row(static_cast<unsigned char>(t)), &ti_instruction_row(static_cast<unsigned char>(t)),
                              &ti_secondary_row(static_cast<unsigned char>(t))}) {
      // Only these five forms are required to carry a command; rows of other forms are passed
      // over, since their pointer need not be set.
      const bool has_command = row->form == ti_form::unary || row->form == ti_form::read_order ||
                               row->form == ti_form::swapped || row->form == ti_form::variadic ||
                               row->form == ti_form::empty_call;
      if (!has_command) continue;
      // ASSERT and not EXPECT, because the next check dereferences the pointer and a failure has
      // to end the test first.
      ASSERT_NE(row->command, nullptr) << t << " " << row->name;
      ASSERT_FALSE(row->command->is_null()) << t << " " << row->name;
      // Comparing the names catches a row that points to a valid command, but to the wrong one.
      EXPECT_EQ(ti_row_command(*row).name(), row->name) << t;
    }
}

}  // namespace ti_decoder_tests
}  // namespace zarn
