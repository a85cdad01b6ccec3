// Spreadsheets as HTML tables, the column names they share with the cell
// references, and the file forms of spread2mathml and mathml.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "arith/eval.h"
#include "e2e/child_process.h"
#include "export/mathml.h"
#include "export/spreadsheet_html.h"
#include "linalg/spreadsheet.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/read_number.h"

namespace zarn {
namespace {

// A row of cells [formula, value].
gen row_of(const vecteur& formulas, const vecteur& values) {
  // Pairs the two lists by index, so values must be at least as long as formulas. In each cell the
  // formula is at index 0 and the value at index 1, the order that modes 0 and 1 of the table
  // writer read.
  vecteur cells;
  for (std::size_t i = 0; i < formulas.size(); ++i) cells.push_back(list({formulas[i], values[i]}));
  return list(cells);
}

// A sheet of one row of n cells holding their column numbers.
vecteur one_row_sheet(int n) {
  // Formula and value are equal in each cell, so the table shows the same numbers in either mode.
  // With n = 0 the sheet still has one row, an empty one, which is not the same as an empty sheet.
  vecteur formulas, values;
  for (int j = 0; j < n; ++j) {
    formulas.push_back(gen(j));
    values.push_back(gen(j));
  }
  return {row_of(formulas, values)};
}

TEST(SpreadsheetColumns, NamesFollowTheCellNames) {
  // The cases sit where a name gains a letter or its first letter changes. There are 26 one-letter
  // names (0 to 25), 26 * 26 = 676 two-letter names (26 to 701) and 17576 three-letter names (702
  // to 18277), so 18278 is the first with four letters.
  const struct {
    long long column;
    const char* name;
  } cases[] = {{0, "A"},    {1, "B"},    {25, "Z"},   {26, "AA"},  {27, "AB"},
               {51, "AZ"},  {52, "BA"},  {675, "YZ"}, {676, "ZA"}, {701, "ZZ"},
               {702, "AAA"}, {18277, "ZZZ"}, {18278, "AAAA"}};
  for (const auto& c : cases) EXPECT_EQ(column_index_to_letters(c.column), c.name) << c.column;
  // The reader of cell names reads every name back as its column.
  for (int j = 0; j < 20000; ++j) {
    // Starts at a value no column has, so a reader that leaves it unset fails the comparison. The
    // upper bound 20000 lies past 18277, which brings four-letter names into the round trip.
    int column = -1;
    const std::string name = column_index_to_letters(j);
    // The reader returns how many characters it consumed, which must be the whole name. ASSERT
    // ends the test at the first mismatch instead of reporting thousands.
    ASSERT_EQ(column_letters_to_index(name, column), static_cast<int>(name.size())) << j;
    ASSERT_EQ(column, j) << name;
  }
}

TEST(SpreadsheetTable, WidthsAndHeads) {
  // The expected widths fit 200 / (2n + 1) for a column and 100 / (2n + 1) for the corner, rounded
  // down, so the corner counts as half a column. With n = 3 that is 200 / 7 = 28 and 100 / 7 = 14.
  // From 51 columns on, no width is written.
  const struct {
    int columns;
    std::string column_width, corner_width;
  } cases[] = {{1, "width=\"66%\"", "width=\"33%\""},
               {3, "width=\"28%\"", "width=\"14%\""},
               {50, "width=\"1%\"", "width=\"0%\""},
               {51, "", ""}};
  for (const auto& c : cases) {
    const std::string table = spreadsheet_to_html_table(one_row_sheet(c.columns), 0, nullptr);
    EXPECT_NE(table.find("<tr align=\"center\"><td bgcolor=\"lightGray\" " + c.corner_width +
                         "> &nbsp; &nbsp; &nbsp;</td><td bgcolor=\"lightGray\" " + c.column_width + ">A</td>"),
              std::string::npos)
        << c.columns << " " << table.substr(0, 200);
  }
  // 28 columns reach past Z, so the heads must go on with AA and AB, each 200 / 57 = 3 percent
  // wide. The closing row tag in the expected text shows that AB is the last head.
  const std::string wide = spreadsheet_to_html_table(one_row_sheet(28), 0, nullptr);
  EXPECT_NE(wide.find(">Z</td><td bgcolor=\"lightGray\" width=\"3%\">AA</td><td bgcolor=\"lightGray\" width=\"3%\">AB"
                      "</td></tr>"),
            std::string::npos);
  EXPECT_EQ(spreadsheet_to_html_table({}, 1, nullptr), "<p>empty_spread</p>");
}

TEST(SpreadsheetTable, FormulasAndValues) {
  const gen less = gen_symbolic2(fn_less, x(), y());
  const gen both = gen_symbolic2(fn_and, x(), y());
  // The less-than sign and the ampersands need escaping in formula text, and the value 1/2 can be
  // told from plain text because MathML writes it as a fraction.
  const vecteur sheet = {row_of({less, both}, {gen(1), ratio(1, 2)}), row_of({gen(3), x()}, {gen(3), x()})};
  // Mode 0 writes the formulas as escaped text. The whole table is compared, so spacing counts
  // too, such as the two blanks in the row heads. Row heads count from 0, and two columns give the
  // widths 100 / 5 = 20 and 200 / 5 = 40.
  EXPECT_EQ(spreadsheet_to_html_table(sheet, 0, nullptr),
            "<table border=\"1\"><tbody><tr align=\"center\"><td bgcolor=\"lightGray\" width=\"20%\"> &nbsp; &nbsp; "
            "&nbsp;</td><td bgcolor=\"lightGray\" width=\"40%\">A</td><td bgcolor=\"lightGray\" width=\"40%\">B</td>"
            "</tr><tr align=\"center\"><td  bgcolor=\"lightGray\">0</td><td>x&lt;y</td><td>(x &amp;&amp; y)</td></tr>"
            "<tr align=\"center\"><td  bgcolor=\"lightGray\">1</td><td>3</td><td>x</td></tr></tbody></table>");
  // Mode 1 writes the second entry of each cell as a MathML element of its own.
  const std::string values = spreadsheet_to_html_table(sheet, 1, nullptr);
  EXPECT_NE(values.find("<td><math mode=\"display\" xmlns=\"http://www.w3.org/1998/Math/MathML\"><mfrac><mrow><mn>1"
                        "</mn></mrow><mrow><mn>2</mn></mrow></mfrac></math></td>"),
            std::string::npos)
      << values;
  // A sheet inside a formula is its table of values.
  EXPECT_EQ(gen2mathml(list(sheet, VECT_SPREADSHEET), nullptr), values);
}

TEST(SpreadsheetTable, ReferencesPrintRelativeToTheirCell) {
  eval_context ctx;
  // Evaluation turns the typed cells into [formula, value] pairs with relative references. These
  // need the position of the cell being printed to get their names back, so the table is written
  // with the same context.
  const gen sheet = gen_eval(gen_from_text("spreadsheet[[1,A0+1],[B0*2,0]]", &ctx), 1, &ctx);
  ASSERT_EQ(sheet.subtype, VECT_SPREADSHEET) << gen_print(sheet, &ctx);
  const std::string table = spreadsheet_to_html_table(sheet.vect(), 0, &ctx);
  EXPECT_NE(table.find("<td>1</td><td>=A0+1</td></tr>"), std::string::npos) << table;
  EXPECT_NE(table.find("<td>=B0*2</td><td>0</td></tr>"), std::string::npos) << table;
  // The writer moves the print position from cell to cell and must leave it at 0, 0, or references
  // printed later with this context would be shifted.
  EXPECT_EQ(eval_context_spreadsheet_print_row(&ctx), 0);
  EXPECT_EQ(eval_context_spreadsheet_print_column(&ctx), 0);
}

TEST(SpreadsheetTable, ShortRowsAreAnIndexError) {
  // The second row has one cell where the first has two. The writer must raise an error instead of
  // reading past the end of the row. Matching with rfind at position 0 checks only the start of
  // the message.
  const vecteur sheet = {row_of({gen(1), gen(2)}, {gen(1), gen(2)}), row_of({gen(3)}, {gen(3)})};
  EXPECT_EQ(error_text([&] { spreadsheet_to_html_table(sheet, 0, nullptr); }).rfind("Index outside range", 0), 0u);
  // The single cell holds a formula but no value, so mode 1 finds nothing at index 1.
  const vecteur short_cell = {list({list({gen(1)})})};
  EXPECT_EQ(error_text([&] { spreadsheet_to_html_table(short_cell, 1, nullptr); }).rfind("Index outside range", 0),
            0u);
}

// The commands' file forms run with the secure flag cleared, in a folder of
// their own.
class ExportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is global to the process, so its value is kept here and put back in TearDown;
    // otherwise the tests that follow would run with writing allowed.
    saved_secure_ = secure_mode_flag;
    secure_mode_flag = false;
  }
  void TearDown() override { secure_mode_flag = saved_secure_; }
  std::string path(const std::string& name) const { return folder_.path() + "/" + name; }
  // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
  e2e::temp_folder folder_;

