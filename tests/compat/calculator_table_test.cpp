// The calculator's table of names walked whole: each of its names reads
// with its token code, is the command object of the stated kind and quoted
// flag, reaches the stated handler and prints as stated; the seven markers
// of calculator programs are built but are not names; the further names of
// engine commands share that command's handler.
#include "compat/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "algebra/fraction_commands.h"
#include "arith/equal.h"
#include "calculus/trig_rewrite.h"
#include "compat/calculator_algebra.h"
#include "compat/calculator_archive.h"
#include "compat/calculator_input.h"
#include "compat/calculator_lists.h"
#include "compat/calculator_matrix.h"
#include "compat/calculator_screen.h"
#include "compat/exact.h"
#include "compat/extrema_commands.h"
#include "compat/french_printers.h"
#include "compat/list_editing.h"
#include "compat/matrix_editing.h"
#include "compat/numeric_calculus.h"
#include "compat/sequence_product.h"
#include "compat/ti_files.h"
#include "elementary/approx_commands.h"
#include "elementary/binomial_command.h"
#include "elementary/command_table.h"
#include "elementary/integer_commands.h"
#include "elementary/logic_commands.h"
#include "elementary/parts_commands.h"
#include "elementary/rounding_commands.h"
#include "geometry/tangents.h"
#include "input/name_table.h"
#include "input/tokens.h"
#include "linalg/commands.h"
#include "linalg/eigen.h"
#include "linalg/random_vectors.h"
#include "plot/points_on_objects.h"
#include "prog/command_table.h"
#include "prog/control.h"
#include "prog/history_commands.h"
#include "prog/window_stubs.h"
#include "stats/norms.h"
#include "stats/scalar_products.h"
#include "test_util.h"
#include "value_builders.h"
#include "values/construct.h"
#include "values/function.h"

