// The calculator's variable archive in a temporary folder: the file's text,
// values kept across Archive and Unarchiv, names not asked for left alone,
// nothing evaluated on reading, secure mode and unwritable files refused
// with the former archive intact; and the If structure of calculator
// programs built from its Then, ElseIf and Else markers.
#include "calculator/calculator_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calculator/calculator_if.h"
#include "calculator/commands.h"
#include "files/file_test_folder.h"
#include "prog/commands.h"
#include "prog/program_builders.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

using CalculatorArchive = FileTestFolder;

TEST_F(CalculatorArchive, FileHoldsNamesAndValues) {
  EXPECT_EQ(run("a:=1;b:=[1,2]"), "1,[1,2]");
  EXPECT_EQ(run("Archive(a)"), "1");
  EXPECT_EQ(run("Archive([b,3])"), "1");
  EXPECT_EQ(file_bytes("archive"), "[\"a\",1,\n\"b\",[1,2]]\n");
  // A name never archived is given 0.
  EXPECT_EQ(run("Unarchiv(z)"), "0");
  EXPECT_EQ(run("z"), "0");
  EXPECT_EQ(run("a:=5;b:=6;Unarchiv(a)"), "5,6,1");
  // Only the names asked for are assigned.
  EXPECT_EQ(run("[a,b]"), "[1,6]");
  EXPECT_EQ(run("Unarchiv([b,7,q])"), "1");
  EXPECT_EQ(run("[a,b,q]"), "[1,[1,2],0]");
  // Archive keeps the names already stored and replaces the one named.
  EXPECT_EQ(run("a:=x^2+1/2;Archive(a)"), "x^2+1/2,1");
  EXPECT_EQ(file_bytes("archive"), "[\"a\",x^2+1/2,\n\"b\",[1,2]]\n");
  EXPECT_EQ(run("purge(a);Unarchiv(a);a"), "x^2+1/2,x^2+1/2,x^2+1/2");
  EXPECT_EQ(run("Archive(3)"), "Archive Bad Argument Value");
  EXPECT_EQ(run("Unarchiv(\"a\")"), "Unarchiv Bad Argument Value");
}

TEST_F(CalculatorArchive, ValuesComeBackEqual) {
  const char* const values[] = {"3/7", "\"say \"\"hi\"\"\"", "[[1,2],[3,4]]", "sin(x)+y^3", "2.5", "[]", "-4"};
  for (const char* value : values) {
    EXPECT_EQ(run(std::string("v:=") + value + ";Archive(v);purge(v);Unarchiv(v);v==(" + value + ")"),
              run(std::string(value) + ",1," + value + "," + value + ",1"))
        << value;
  }
}

TEST_F(CalculatorArchive, TableWriterAndReader) {
  std::map<std::string, gen> table;
  archive_table_write("archive", table);
  EXPECT_EQ(file_bytes("archive"), "[ ]\n");
  table["b\"c"] = gen(2);
  table["a"] = gen_from_string("t");
  archive_table_write("archive", table);
  EXPECT_EQ(file_bytes("archive"), "[\"a\",\"t\",\n\"b\"\"c\",2]\n");
  std::map<std::string, gen> back{{"stale", gen(1)}};
  archive_file_read_table(back, "archive", &ctx_);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(text(back["b\"c"]), "2");
  EXPECT_EQ(text(back["a"]), "\"t\"");
  // A name is followed by its value; a value that is no name is skipped,
  // and a name at the end has no value.
  put_file("archive", "[1,\"x\",[2],\"y\",3,4,\"z\"]");
  archive_file_read_table(back, "archive", &ctx_);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(text(back["x"]), "[2]");
  EXPECT_EQ(text(back["y"]), "3");
  // A missing file or one that does not read holds nothing.
  archive_file_read_table(back, "missing", &ctx_);
  EXPECT_TRUE(back.empty());
  put_file("archive", "[\"x\",(((");
  EXPECT_EQ(run("Unarchiv(x)"), "0");
}