 private:
  bool saved_secure_ = true;
};

TEST_F(ExportFilesTest, Spread2mathmlReturnsOrWritesTheDocument) {
  const gen sheet = list({row_of({gen_symbolic2(fn_less, x(), y())}, {gen(1)})}, VECT_SPREADSHEET);
  // Wrong arguments are answered with a string value, not an exception: first something that is no
  // argument sequence, then a sheet without its mode.
  EXPECT_EQ(cmd_spread2mathml(gen(5), nullptr).str(), "syntax error");
  EXPECT_EQ(cmd_spread2mathml(seq({sheet}), nullptr).str(), "syntax error");
  const gen values = cmd_spread2mathml(seq({sheet, gen(1)}), nullptr);
  ASSERT_EQ(values.type, _STRING);
  EXPECT_EQ(values.str(), spreadsheet_document(sheet.vect(), 1, nullptr));
  EXPECT_EQ(values.str(), std::string(mathml_document_head) + spreadsheet_to_html_table(sheet.vect(), 1, nullptr) +
                              "\n</body>\n</html>\n");
  // A third argument names the file. The command then returns 1 instead of the text, and the file
  // ends with one newline more than the returned document has.
  const gen written = cmd_spread2mathml(seq({sheet, gen(0), str(path("sheet.html"))}), nullptr);
  EXPECT_TRUE(same(written, gen(1)));
  EXPECT_EQ(e2e::read_file(path("sheet.html")), spreadsheet_document(sheet.vect(), 0, nullptr) + "\n");
  EXPECT_EQ(cmd_spread2mathml(list({list({}), gen(1)}), nullptr).str(),
            std::string(mathml_document_head) + "<p>empty_spread</p>\n</body>\n</html>\n");
}