namespace zarn {
namespace {

// Checks one static table of rows against the running engine. Each row pairs a name with the
// handler, quoted flag, token and printed form expected of it, and the tests take their
// expectations from these rows: one counts them, one looks each name up through the lexer or, for
// a marker, through its function reference, and one builds a node and compares its text. The later
// tests leave the table and compare pairs of names by handler address and by evaluated result,
// then evaluate marker nodes directly. The tests depend on no order among themselves; the table is
// built on first use and is constant after that.
enum class printed { call, instruction, french_test, french_loop, infix };

// The handler a name must reach: one of the two kinds of command object.
struct handler_ref {
  // Exactly one of the two pointers is set in each row, and which one it is also states the kind
  // of command object expected. The lookup test tests unary first and treats a null there as the
  // evaluated kind.
  eval_handler evaluated = nullptr;
  unary_handler unary = nullptr;
};
// These two helpers fill the pair so that a row cannot set both pointers. Choosing the wrong one
// for a handler does not compile when the signatures differ, so the kind in a row follows the
// handler's own signature.
handler_ref evaluated(eval_handler h) { return {h, nullptr}; }
handler_ref unary(unary_handler h) { return {nullptr, h}; }

// A row holds expectations only; nothing here registers a command. Handler, flag, token and print
// are independent columns: Exec and Get share cmd_Exec but differ in quoted, and LineTan and
// droite_tangente share cmd_LineTan and the instruction form but differ in token.
struct table_row {
  const char* name;
  handler_ref handler;
  // 0 or 1, kept as an int so that it can be compared with the flag of the function reference and
  // summed into the count of quoted names. It does not follow from the handler: product has 1 and
  // mul has 0 with the same cmd_product.
  int quoted;
  // Zero also chooses the path in the tests: such a row is looked up through marker_ref and is
  // skipped by the print test. A name with a real token must therefore never carry 0 here.
  int token;  // 0: a marker, not entered in the name table
  // The form is not implied by the token: SortA has T_RETURN yet prints as a call, while tangente
  // has T_UNARY_OP yet prints as an instruction.
  printed print;
};

// The calculator's vocabulary in the order of its registration.
const std::vector<table_row>& calculator_table() {
  // Built once on the first call and shared by reference, so the tests walk the same rows. Adding,
  // removing or changing a row also means adjusting the totals in the counting test, which are
  // written out as numbers.
  static const std::vector<table_row> rows = {
    {"ti_not_implemented", unary(cmd_nop), 0, 0, printed::call},
    {"ti_endtag", unary(cmd_nop), 0, 0, printed::call},
    {"seq", evaluated(cmd_seq), 1, T_UNARY_OP, printed::call},
    {"logb", evaluated(cmd_logb), 0, T_UNARY_OP, printed::call},
    {"getType", unary(cmd_getType), 0, T_UNARY_OP, printed::call},
    {"colDim", unary(cmd_ncols), 0, T_UNARY_OP, printed::call},
    {"rowDim", unary(cmd_nrows), 0, T_UNARY_OP, printed::call},
    {"randMat", evaluated(cmd_ranm), 0, T_UNARY_OP, printed::call},
    {"eigVc", evaluated(cmd_egv), 0, T_UNARY_OP, printed::call},
    {"eigVl", evaluated(cmd_egvl), 0, T_UNARY_OP, printed::call},
    {"transpose", unary(cmd_tran), 0, T_UNARY_OP, printed::call},
    {"identity", unary(cmd_idn), 0, T_UNARY_OP, printed::call},
    {"isprime", unary(cmd_isprime), 0, T_UNARY_OP, printed::call},
    {"Input", evaluated(cmd_Input), 1, T_RETURN, printed::instruction},
    {"lis", evaluated(cmd_Input), 1, T_RETURN, printed::instruction},
    {"InputStr", evaluated(cmd_InputStr), 1, T_RETURN, printed::instruction},
    {"lis_phrase", evaluated(cmd_InputStr), 1, T_RETURN, printed::instruction},
    {"Prompt", evaluated(cmd_Prompt), 1, T_RETURN, printed::instruction},
    {"PopUp", evaluated(cmd_choosebox), 1, T_RETURN, printed::instruction},
    {"cSolve", evaluated(cmd_cSolve), 1, T_UNARY_OP, printed::call},
    {"csolve", evaluated(cmd_cSolve), 1, T_UNARY_OP, printed::call},
    {"resoudre_dans_C", evaluated(cmd_cSolve), 1, T_UNARY_OP, printed::call},
    {"cFactor", evaluated(cmd_cFactor), 0, T_UNARY_OP, printed::call},
    {"cfactor", evaluated(cmd_cFactor), 0, T_UNARY_OP, printed::call},
    {"factoriser_sur_C", evaluated(cmd_cFactor), 0, T_UNARY_OP, printed::call},
    {"cpartfrac", evaluated(cmd_cpartfrac), 0, T_UNARY_OP, printed::call},
    {"nSolve", evaluated(cmd_nSolve), 0, T_UNARY_OP, printed::call},
    {"zeros", evaluated(cmd_zeros), 1, T_UNARY_OP, printed::call},
    {"cZeros", evaluated(cmd_cZeros), 1, T_UNARY_OP, printed::call},
    {"getDenom", unary(cmd_getDenom), 0, T_UNARY_OP, printed::call},
    {"denom", unary(cmd_denom), 0, T_UNARY_OP, printed::call},
    {"getNum", unary(cmd_getNum), 0, T_UNARY_OP, printed::call},
    {"numer", unary(cmd_numer), 0, T_UNARY_OP, printed::call},
    {"propFrac", evaluated(cmd_propfrac), 0, T_UNARY_OP, printed::call},
    {"tCollect", evaluated(cmd_tcollect), 0, T_UNARY_OP, printed::call},
    {"tExpand", evaluated(cmd_tExpand), 0, T_UNARY_OP, printed::call},
    {"comDenom", evaluated(cmd_comDenom), 0, T_UNARY_OP, printed::call},
    {"randPoly", unary(cmd_randPoly), 0, T_UNARY_OP, printed::call},
    {"randpoly", unary(cmd_randPoly), 0, T_UNARY_OP, printed::call},
    {"nInt", evaluated(cmd_nInt), 0, T_UNARY_OP, printed::call},
    {"nDeriv", evaluated(cmd_nDeriv), 0, T_UNARY_OP, printed::call},
    {"avgRC", evaluated(cmd_avgRC), 0, T_UNARY_OP, printed::call},
    {"fMin", evaluated(cmd_fMin), 0, T_UNARY_OP, printed::call},
    {"fMax", evaluated(cmd_fMax), 0, T_UNARY_OP, printed::call},
    {"taylor", evaluated(cmd_taylor), 0, T_UNARY_OP, printed::call},
    {"arcLen", evaluated(cmd_arcLen), 0, T_UNARY_OP, printed::call},
    {"dim", unary(cmd_dim), 0, T_UNARY_OP, printed::call},
    {"format", evaluated(cmd_format), 0, T_UNARY_OP, printed::call},
    {"inString", evaluated(cmd_inString), 0, T_UNARY_OP, printed::call},
    {"left", unary(cmd_left), 0, T_UNARY_OP, printed::call},
    {"gauche", unary(cmd_left), 0, T_UNARY_OP, printed::call},
    {"right", unary(cmd_right), 0, T_UNARY_OP, printed::call},
    {"droit", unary(cmd_right), 0, T_UNARY_OP, printed::call},
    {"mid", evaluated(cmd_mid), 0, T_UNARY_OP, printed::call},
    {"ord", unary(cmd_ord), 0, T_UNARY_OP, printed::call},
    {"rotate", unary(cmd_rotate), 0, T_UNARY_OP, printed::call},
    {"shift", unary(cmd_shift), 0, T_UNARY_OP, printed::call},
    {"augment", evaluated(cmd_augment), 0, T_UNARY_OP, printed::call},
    {"semi_augment", evaluated(cmd_semi_augment), 0, T_UNARY_OP, printed::call},
    {"crossP", unary(cmd_cross), 0, T_UNARY_OP, printed::call},
    {"scalarProduct", evaluated(cmd_dotprod), 0, T_UNARY_OP, printed::call},
    {"dotP", evaluated(cmd_dotprod), 0, T_UNARY_OP, printed::call},
    {"cumSum", unary(cmd_cumSum), 0, T_UNARY_OP, printed::call},
    {"exp2list", evaluated(cmd_exp2list), 1, T_UNARY_OP, printed::call},
    {"list2mat", evaluated(cmd_list2mat), 0, T_UNARY_OP, printed::call},
    {"deltalist", unary(cmd_deltalist), 0, T_UNARY_OP, printed::call},
    {"mat2list", unary(cmd_mat2list), 0, T_UNARY_OP, printed::call},
    {"newList", unary(cmd_newList), 0, T_UNARY_OP, printed::call},
    {"polyEval", unary(cmd_polyEval), 0, T_UNARY_OP, printed::call},
    {"product", evaluated(cmd_product), 1, T_UNARY_OP, printed::call},
    {"mul", evaluated(cmd_product), 0, T_UNARY_OP, printed::call},
    {"SortA", evaluated(cmd_SortA), 1, T_RETURN, printed::call},
    {"SortD", evaluated(cmd_SortD), 1, T_RETURN, printed::call},
    {"approx", evaluated(cmd_evalf), 0, T_UNARY_OP, printed::call},
    {"ceiling", evaluated(cmd_ceil), 0, T_UNARY_OP, printed::call},
    {"imag", evaluated(cmd_im), 0, T_UNARY_OP, printed::call},
    {"real", evaluated(cmd_re), 0, T_UNARY_OP, printed::call},
    {"intDiv", unary(cmd_iquo), 0, T_UNARY_OP, printed::call},
    {"remain", evaluated(cmd_irem), 0, T_UNARY_OP, printed::call},
    {"int", evaluated(cmd_int), 0, T_UNARY_OP, printed::call},
    {"isPrime", unary(cmd_isprime), 0, T_UNARY_OP, printed::call},
    {"nCr", evaluated(cmd_comb), 0, T_UNARY_OP, printed::call},
    {"nPr", unary(cmd_perm), 0, T_UNARY_OP, printed::call},
    {"iPart", evaluated(cmd_iPart), 0, T_UNARY_OP, printed::call},
    {"Fill", evaluated(cmd_Fill), 1, T_RETURN, printed::call},
    {"mRow", evaluated(cmd_mRow), 0, T_UNARY_OP, printed::call},
    {"mRowAdd", evaluated(cmd_mRowAdd), 0, T_UNARY_OP, printed::call},
    {"rowAdd", evaluated(cmd_rowAdd), 0, T_UNARY_OP, printed::call},
    {"rowSwap", evaluated(cmd_rowSwap), 0, T_UNARY_OP, printed::call},
    {"LU", evaluated(cmd_LU), 1, T_UNARY_OP, printed::call},
    {"QR", evaluated(cmd_QR), 1, T_UNARY_OP, printed::call},
    {"newMat", unary(cmd_newMat), 0, T_UNARY_OP, printed::call},
    {"ref", evaluated(cmd_ref), 0, T_UNARY_OP, printed::call},
    {"subMat", evaluated(cmd_subMat), 0, T_UNARY_OP, printed::call},
    {"unitV", evaluated(cmd_unitV), 0, T_UNARY_OP, printed::call},
    {"rowNorm", evaluated(cmd_rowNorm), 0, T_UNARY_OP, printed::call},
    {"rownorm", evaluated(cmd_rowNorm), 0, T_UNARY_OP, printed::call},
    {"colNorm", evaluated(cmd_colNorm), 0, T_UNARY_OP, printed::call},
    {"colnorm", evaluated(cmd_colNorm), 0, T_UNARY_OP, printed::call},
    {"Archive", evaluated(cmd_Archive), 1, T_RETURN, printed::instruction},
    {"Unarchiv", evaluated(cmd_Unarchiv), 1, T_RETURN, printed::instruction},
    {"ClrIO", evaluated(cmd_ClrIO), 0, T_EXPRESSION, printed::instruction},
    {"CopyVar", evaluated(cmd_CopyVar), 1, T_RETURN, printed::instruction},
    {"Output", evaluated(cmd_Output), 0, T_RETURN, printed::instruction},
    {"getKey", unary(cmd_getKey), 0, T_UNARY_OP, printed::call},
    {"DelFold", evaluated(cmd_DelFold), 1, T_RETURN, printed::instruction},
    {"DispG", evaluated(cmd_DispG), 0, T_EXPRESSION, printed::instruction},
    {"DispHome", evaluated(cmd_DispHome), 0, T_EXPRESSION, printed::instruction},
    {"entry", evaluated(cmd_quest), 0, T_UNARY_OP, printed::call},
    {"Exec", unary(cmd_Exec), 0, T_RETURN, printed::instruction},
    {"Get", unary(cmd_Exec), 1, T_RETURN, printed::instruction},
    {"GetCalc", unary(cmd_Exec), 1, T_RETURN, printed::instruction},
    {"NewFold", evaluated(cmd_NewFold), 1, T_RETURN, printed::instruction},
    {"GetFold", unary(cmd_GetFold), 0, T_EXPRESSION, printed::instruction},
    {"StoPic", evaluated(cmd_StoPic), 1, T_RETURN, printed::instruction},
    {"RclPic", evaluated(cmd_RclPic), 1, T_RETURN, printed::instruction},
    {"RplcPic", evaluated(cmd_RplcPic), 1, T_RETURN, printed::instruction},
    {"ClrGraph", evaluated(cmd_ClrGraph), 0, T_EXPRESSION, printed::instruction},
    {"ClrDraw", evaluated(cmd_ClrDraw), 0, T_EXPRESSION, printed::instruction},
    {"PtOn", evaluated(cmd_PtOn), 0, T_RETURN, printed::instruction},
    {"PtOff", evaluated(cmd_PtOff), 0, T_RETURN, printed::instruction},
    {"PxlOn", evaluated(cmd_pixon), 0, T_RETURN, printed::instruction},
    {"PxlOff", evaluated(cmd_pixoff), 0, T_RETURN, printed::instruction},
    {"Line", evaluated(cmd_Line), 0, T_RETURN, printed::instruction},
    {"LineHorz", evaluated(cmd_LineHorz), 0, T_RETURN, printed::instruction},
    {"LineVert", evaluated(cmd_LineVert), 0, T_RETURN, printed::instruction},
    {"DrawSlp", evaluated(cmd_DrawSlp), 0, T_RETURN, printed::instruction},
    {"Circle", evaluated(cmd_Circle), 0, T_RETURN, printed::instruction},
    {"PtText", evaluated(cmd_PtText), 0, T_RETURN, printed::instruction},
    {"NewPic", evaluated(cmd_NewPic), 0, T_RETURN, printed::instruction},
    {"ZoomSto", evaluated(cmd_ZoomSto), 0, T_RETURN, printed::instruction},
    {"ZoomRcl", evaluated(cmd_ZoomRcl), 0, T_RETURN, printed::instruction},
    {"deSolve", evaluated(cmd_deSolve), 1, T_RETURN, printed::instruction},
    {"LineTan", evaluated(cmd_LineTan), 0, T_RETURN, printed::instruction},
    {"droite_tangente", evaluated(cmd_LineTan), 0, T_UNARY_OP, printed::instruction},
    {"tangente", evaluated(cmd_tangent), 0, T_UNARY_OP, printed::instruction},
    {"CyclePic", evaluated(cmd_CyclePic), 0, T_RETURN, printed::instruction},
    {"RandSeed", unary(cmd_RandSeed), 0, T_RETURN, printed::instruction},
    {"Store", evaluated(cmd_Store), 1, T_UNARY_OP, printed::call},
    {"exact", evaluated(cmd_exact), 0, T_UNARY_OP, printed::call},
    {"fPart", evaluated(cmd_fPart), 0, T_UNARY_OP, printed::call},
    {"frac", evaluated(cmd_fPart), 0, T_UNARY_OP, printed::call},
    {"simult", evaluated(cmd_simult), 0, T_UNARY_OP, printed::call},
    {"ti_then", unary(cmd_ti_marker), 0, 0, printed::call},
    {"ti_elseif", unary(cmd_ti_marker), 0, 0, printed::call},
    {"ti_else_try", unary(cmd_ti_marker), 0, 0, printed::call},
    {"ti_else", unary(cmd_ti_marker), 0, 0, printed::call},
    {"ti_stop", unary(cmd_ti_stop), 0, 0, printed::call},
    {"unarchive_ti", evaluated(cmd_unarchive_ti), 0, T_UNARY_OP, printed::call},
    {"sialorssinon", evaluated(cmd_ifte), 1, T_IFTE, printed::french_test},
    {"si", evaluated(cmd_ifte), 1, T_IF, printed::french_test},
    {"alors", evaluated(cmd_ifte), 1, T_THEN, printed::call},
    {"sinon", evaluated(cmd_ifte), 1, T_ELSE, printed::call},
    {"fsi", evaluated(cmd_ifte), 1, T_BLOC_END, printed::call},
    {"pour", evaluated(cmd_for), 1, T_FOR, printed::french_loop},
    {"fpour", evaluated(cmd_for), 1, T_BLOC_END, printed::call},
    {"ftantque", evaluated(cmd_for), 1, T_BLOC_END, printed::call},
    {"de", evaluated(cmd_for), 1, T_FROM, printed::call},
    {"faire", evaluated(cmd_for), 1, T_DO, printed::call},
    {"pas", evaluated(cmd_for), 1, T_BY, printed::call},
    {"jusque", evaluated(cmd_for), 1, T_TO, printed::call},
    {"tantque", evaluated(cmd_for), 1, T_MUPMAP_WHILE, printed::call},
    {"et", evaluated(cmd_and), 1, T_AND_OP, printed::infix},
    {"ou", evaluated(cmd_or), 1, T_AND_OP, printed::infix},
    {"non", unary(cmd_not), 0, T_NOT, printed::call},
    {"resultat", unary(cmd_nop), 1, T_RETURN, printed::call},
  };
  return rows;
}

// Markers are reached through their references only.
const function_ref& marker_ref(const std::string& name) {
  // The table keeps addresses, so the caller gets a reference to the marker object itself and not
  // to a copy held here. A new marker needs an entry here as well as a row with token 0.
  static const std::vector<std::pair<std::string, const function_ref*>> markers = {
      {"ti_not_implemented", &fn_ti_not_implemented}, {"ti_endtag", &fn_ti_endtag}, {"ti_then", &fn_ti_then},
      {"ti_elseif", &fn_ti_elseif},  {"ti_else_try", &fn_ti_else_try}, {"ti_else", &fn_ti_else},
      {"ti_stop", &fn_ti_stop}};
  // The comparison is between std::string values, so it goes by the characters and not by the
  // address of a literal.
  for (const auto& m : markers)
    if (m.first == name) return *m.second;
  // Returned for a name that is not a marker. It must be static because the function returns a
  // reference, which would dangle if it named a local; the caller recognises this case with
  // is_null.
  static const function_ref none;
  return none;
}

// The totals guard the table itself. The walking tests check only rows that exist, so a row lost
// by accident would pass them unnoticed; here it changes at least the first number.
TEST(CalculatorTable, HasItsNamesMarkersAndCounts) {
  const auto& rows = calculator_table();
  // A set drops duplicates, so its size equals the number of rows only when no name is listed
  // twice.
  std::set<std::string> names;
  int registered = 0, quoted = 0, unary_kind = 0, instructions = 0;
  for (const table_row& row : rows) {
    names.insert(row.name);
    // Adding a comparison adds 0 or 1, so this counts the rows with a token. The expected 159 is
    // the 166 rows less the 7 markers.
    registered += row.token != 0;
    quoted += row.quoted;
    // Counts the rows of the unary kind. As each row has one kind, the expected 45 leaves 121 rows
    // of the evaluated kind.
    unary_kind += row.handler.unary != nullptr;
    instructions += row.print == printed::instruction;
  }
  EXPECT_EQ(rows.size(), 166u);
  EXPECT_EQ(names.size(), 166u);
  EXPECT_EQ(registered, 159);
  EXPECT_EQ(quoted, 47);
  EXPECT_EQ(unary_kind, 45);
  EXPECT_EQ(instructions, 43);
}

TEST(CalculatorTable, EveryNameReadsWithItsTokenKindFlagAndHandler) {
  for (const table_row& row : calculator_table()) {
    // Adds the name to the message of a failure in this pass of the loop; without it a failed
    // check would give the line but not the row concerned.
    SCOPED_TRACE(row.name);
    // Filled by either branch below, from the lexer, the name table or a marker reference, so that
    // the checks of name, kind and handler after the branches are shared by all rows.
    function_ref f;
    if (row.token) {
      gen value;
      // One lookup yields two results: the token is returned and the object behind the name is
      // written to value. Both are compared with the row.
      const int token = lexer_lookup_name(row.name, value, nullptr);
      // jusque reads as the integer 1 (the default step), its object is in the table.
      if (std::string(row.name) == "jusque") {
        EXPECT_EQ(token, T_TO);
        // Taking func() from the looked-up value would be wrong for this name, since that value is
        // an integer and not a function. The table entry still holds the command object, so the
        // later checks apply to it too.
        f = builtin_name_table().at(row.name).func();
      } else {
        EXPECT_EQ(token, row.token);
        // ASSERT and not EXPECT, because the next line reads value as a function. A failure here
        // leaves the whole test, so the rows after it are not checked in that run.
        ASSERT_EQ(value.type, _FUNCTION);
        f = value.func();
      }
      EXPECT_EQ(f.quoted, row.quoted);
    } else {
      // A marker is not a name: the scanner reads an identifier.
      EXPECT_EQ(builtin_name_table().count(row.name), 0u);
      EXPECT_EQ(parse(row.name).type, _IDNT);
      // The name cannot lead to the object, so the reference is fetched directly. The check that
      // follows stops the test on the null reference returned for an unlisted marker, before its
      // name and object are used.
      f = marker_ref(row.name);
      ASSERT_FALSE(f.is_null());
    }
    EXPECT_EQ(f.name(), row.name);
    // The pointer set in the row decides which class is expected. The cast gives null when the
    // object is of the other class, so the kind is tested before the handler address is compared.
    if (row.handler.unary) {
      const auto* object = dynamic_cast<const unary_function_unary*>(f.object);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->handler, row.handler.unary);
    } else {
      // The evaluated kind, reached when the row has no unary handler. The assertion on the cast
      // result protects the read of object->handler below it.
      const auto* object = dynamic_cast<const unary_function_eval*>(f.object);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->handler, row.handler.evaluated);
    }
  }
}

