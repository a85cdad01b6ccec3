// Spreadsheet evaluation: name translation, references, cycles, chains of
// references deeper than the limit, and what is not a cell name.
#include <gtest/gtest.h>

#include <string>

#include "linalg/spreadsheet.h"
#include "session/context.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// The values of the evaluated sheet.
std::string sheet_values(vecteur sheet) {
  spreadsheet_recompute(sheet, nullptr);
  vecteur values;
  for (const gen& row : sheet) {
    vecteur r;
    for (const gen& cell : row.vect()) r.push_back(cell.vect()[1]);
    values.push_back(list(r));
  }
  return text(values);
}

vecteur sheet_of(std::initializer_list<std::initializer_list<const char*>> rows) {
  vecteur sheet;
  for (const auto& row : rows) {
    vecteur r;
    for (const char* cell : row) r.push_back(parse(cell));
    sheet.push_back(list(r));
  }
  return sheet;
}

TEST(Spreadsheet, ReferencesCyclesAndNames) {
  EXPECT_EQ(sheet_values(sheet_of({{"1", "2.5"}})), "[[1,2.5]]");
  EXPECT_EQ(sheet_values(sheet_of({{"B0+1", "5"}, {"A0*B1", "2"}})), "[[6,5],[12,2]]");
  EXPECT_EQ(sheet_values(sheet_of({{"B0", "A0"}})), "[[\"Recursive eval\",\"Recursive eval\"]]");
  // r to z are not column letters; a name needs digits after its letters.
  EXPECT_EQ(sheet_values(sheet_of({{"x1+t0", "AB"}})), "[[x1+t0,AB]]");
  // Absolute names: $A0 fixes the column, A$0 the row, $A$0 both.
  EXPECT_EQ(sheet_values(sheet_of({{"5", "$A0+1", "A$0*2", "$A$0-1"}})), "[[5,6,10,4]]");
  // A name of more column letters than a sheet has columns is no cell
  // (the column count overflowed).
  EXPECT_EQ(sheet_values(sheet_of({{"ABCDEFGHIJKL1+1", "2"}})), "[[ABCDEFGHIJKL1+1,2]]");
  // Short rows read as empty cells.
  vecteur ragged = sheet_of({{"1", "2"}});
  ragged.push_back(list(vecteur{gen(3)}));
  EXPECT_EQ(sheet_values(ragged), "[[1,2],[3,0]]");
}

TEST(Spreadsheet, OneBasedNamesInOtherSyntaxModes) {
  const int saved = eval_context_syntax_mode(nullptr);
  eval_context_syntax_mode(nullptr) = 1;
  vecteur sheet = sheet_of({{"B1+1", "5"}});
  spreadsheet_recompute(sheet, nullptr);
  eval_context_syntax_mode(nullptr) = saved;
  const gen& formula = sheet[0].vect()[0].vect()[0];
  EXPECT_EQ(formula.subtype, SYMB_SPREADSHEET_FORMULA);
  EXPECT_EQ(text(sheet[0].vect()[0].vect()[1]), "6");
}

TEST(Spreadsheet, LongReferenceChainsAnswerInTheCellNotWithACrash) {
  // Row k refers to row k + 1: evaluating row 0 first walks the whole chain.
  vecteur sheet;
  const int rows = 1500;
  for (int k = 0; k < rows; ++k)
    sheet.push_back(list(vecteur{k + 1 < rows ? parse("A" + std::to_string(k + 1) + "+1") : gen(0)}));
  spreadsheet_recompute(sheet, nullptr);
  EXPECT_EQ(text(sheet[0].vect()[0].vect()[1]), "\"Too many recursions\"");
  // The cells deep in the chain are computed from their own place.
  EXPECT_EQ(text(sheet[static_cast<std::size_t>(rows - 2)].vect()[0].vect()[1]), "1");
  // A second evaluation gives the same values.
  const std::string first = text(sheet);
  spreadsheet_recompute(sheet, nullptr);
  EXPECT_EQ(text(sheet), first);
}

}  // namespace
}  // namespace zarn