TEST_F(ExportFilesTest, MathmlWritesTheWholeDocument) {
  // The old content is longer than the new document, so x characters would be left at the end if
  // the file were not truncated on opening.
  e2e::write_file(path("f.html"), std::string(10000, 'x'));
  // The argument after the file name changes nothing: the file holds the document of the first
  // argument alone.
  EXPECT_TRUE(same(cmd_mathml(seq({ints({1, 2}), str(path("f.html")), gen(7)}), nullptr), gen(1)));
  EXPECT_EQ(e2e::read_file(path("f.html")), mathml_document(ints({1, 2}), nullptr) + "\n");
  // A list holding a string is a value to write, not a file form.
  EXPECT_EQ(cmd_mathml(list({gen(1), str("f.html")}), nullptr).type, _STRING);
}

TEST_F(ExportFilesTest, FilesThatCannotBeWrittenAreErrors) {
  // The parent folders do not exist, so the open fails whatever rights the user running the tests
  // has.
  const std::string missing = path("no/such/folder.html");
  const gen sheet = list({row_of({gen(1)}, {gen(1)})}, VECT_SPREADSHEET);
  EXPECT_EQ(error_text([&] { cmd_mathml(seq({x(), str(missing)}), nullptr); }),
            "Unable to open file " + missing + " Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_spread2mathml(seq({sheet, gen(1), str(missing)}), nullptr); }),
            "Unable to open file " + missing + " Error: Bad Argument Value");
  // An empty name still goes to the open call and fails there. The two blanks in the message are
  // the ones around the missing name.
  EXPECT_EQ(error_text([&] { cmd_mathml(seq({x(), str("")}), nullptr); }),
            "Unable to open file  Error: Bad Argument Value");
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(ExportFilesTest, SecureModeRefusesToWrite) {
  // Undoes what SetUp did; TearDown still restores the value from before the test. The paths below
  // could be written to, so the errors come from the flag alone.
  secure_mode_flag = true;
  const gen sheet = list({row_of({gen(1)}, {gen(1)})}, VECT_SPREADSHEET);
  EXPECT_EQ(error_text([&] { cmd_mathml(seq({x(), str(path("a.html"))}), nullptr); }),
            "Running in secure mode Error: Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_spread2mathml(seq({sheet, gen(1), str(path("b.html"))}), nullptr); }),
            "Running in secure mode Error: Bad Argument Value");
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
  // The text forms write nothing and stay available.
  EXPECT_EQ(cmd_mathml(x(), nullptr).type, _STRING);
  EXPECT_EQ(cmd_spread2mathml(seq({sheet, gen(1)}), nullptr).type, _STRING);
}

}  // namespace
}  // namespace zarn