// A node of an instruction prints as the name and its arguments without
// parentheses (the name and a blank alone without argument); the other
// names print as calls.
TEST(CalculatorTable, EveryNamePrintsAsItsKindSays) {
  // The same two arguments serve for all rows, whatever number a command accepts, because the
  // nodes are printed and not evaluated. Only the infix case below evaluates, and it does so under
  // quote.
  const gen args = seq(vecteur{gen(1), gen(2)});
  for (const table_row& row : calculator_table()) {
    // Markers are absent from the name table, so at() would throw std::out_of_range for them.
    if (!row.token) continue;
    SCOPED_TRACE(row.name);
    // Read from the name table and not through the lexer, so jusque needs no special case here:
    // its entry holds the function although the lexer gives the integer 1.
    const function_ref f = builtin_name_table().at(row.name).func();
    const std::string name = row.name;
    switch (row.print) {
      case printed::instruction:
        EXPECT_EQ(text(gen_symbolic(f, args)), name + " 1,2");
        // An empty sequence still leaves the blank after the name, so ClrIO prints with a trailing
        // space. The comparison is exact and fails if that blank is dropped.
        EXPECT_EQ(text(gen_symbolic(f, seq(vecteur{}))), name + " ");
        break;
      case printed::call:
        // For example, dim with the arguments 1 and 2 must print as dim(1,2), with no blank after
        // the comma.
        EXPECT_EQ(text(gen_symbolic(f, args)), name + "(1,2)");
        break;
      case printed::infix:
        // The French word between its operands, grouped: it reads back.
        EXPECT_EQ(text(gen_symbolic(f, args)), "(1 " + name + " 2)");
        // Parses the infix text and prints it again, so for et the input 1 et 2 must come back as
        // (1 et 2). The quote keeps the operation from being carried out; otherwise its result
        // would be printed in place of the expression.
        EXPECT_EQ(text(gen_eval(parse("quote(1 " + name + " 2)"), 1, nullptr)), "(1 " + name + " 2)");
        break;
      // Both forms are given two plain numbers, which is not the shape of a test or a loop. The
      // expected text depends on the name: pour gives pour([1,2]), while si and sialorssinon both
      // give sialorssinon([1,2]), so si does not print under its own name.
      case printed::french_test:
      case printed::french_loop:
        // A node of the wrong shape prints as the call of the French command.
        EXPECT_EQ(text(gen_symbolic(f, args)), (name == "pour" ? "pour" : "sialorssinon") + std::string("([1,2])"));
        break;
    }
  }
}