// Reading the archive parses its text and evaluates none of it.
TEST_F(CalculatorArchive, ReadingEvaluatesNothing) {
  put_file("archive", "[\"a\",sto(5,y),\"b\",2]");
  run("Unarchiv(b)");
  EXPECT_EQ(run("[b,y]"), "[2,y]");
  run("Unarchiv(a)");
  EXPECT_EQ(run("y"), "y");
}

TEST_F(CalculatorArchive, SecureModeRefusesBoth) {
  put_file("archive", "[\"a\",1]");
  secure_mode = true;
  EXPECT_EQ(run("a:=2;Archive(a)"), "Running in secure mode Error: Bad Argument Value");
  EXPECT_EQ(run("Unarchiv(a)"), "Running in secure mode Error: Bad Argument Value");
  secure_mode = false;
  EXPECT_EQ(file_bytes("archive"), "[\"a\",1]");
  EXPECT_EQ(run("a"), "2");
}

// A file that cannot be replaced is an error, and leaves no partial file.
TEST_F(CalculatorArchive, UnwritableArchiveIsAnError) {
  std::filesystem::create_directory("archive");
  EXPECT_EQ(run("a:=1;Archive(a)"), "Unable to open file archive Error: Bad Argument Value");
  EXPECT_TRUE(std::filesystem::is_directory("archive"));
  std::filesystem::remove("archive");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 0);
}

gen marker(const function_ref& f) { return gen_from_function_ref(f, 1); }
gen block(std::initializer_list<gen> items) { return bloc_make(gen_from_vecteur(vecteur(items))); }
gen name(const char* s) { return gen_from_identifier(identifier_from_string(s)); }

TEST(CalculatorIf, StructureOfTheMarkers) {
  const gen then = marker(fn_ti_then), elseif = marker(fn_ti_elseif), otherwise = marker(fn_ti_else);
  const gen a = name("a"), b = name("b"), c = name("c"), c2 = name("c2"), d = name("d");
  struct if_case {
    vecteur items;
    gen expected;
  };
  const if_case cases[] = {
      {{c, then, a, b}, ifte_make(block({c}), block({a, b}), symbol_undef)},
      {{c, then, a, otherwise, b}, ifte_make(block({c}), block({a}), block({b}))},
      {{c, then, a, elseif, c2, then, b, otherwise, d},
       ifte_make(block({c}), block({a}), ifte_make(block({c2}), block({b}), block({d})))},
      {{c, then, a, elseif, c2, then, b}, ifte_make(block({c}), block({a}), ifte_make(block({c2}), block({b}), symbol_undef))},
      // Without Then the test is the bare first item.
      {{c, a}, ifte_make(c, block({a}), symbol_undef)},
      {{c}, ifte_make(c, block({}), symbol_undef)},
  };
  for (const if_case& k : cases)
    EXPECT_EQ(text(ti_if_structure(k.items, nullptr)), text(k.expected)) << text(k.items);
  EXPECT_EQ(error_text([&] { ti_if_structure(vecteur(), nullptr); }), "Empty If block Error: Bad Argument Value");
  // An ElseIf with nothing after it has no test either.
  EXPECT_EQ(error_text([&] { ti_if_structure(vecteur{c, then, a, elseif}, nullptr); }),
            "Empty If block Error: Bad Argument Value");
}

// A long ElseIf chain: one branch per ElseIf, nested in order.
TEST(CalculatorIf, LongElseIfChain) {
  const gen then = marker(fn_ti_then), elseif = marker(fn_ti_elseif);
  const int branches = 3000;
  vecteur items;
  for (int i = 0; i < branches; ++i) {
    if (i > 0) items.push_back(elseif);
    items.push_back(gen(i));
    items.push_back(then);
    items.push_back(gen(-i));
  }
  gen node = ti_if_structure(items, nullptr);
  for (int i = 0; i < branches; ++i) {
    ASSERT_TRUE(gen_is_symbolic_of(node, fn_ifte)) << i;
    const vecteur& parts = node.symb().argument.vect();
    EXPECT_EQ(text(parts[0]), text(block({gen(i)})));
    EXPECT_EQ(text(parts[1]), text(block({gen(-i)})));
    const gen next = parts[2];
    node = next;
  }
  EXPECT_EQ(text(node), "undef");
}

}  // namespace
}  // namespace zarn
