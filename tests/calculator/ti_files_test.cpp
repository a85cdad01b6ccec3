// Calculator variable files, made by the test writer: both layouts, single
// variables and groups, texts, plain-text and tokenised programs, the
// file errors, unarchive_ti and read on files of a temporary folder, and
// programs checked two ways: imported and run, they give the results of
// the same program typed in calculator syntax.
#include "calculator/ti_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "arith/add.h"
#include "arith/divide.h"
#include "arith/mul.h"
#include "arith/neg.h"
#include "calculator/commands.h"
#include "files/file_test_folder.h"
#include "calculator/ti_test_writer.h"
#include "input/lexer.h"
#include "e2e/child_process.h"
#include "elementary/commands.h"
#include "prog/commands.h"
#include "test_paths.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/print.h"

namespace zarn {
namespace ti_files_tests {

namespace w = ti_test;
using w::bytes;
using w::byte;

const std::string bad = " Error: Bad Argument Value";

const bytes x = w::letter('x'), y = w::letter('y');
bytes n(unsigned v) { return w::integer(v); }
bytes id(const std::string& s) { return w::name(s); }

class TiFiles : public FileTestFolder {
 protected:
  std::string decode(const bytes& file) { return gen_print(ti_archive_decode(file, &ctx_), &ctx_); }
  std::string error(const bytes& file) {
    return error_text([&] { ti_archive_decode(file, &ctx_); });
  }
  // The printed value of the text typed in the given syntax mode.
  std::string typed(const std::string& text, int mode) {
    const int saved = eval_context_syntax_mode(&ctx_);
    eval_context_syntax_mode(&ctx_) = mode;
    const std::string result = run(text);
    eval_context_syntax_mode(&ctx_) = saved;
    return result;
  }
  // Evaluates the assignments a file's bytes decode to.
  void define(const bytes& file) { gen_eval(ti_archive_decode(file, &ctx_), 1, &ctx_); }
};

TEST_F(TiFiles, FixedLayoutVariables) {
  struct row {
    bytes content;
    std::string printed;
  };
  const std::vector<row> rows = {
      {n(42), "v:=42"},
      {w::list({n(1), w::fraction(1, 2), w::real(0x4000, "25000000000000")}), "v:=[1,1/2,2.5]"},
      {w::matrix({w::list({n(1), n(2)}), w::list({n(3), n(4)})}), "v:=matrix[[1,2],[3,4]]"},
      {w::add(w::power(x, n(2)), n(1)), "v:=x^2+1"},
      {w::text_variable("hello \\->\\ there"), "v:=\"hello => there\""},
      {w::plain_text_program("(a)\rFunc\rReturn a*2\rEndFunc"), "v:= (a)->{ \n  return(a*2);  \n}"},
  };
  for (const row& r : rows) EXPECT_EQ(decode(w::fixed_file("v", r.content)), r.printed) << r.printed;
  // Nothing is written to the log on this path, and decoding errors reach
  // the caller.
  EXPECT_EQ(log_.str().find("Fonction"), std::string::npos);
  EXPECT_EQ(error(w::fixed_file("v", byte(0x32))), "Unknown tag 50" + bad);
  // The data reaching past the end of the file.
  bytes cut = w::fixed_file("v", n(42));
  cut[87] = 100;
  EXPECT_EQ(error(cut), "Not a TI89/92 program/function/group file" + bad);
  EXPECT_EQ(error(w::fixed_file("a+b", n(1))), "Invalid TI name" + bad);
  EXPECT_EQ(decode(w::fixed_file("sin", n(1))), "_sin:=1");
}

TEST_F(TiFiles, FileSizeAndTableHeader) {
  bytes file = w::fixed_file("v", n(5));
  ASSERT_EQ(file.size(), 96u);
  EXPECT_EQ(decode(file), "v:=5");
  EXPECT_EQ(error(file.substr(0, 95)), "Too short for a TI archive" + bad);
  EXPECT_EQ(error(bytes()), "Too short for a TI archive" + bad);
  // The table's first offset: past the end, below a table of one entry.
  bytes single = w::single_file("v", n(5));
  EXPECT_EQ(decode(single), "v:=5");
  w::put_24(single, 60, single.size() + 1);
  EXPECT_EQ(error(single), "Not long enough" + bad);
  w::put_24(single, 60, 81);
  EXPECT_EQ(error(single), "Not a TI89/92 program/function/group file" + bad);
  w::put_24(single, 60, 0xFFFFFF);
  EXPECT_EQ(error(single), "Not long enough" + bad);
  // A record reaching past the end: undef, no error.
  bytes long_record = w::single_file("v", n(5));
  long_record[87] = static_cast<char>(0xFF);
  EXPECT_EQ(decode(long_record), "undef");
  // The single variable's errors are raised.
  EXPECT_EQ(error(w::single_file("v", byte(0x7E))), "start tag" + bad);
  EXPECT_EQ(error(w::single_file("v", w::plain_text_program("(a)\rFunc\rReturn a+\rEndFunc"))).substr(0, 10),
            "TI program");
  EXPECT_NE(log_.str().find("Fonction v\n"), std::string::npos);
}

TEST_F(TiFiles, GroupsInMainAndInOtherFolders) {
  const std::vector<std::pair<std::string, bytes>> members = {
      {"a1", n(1)}, {"b1", w::list({n(2), n(3)})}, {"c1", w::plain_text_program("(t)\rFunc\rReturn t+1\rEndFunc")}};
  EXPECT_EQ(decode(w::group_file("main", members)), "[(a1:=1),(b1:=[2,3]),(c1:= (t)->{ \n  return(t+1);  \n})]");
  EXPECT_EQ(log_.str().find("Degrouping"), std::string::npos);
  EXPECT_NE(log_.str().find("Fonction a1\nFonction b1\nFonction c1\n"), std::string::npos);
  log_.str("");
  EXPECT_EQ(decode(w::group_file("work", members)),
            "[(NewFold work),(SetFold work),(a1:=1),(b1:=[2,3]),(c1:= (t)->{ \n  return(t+1);  \n})]");
  EXPECT_EQ(log_.str().rfind("Degrouping in folder work\n", 0), 0u);
  // The notices go to the context's log stream only.
  std::ostringstream console;
  std::streambuf* saved = std::cerr.rdbuf(console.rdbuf());
  decode(w::group_file("work", members));
  decode(w::group_file("main", {{"b1", byte(0x32)}}));
  std::cerr.rdbuf(saved);
  EXPECT_EQ(console.str(), "");
  // The third member's offset past the end: the first two members.
  const bytes third_past = w::group_file("main", members, {0, 0, 5000});
  EXPECT_EQ(decode(third_past), "[(a1:=1),(b1:=[2,3])]");
  // A member that cannot be decoded is left out with a notice.
  log_.str("");
  const std::vector<std::pair<std::string, bytes>> with_bad = {
      {"a1", n(1)}, {"b1", byte(0x32)}, {"a+b", n(2)}, {"d1", n(4)}};
  EXPECT_EQ(decode(w::group_file("main", with_bad)), "[(a1:=1),(d1:=4)]");
  EXPECT_NE(log_.str().find("b1:Unknown tag 50" + bad + "\n"), std::string::npos) << log_.str();
  EXPECT_NE(log_.str().find("a+b:Invalid TI name" + bad + "\n"), std::string::npos) << log_.str();
}

TEST_F(TiFiles, TextsAndPlainTextPrograms) {
  EXPECT_EQ(ti_plain_text_program(reinterpret_cast<const unsigned char*>("a\x16" "b"),
                                  reinterpret_cast<const unsigned char*>("a\x16" "b") + 3),
            ":tmpfunca=>b");
  // A comment runs to the end of its line, the line end kept; the last one
  // may end the text.
  const std::string with_lines = "x\ry\xa9 note\rz\xa9 last";
  const auto* p = reinterpret_cast<const unsigned char*>(with_lines.data());
  EXPECT_EQ(ti_plain_text_program(p, p + with_lines.size()), ":tmpfuncx\n:y\n:z");
  EXPECT_EQ(ti_plain_text_program(p, p + 1), ":tmpfuncx");
  const std::string special = std::string("\x80\xff", 2) + std::string(1, '\0') + "q";
  const auto* s = reinterpret_cast<const unsigned char*>(special.data());
  EXPECT_EQ(ti_plain_text_program(s, s + special.size()), ":tmpfuncZ128Z1q");
  // A text whose end is missing stays in its record.
  bytes text = w::text_variable("abc");
  text[text.size() - 2] = 'd';
  EXPECT_EQ(error(w::fixed_file("t", text)), "Truncated TI data" + bad);
  // Content too short for a program text: nothing but the name.
  EXPECT_EQ(decode(w::fixed_file("p", byte(0x08) + byte(0xDC))), "p:=tmpfunc");
  // The converted text is logged.
  log_.str("");
  decode(w::fixed_file("p", w::plain_text_program("(a)\rFunc\rReturn a\rEndFunc")));
  EXPECT_NE(log_.str().find(":tmpfunc(a)\n:Func\n:Return a\n:EndFunc\n"), std::string::npos) << log_.str();
  // A mode switch in a program text is not carried out while parsing.
  const int mode = eval_context_syntax_mode(&ctx_);
  decode(w::fixed_file("p", w::plain_text_program("(a)\rFunc\rmaple_mode(1)\rReturn a\rEndFunc")));
  EXPECT_EQ(eval_context_syntax_mode(&ctx_), mode);
}

// Random numbers written into a file read back as the values their bytes
// stand for.
TEST_F(TiFiles, RandomNumbersReadBackEqual) {
  std::mt19937 random(19122026);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<unsigned char> le(random() % 256);
    for (auto& b : le) b = static_cast<unsigned char>(random());
    gen big(0);
    for (auto it = le.rbegin(); it != le.rend(); ++it) big = gen_add(gen_mul(big, gen(256)), gen(*it));
    const unsigned num = random() % 5000, den = 1 + random() % 5000;
    const int e = static_cast<int>(random() % 40) - 20;
    const bytes file =
        w::fixed_file("v", w::list({w::big_integer(le), w::big_integer(le, true), w::fraction(num, den),
                                    w::real(0x4000 + e, "12500000000000")}));
    const gen value = ti_archive_decode(file, &ctx_).symb().argument.vect()[0];
    ASSERT_EQ(value.type, _VECT);
    EXPECT_EQ(gen_print(value.vect()[0], &ctx_), gen_print(big, &ctx_));
    EXPECT_EQ(gen_print(value.vect()[1], &ctx_), gen_print(gen_neg(big), &ctx_));
    EXPECT_EQ(gen_print(value.vect()[2], &ctx_), gen_print(gen_div(gen(static_cast<int>(num)), gen(static_cast<int>(den))), &ctx_));
    ASSERT_EQ(value.vect()[3].type, _DOUBLE_);
    EXPECT_DOUBLE_EQ(value.vect()[3].dbl, 1.25 * std::pow(10.0, e));
  }
}

// The tokenised form of a function, the plain-text form and the text typed
// in calculator syntax give the same results.
TEST_F(TiFiles, ImportedProgramsRunAsTheTypedOnes) {
  const bytes s = id("s"), k = id("k"), t = id("t"), l = id("l");
  const std::vector<bytes> locals = {s, k};
  const bytes tokenised = w::user_function(
      {x}, {w::func_block({w::store(n(0), s),
                           w::for_loop(k, n(1), x, nullptr, {w::store(w::add(s, w::power(k, n(2))), s)}),
                           w::while_loop(w::greater(s, n(100)), {w::store(w::subtract(s, n(37)), s)}),
                           w::if_single(w::less(s, n(10)), w::store(w::times(s, n(3)), s)),
                           w::return_value(s)},
                          &locals)});
  const std::string body =
      "Func\rLocal s,k\r0\x16s\rFor k,1,x\rs+k^2\x16s\rEndFor\rWhile s>100\rs-37\x16s\rEndWhile\r"
      "If s<10\rs*3\x16s\rReturn s\rEndFunc";
  define(w::fixed_file("f1", tokenised));
  define(w::fixed_file("f2", w::plain_text_program("(x)\r" + body)));
  // The same text typed: a colon in front of each line, => for the arrow.
  std::string text;
  for (const char c : ":f3(x)\r" + body) text += c == '\r' ? std::string("\n:") : c == '\x16' ? "=>" : std::string(1, c);
  typed(text, 3);
  for (int v = 0; v <= 12; ++v) {
    const std::string expected = typed("f3(" + std::to_string(v) + ")", 0);
    EXPECT_EQ(typed("f1(" + std::to_string(v) + ")", 0), expected) << v;
    EXPECT_EQ(typed("f2(" + std::to_string(v) + ")", 0), expected) << v;
  }
  EXPECT_EQ(typed("f1(5)", 0), "55");
  EXPECT_EQ(typed("f1(7)", 0), "66");
  EXPECT_EQ(typed("f1(1)", 0), "3");

  // Loops with Exit and Cycle, an index into a local list, a Try whose
  // body fails and one whose body does not.
  const std::vector<bytes> locals2 = {l, k, t};
  const std::vector<bytes> handler = {w::store(w::add(t, n(1000)), t)};
  const std::vector<bytes> quiet = {w::store(w::add(t, n(2000)), t)};
  // A product of matrices of mismatched sizes: an error.
  const bytes row_matrix = w::matrix({w::list({n(1), n(2)})});
  const bytes second = w::user_function(
      {x}, {w::func_block(
                {w::store(w::list({x, w::power(x, n(2)), w::power(x, n(3)), n(7)}), l), w::store(n(0), t),
                 w::store(n(0), k),
                 w::loop({w::store(w::add(k, n(1)), k), w::if_single(w::greater(k, n(4)), w::exit_loop()),
                          w::if_single(w::equal(k, n(2)), w::cycle()), w::store(w::add(t, w::index(l, {k})), t)}),
                 w::try_block({w::store(w::times(row_matrix, row_matrix), t)}, &handler),
                 w::try_block({w::store(w::add(t, n(1)), t)}, &quiet), w::return_value(t)},
                &locals2)});
  define(w::fixed_file("g1", second));
  typed(":g2(x)\n:Func\n:Local l,k,t\n:{x,x^2,x^3,7}=>l\n:0=>t\n:0=>k\n:Loop\n:k+1=>k\n:If k>4\n:Exit\n"
        ":If k=2\n:Cycle\n:t+l[k]=>t\n:EndLoop\n:Try\n:[[1,2]]*[[1,2]]=>t\n:Else\n:t+1000=>t\n:EndTry\n"
        ":Try\n:t+1=>t\n:Else\n:t+2000=>t\n:EndTry\n:Return t\n:EndFunc",
        3);
  for (int v = -3; v <= 3; ++v) {
    const std::string arg = "(" + std::to_string(v) + ")";
    EXPECT_EQ(typed("g1" + arg, 0), typed("g2" + arg, 0)) << v;
  }
  EXPECT_EQ(typed("g1(2)", 0), "1018");

  // If, ElseIf and Else blocks.
  const bytes r = id("r");
  const std::vector<bytes> locals3 = {r};
  const std::vector<bytes> otherwise = {w::store(w::power(x, n(2)), r)};
  const bytes third = w::user_function(
      {x}, {w::func_block({w::if_chain({{w::less(x, n(0)), {w::store(w::unary(0x7A, x), r)}},
                                        {w::equal(x, n(0)), {w::store(n(100), r)}}},
                                       &otherwise),
                           w::if_block(w::greater(r, n(8)), {w::store(w::add(r, n(1)), r)}), w::return_value(r)},
                          &locals3)});
  define(w::fixed_file("h1", third));
  typed(":h2(x)\n:Func\n:Local r\n:If x<0 Then\n:-x=>r\n:ElseIf x=0 Then\n:100=>r\n:Else\n:x^2=>r\n:EndIf\n"
        ":If r>8 Then\n:r+1=>r\n:EndIf\n:Return r\n:EndFunc",
        3);
  for (int v = -10; v <= 4; ++v) {
    const std::string arg = "(" + std::to_string(v) + ")";
    EXPECT_EQ(typed("h1" + arg, 0), typed("h2" + arg, 0)) << v;
  }
  EXPECT_EQ(typed("h1(0)", 0), "101");
  EXPECT_EQ(typed("h1(-9)", 0), "10");
  EXPECT_EQ(typed("h1(2)", 0), "4");
}

TEST_F(TiFiles, UnarchiveTiReadsFilesByName) {
  put_file("v.89e", w::single_file("v", w::list({n(1), n(2)})));
  EXPECT_EQ(run("unarchive_ti(\"v.89e\")"), "v:=[1,2]");
  // Nothing was assigned.
  EXPECT_EQ(run("v"), "v");
  EXPECT_EQ(run("unarchive_ti(5)"), "unarchive_ti Bad Argument Value");
  EXPECT_EQ(run("unarchive_ti(\"missing.89e\")"), "Unable to open \"missing.89e\"" + bad);
  ASSERT_EQ(::mkdir("folder", 0700), 0);
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  EXPECT_EQ(run("unarchive_ti(\"folder\")"), "Unable to open \"folder\"" + bad);
  EXPECT_EQ(run("unarchive_ti(\"fifo\")"), "Unable to open \"fifo\"" + bad);
  // A file larger than 24-bit offsets address is refused before it is
  // read (a sparse file: no data is written).
  const int fd = ::open("big.89g", O_CREAT | O_WRONLY | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(ti_archive_size_limit) + 1), 0);
  ::close(fd);
  EXPECT_EQ(run("unarchive_ti(\"big.89g\")"), "Too large for a TI archive" + bad);
  secure_mode = true;
  EXPECT_EQ(run("unarchive_ti(\"v.89e\")"), "Running in secure mode" + bad);
}