// The further names of engine commands reach that command's handler.
TEST(CalculatorTable, EngineNamesShareTheCommandsHandler) {
  // The calculator's name comes first and the engine's second. A name may appear in several pairs,
  // as colDim does with ncols and coldim, which ties all of those names to one handler.
  const std::vector<std::pair<const char*, const char*>> same = {
      {"colDim", "ncols"},     {"colDim", "coldim"},         {"rowDim", "nrows"},      {"rowDim", "rowdim"},
      {"scalarProduct", "dotprod"}, {"dotP", "dotprod"},     {"randMat", "randmatrix"}, {"randMat", "ranm"},
      {"eigVc", "eigenvects"}, {"eigVc", "egv"},             {"eigVl", "eigenvalues"}, {"eigVl", "egvl"},
      {"transpose", "tran"},   {"identity", "idn"},          {"crossP", "crossproduct"}, {"crossP", "cross"},
      {"tCollect", "tcollect"}, {"propFrac", "propfrac"},    {"approx", "evalf"},      {"ceiling", "ceil"},
      {"imag", "im"},          {"real", "re"},               {"intDiv", "iquo"},       {"remain", "irem"},
      {"nCr", "comb"},         {"nPr", "perm"},              {"PxlOn", "pixon"},       {"PxlOff", "pixoff"},
      {"tangente", "tangent"}, {"PopUp", "choosebox"},       {"entry", "quest"},       {"resultat", "nop"},
      {"non", "not"}};
  // Returns the handler in the slot of its kind and null in the other. Comparing two such pairs
  // therefore compares kind and address together. A pair of nulls means that the name gave no
  // function or an object of neither class.
  const auto handler_of = [](const std::string& name) -> std::pair<eval_handler, unary_handler> {
    gen value;
    lexer_lookup_name(name, value, nullptr);
    // Must come before func(), since the lexer may give a value that is not a function, as it does
    // for jusque.
    if (value.type != _FUNCTION) return {nullptr, nullptr};
    const unary_function_abstract* object = value.func().object;
    if (const auto* e = dynamic_cast<const unary_function_eval*>(object)) return {e->handler, nullptr};
    if (const auto* u = dynamic_cast<const unary_function_unary*>(object)) return {nullptr, u->handler};
    return {nullptr, nullptr};
  };
  for (const auto& pair : same) {
    SCOPED_TRACE(std::string(pair.first) + " / " + pair.second);
    const auto alias = handler_of(pair.first);
    // The engine's not is not looked up; the expected pair is written out with cmd_not in the
    // unary slot. The comparison goes through std::string because comparing the two const char
    // pointers would compare addresses.
    const auto original = pair.second == std::string("not") ? std::make_pair(eval_handler(nullptr), unary_handler(cmd_not))
                                                           : handler_of(pair.second);
    // Without this check two failed lookups would each give a pair of nulls, and the equality
    // below would hold for names that reach no handler.
    EXPECT_TRUE(alias.first || alias.second);
    EXPECT_EQ(alias, original);
  }
}