TEST_F(TiFiles, ReadDefinesTheVariablesAndSwitchesToCalculatorSyntax) {
  const std::vector<std::pair<std::string, bytes>> members = {
      {"ra", n(6)}, {"rf", w::plain_text_program("(t)\rFunc\rReturn t*ra\rEndFunc")}};
  put_file("g.89g", w::group_file("main", members));
  run("read(\"g.89g\")");
  EXPECT_EQ(eval_context_syntax_mode(&ctx_), 3);
  EXPECT_EQ(typed("rf(7)", 0), "42");
  typed("DelVar ra,rf", 3);
  // A file that cannot be imported leaves the syntax mode alone.
  put_file("bad.89g", "**TI92P*" + bytes(100, 'a'));
  EXPECT_EQ(run("read(\"bad.89g\")"), "Not long enough" + bad);
  eval_context_syntax_mode(&ctx_) = 0;
  EXPECT_EQ(run("read(\"bad.89g\")"), "Not long enough" + bad);
  EXPECT_EQ(eval_context_syntax_mode(&ctx_), 0);
}

// Reading evaluates nothing: functions with side effects (a user function,
// RandSeed), called in the places where the decoder builds sums, products
// and negations next to an approximate number, are not run.
TEST_F(TiFiles, ReadingRunsNoFunction) {
  run("purge(touched); spy(t):={touched:=t; return t;}");
  // RandSeed and rand of the process-wide generator (no context), which
  // a numeric evaluation inside arithmetic would reach.
  const auto global = [](const std::string& text) {
    return gen_print(gen_eval(gen_from_text(text, nullptr), 1, nullptr), nullptr);
  };
  global("RandSeed(5)");
  const std::string first_draw = global("rand()");
  global("RandSeed(5)");
  const bytes approx = w::real(0x4000, "15000000000000");
  const bytes call = w::call(id("spy"), {n(1)});
  const bytes reseed = w::instruction_unary(60, n(7));
  const std::vector<bytes> contents = {
      w::complex(approx, call),
      w::complex(call, approx),
      w::subtract(approx, call),
      w::in_order(0xEB, approx, call),
      w::for_loop(id("k"), approx, n(3), &call, {x}),
      w::user_function({call, approx}, {x}),
      w::read_order({w::instruction(134), w::call(id("ff"), {call, approx}), approx}),
      w::index(approx, {call, approx}),
      w::list({w::add(approx, call), w::times(approx, call)}),
      w::complex(approx, reseed),
      w::complex(reseed, approx),
      w::subtract(approx, reseed),
      w::for_loop(id("k"), approx, n(3), &reseed, {x}),
      w::user_function({reseed, approx}, {x}),
      w::plain_text_program("(1.5+RandSeed(7),-1.5*RandSeed(7))\rFunc\rReturn 1.5-RandSeed(7)\rEndFunc"),
      w::plain_text_program("(a)\rFunc\r-(1.5+RandSeed(7))\r{1.5,RandSeed(7)}*2.5\rReturn 1\rEndFunc"),
  };
  for (const bytes& content : contents) {
    try {
      (void)gen_print(ti_archive_decode(w::fixed_file("v", content), &ctx_), &ctx_);
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_EQ(run("touched"), "touched");
  EXPECT_EQ(global("rand()"), first_draw);
  // The sums and products stay as they were written.
  EXPECT_EQ(decode(w::fixed_file("v", w::complex(approx, call))), "v:=1.5+(i)*spy(1)");
  EXPECT_EQ(decode(w::fixed_file("v", w::subtract(approx, call))), "v:=1.5-spy(1)");
  EXPECT_EQ(decode(w::fixed_file("v", w::complex(n(2), w::negative_integer(3)))), "v:=2-3*i");
  EXPECT_EQ(run("spy(5)"), "5");
  EXPECT_EQ(run("touched"), "5");
  run("purge(touched,spy)");
}

// Damaged files (seeded random changes, cuts and insertions in files of
// every kind) read as values or raise engine errors: nothing is read
// outside the file, nothing switches a mode.
TEST_F(TiFiles, DamagedFilesGiveValuesOrErrors) {
  const std::vector<bytes> locals = {id("s")};
  const std::vector<bytes> handler = {w::store(n(2), x)};
  const bytes program = w::user_function(
      {x}, {w::func_block({w::store(n(0), id("s")), w::for_loop(id("k"), n(1), x, nullptr, {w::cycle()}),
                           w::while_loop(w::less(x, n(3)), {w::exit_loop()}), w::try_block({x}, &handler),
                           w::if_block(w::greater(x, n(1)), {w::return_value(x)}, &handler),
                           w::index(x, {n(1), n(2)}), w::call(id("f"), {x}), w::return_value(id("s"))},
                          &locals)});
  const std::vector<bytes> files = {
      w::fixed_file("v", program),
      w::single_file("v", w::list({w::real(0x4000, "12345678901234"), w::fraction(3, 4), w::string("s")})),
      w::group_file("work", {{"a", n(1)}, {"b", w::text_variable("t")}, {"c", w::plain_text_program("(a)\rFunc\rReturn a\rEndFunc")}}),
  };
  std::mt19937 random(65);
  const bool saved_rpn = rpn_mode;
  for (int trial = 0; trial < 3000; ++trial) {
    bytes f = files[trial % files.size()];
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      // Mostly in the variables' data, past the header.
      const std::size_t at = f.size() > 90 && random() % 4 != 0 ? 86 + random() % (f.size() - 86) : random() % f.size();
      switch (random() % 4) {
        case 0: f[at] = static_cast<char>(random()); break;
        case 1: f.resize(std::max<std::size_t>(at, 60)); break;
        case 2: f.insert(at, 1, static_cast<char>(random())); break;
        default: f.erase(at, 1); break;
      }
    }
    try {
      (void)gen_print(ti_archive_decode(f, &ctx_), &ctx_);
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(eval_context_syntax_mode(&ctx_), 0) << trial;
    ASSERT_EQ(rpn_mode, saved_rpn) << trial;
  }
}

// The results of the one-shot program's output file, in order.
std::vector<std::string> output_results(const std::string& out) {
  const std::string input_end = "\x20\x0A\x0D", result_end = "\xA4\x20\x0A\x0D";
  std::vector<std::string> results;
  for (std::size_t at = out.find(input_end); at != std::string::npos; at = out.find(input_end, at)) {
    const std::size_t stop = out.find(result_end, at);
    if (stop == std::string::npos) break;
    results.push_back(out.substr(at + input_end.size(), stop - at - input_end.size()));
    at = stop + result_end.size();
  }
  return results;
}

// The writer's files through the one-shot program: a group in a folder of
// its own, a plain-text function, a tokenised function; read defines them
// and leaves the calculator syntax on.
TEST(TiFilesCli, WriterFilesThroughTheProgram) {
  e2e::temp_folder work;
  const std::vector<std::pair<std::string, bytes>> members = {
      {"ra", n(6)}, {"rb", w::list({n(1), w::fraction(1, 3)})}, {"rf", w::plain_text_program("(t)\rFunc\rReturn t*ra\rEndFunc")}};
  e2e::write_file(work.slash() + "g.89g", w::group_file("work", members));
  e2e::write_file(work.slash() + "p.89f", w::fixed_file("pf", w::plain_text_program("(a,b)\rFunc\rReturn a-b\rEndFunc")));
  const std::vector<bytes> none;
  e2e::write_file(work.slash() + "t.89f",
                  w::single_file("tf", w::user_function({x, y}, {w::func_block({w::return_value(w::times(x, y))})})));
  e2e::write_file(work.slash() + "Cas.txt",
                  "unarchive_ti(\"g.89g\"); ra; read(\"g.89g\"); ra+rf(7); rb; pelq_mode(); read(\"p.89f\"); pf(5,2); "
                  "read(\"t.89f\"); tf(6,7)");
  ASSERT_EQ(e2e::run_program({zarn::test_paths::pelqcli_program(), work.slash(), "x"}, {}, work.slash() + "console.txt",
                             60000, work.slash()),
            0);
  const std::vector<std::string> results = output_results(e2e::read_file(work.slash() + "Out.txt"));
  // read gives what switching to the calculator syntax gives: its warning.
  const std::string switched = "\"Warning: some commands like subs might change arguments order\"";
  const std::vector<std::string> expected = {
      "[(NewFold work),(SetFold work),(ra:=6),(rb:=[1,1/3]),(rf:= (t)->{ \n  return(t*ra);  \n})]",
      "ra", switched, "48", "[1,1/3]", "3", switched, "3", switched, "42"};
  EXPECT_EQ(results, expected);
}

}  // namespace ti_files_tests
}  // namespace zarn