// The names of one handler are one command: the same results.
TEST(CalculatorTable, SharedHandlersGiveTheSameResults) {
  // Both sides are evaluated and their texts compared, so these lines test that the two names
  // agree and do not fix what the result is.
  EXPECT_EQ(eval_text("gauche(x = 3)"), eval_text("left(x = 3)"));
  EXPECT_EQ(eval_text("resultat(a, b)"), eval_text("nop(a, b)"));
  EXPECT_EQ(eval_text("colDim([[1,2,3]])"), eval_text("ncols([[1,2,3]])"));
  EXPECT_EQ(eval_text("approx(1/3)"), eval_text("evalf(1/3)"));
  // product receives its argument as written, mul evaluated: with k
  // assigned, product still runs over the index k.
  EXPECT_EQ(eval_text("k:=5; product(k, k, 1, 3)"), "5,6");
}

// The markers behave as stated when a node of them is evaluated.
TEST(CalculatorTable, MarkersEvaluateAsStated) {
  // The handler is cmd_nop, so the node gives its arguments back: the string Foo and the integer 1
  // come out as a bracketed list, with the string printed in its quotes.
  EXPECT_EQ(text(gen_eval(gen_symbolic(fn_ti_not_implemented, seq(vecteur{gen_from_string("Foo", false), gen(1)})), 1,
                          nullptr)),
            "[\"Foo\",1]");
  // The evaluation is wrapped in a lambda so that error_text runs it and can turn the raised error
  // into text. Called directly, the error would leave the test before any comparison.
  EXPECT_EQ(error_text([] { gen_eval(gen_symbolic(fn_ti_stop, gen(0)), 1, nullptr); }),
            "TI stop Error: Bad Argument Value");
  // Markers are found by value: two marker values of one object are equal.
  EXPECT_TRUE(gen_equal(gen_from_function_ref(fn_ti_then, 1), gen_from_function_ref(fn_ti_then, 1)));
  // The table gives ti_then and ti_else the same handler, cmd_ti_marker, so a comparison by
  // handler would find them equal. This check requires the two objects to stay distinct as values.
  EXPECT_FALSE(gen_equal(gen_from_function_ref(fn_ti_then, 1), gen_from_function_ref(fn_ti_else, 1)));
}

}  // namespace
}  // namespace zarn
