// The calculator command file: the registration table of the calculator's
// vocabulary (its drawing, picture, folder and input instructions, its
// names of algebra, list and matrix commands, the French program words)
// and the marker objects of calculator programs. The order of the
// registrations is fixed: it is the order of the names in the scanner's
// table of built-in names, and the reverse order of their destruction.
// Beside it, the infix integer division div of the library-named set.
#include "calculator/commands.h"
#include "platform/startup_code.h"

#include "numbers/fraction_commands.h"
#include "calculator/calculator_algebra.h"
#include "calculator/calculator_archive.h"
#include "calculator/calculator_input.h"
#include "calculator/calculator_lists.h"
#include "calculator/calculator_matrix.h"
#include "calculator/calculator_screen.h"
#include "numbers/exact.h"
#include "calculator/extrema_commands.h"
#include "prog/french_printers.h"
#include "lists/list_editing.h"
#include "linalg/matrix_editing.h"
#include "calculator/numeric_calculus.h"
#include "calculus/sequence_product.h"
#include "calculator/ti_files.h"
#include "calculus/trig_rewrite.h"
#include "elementary/approx_commands.h"
#include "elementary/binomial_command.h"
#include "elementary/commands.h"
#include "elementary/integer_commands.h"
#include "elementary/logic_commands.h"
#include "elementary/operator_printers.h"
#include "elementary/parts_commands.h"
#include "elementary/rounding_commands.h"
#include "geometry/tangents.h"
#include "input/tokens.h"
#include "linalg/commands.h"
#include "linalg/eigen.h"
#include "linalg/random_vectors.h"
#include "geometry/points_on_objects.h"
#include "prog/commands.h"
#include "prog/control.h"
#include "prog/history_commands.h"
#include "prog/printers.h"
#include "prog/window_stubs.h"
#include "linalg/norms.h"
#include "linalg/scalar_products.h"
#include "values/errors.h"
#include "values/function.h"

namespace zarn {

// These references are empty until register_compat_commands assigns them. Code that builds nodes
// from them, as the screen commands do with fn_DispHome or fn_ClrIO, therefore has to run after
// the registration.
function_ref fn_sialorssinon, fn_si, fn_alors, fn_sinon, fn_fsi, fn_pour, fn_fpour, fn_ftantque, fn_de, fn_faire,
    fn_pas, fn_jusque, fn_tantque, fn_et, fn_ou, fn_non, fn_div, fn_remain, fn_intDiv, fn_exact, fn_propFrac;

// The groups from here on follow the kind of command: strings and lists, matrices, sequences and
// products, then the rest. The grouping has no effect on the scanner's table, whose order comes
// from the calls in register_compat_commands.
function_ref fn_shift, fn_rotate, fn_left, fn_gauche, fn_right, fn_droit, fn_mid, fn_inString, fn_exp2list,
    fn_newList, fn_SortA, fn_SortD;
function_ref fn_newMat, fn_dim, fn_Fill, fn_subMat, fn_rowSwap, fn_rowAdd, fn_mRowAdd, fn_mRow;
function_ref fn_seq, fn_product, fn_mul;
// Spellings that share a handler, such as fn_rowNorm and fn_rownorm, still have a reference each,
// because each spelling is registered with an object of its own that carries its name.
function_ref fn_ti_not_implemented, fn_ti_endtag, fn_logb, fn_getType, fn_colDim, fn_rowDim, fn_randMat,
    fn_eigVc, fn_eigVl, fn_transpose, fn_identity, fn_isprime, fn_Input, fn_lis, fn_InputStr, fn_lis_phrase,
    fn_Prompt, fn_PopUp, fn_cSolve, fn_csolve, fn_resoudre_dans_C, fn_cFactor, fn_cfactor, fn_factoriser_sur_C,
    fn_cpartfrac, fn_getDenom, fn_denom, fn_getNum, fn_numer, fn_tCollect, fn_tExpand, fn_randPoly, fn_randpoly,
    fn_nInt, fn_avgRC, fn_arcLen, fn_format, fn_ord, fn_augment, fn_semi_augment, fn_crossP, fn_scalarProduct,
    fn_dotP, fn_cumSum, fn_list2mat, fn_deltalist, fn_mat2list, fn_polyEval, fn_approx, fn_ceiling, fn_imag,
    fn_real, fn_int, fn_isPrime, fn_nCr, fn_nPr, fn_iPart, fn_LU, fn_QR, fn_ref, fn_unitV, fn_rowNorm, fn_rownorm,
    fn_colNorm, fn_colnorm, fn_Archive, fn_Unarchiv, fn_ClrIO, fn_CopyVar, fn_Output, fn_getKey, fn_DelFold,
    fn_DispG, fn_DispHome, fn_entry, fn_Exec, fn_Get, fn_GetCalc, fn_NewFold, fn_GetFold, fn_StoPic, fn_RclPic,
    fn_RplcPic, fn_ClrGraph, fn_ClrDraw, fn_PtOn, fn_PtOff, fn_PxlOn, fn_PxlOff, fn_Line, fn_LineHorz,
    fn_LineVert, fn_DrawSlp, fn_Circle, fn_PtText, fn_NewPic, fn_ZoomSto, fn_ZoomRcl, fn_deSolve, fn_tangente,
    fn_CyclePic, fn_RandSeed, fn_Store, fn_fPart, fn_frac, fn_simult, fn_ti_then, fn_ti_elseif, fn_ti_else_try,
    fn_ti_else, fn_ti_stop, fn_unarchive_ti, fn_resultat;

namespace {

// The token code of an ordinary function name.
constexpr int kFunctionName = 1;

}  // namespace

// The handler of ti_then, ti_elseif, ti_else_try and ti_else. These objects mark positions in a
// calculator program and have no value, so evaluating one as a function raises bad argument value
// whatever its argument is.
gen cmd_ti_marker(const gen&) { raise_bad_argument_value(nullptr); }

// The calculator's Stop instruction: ends the evaluation, without a command
// prefix in the message.
gen cmd_ti_stop(const gen&) { raise_bad_argument_value_msg("TI stop"); }

// Each entry below follows one pattern: a static object ties a handler to a printed name and
// perhaps a printer, then function_ref_register takes its address, an evaluation flag and a
// scanner token. With flag 0 the handler gets evaluated arguments, with 1 it gets them as written.
// The objects are static because their addresses are handed over and must stay valid after this
// function returns. A new name inserted in the middle shifts the names after it in the scanner's
// table.
ZARN_STARTUP_CODE void register_compat_commands() {
  // div, the infix integer division of the library-named set, read with the
  // token of mod.
  static const unary_function_unary div_object(cmd_iquo, "div", print_infix_operator, texprint_infix_operator, 0);
  // Sharing the token of mod gives div the same place in the grammar as mod, so that a div b is
  // read between its operands. The infix printer writes it back in that form. Compare intDiv
  // further down, which has the same handler but is read and printed as an ordinary function.
  fn_div = function_ref_register(&div_object, 0, T_MOD);

  // The calculator's vocabulary, in the order of its table. Calculator
  // instructions (T_RETURN, T_EXPRESSION without argument) are written
  // without parentheses; most of them print that way too.
  static const unary_function_unary ti_not_implemented_object(cmd_nop, "ti_not_implemented");
  // function_ref_from_static takes neither an evaluation flag nor a token, unlike the
  // registrations around it. It serves here for objects that stand for parts of a program: the two
  // placeholders, the ti_ branch markers and ti_stop.
  fn_ti_not_implemented = function_ref_from_static(&ti_not_implemented_object);
  static const unary_function_unary ti_endtag_object(cmd_nop, "ti_endtag");
  fn_ti_endtag = function_ref_from_static(&ti_endtag_object);
  // Flag 1 hands seq its arguments as written. If the running variable already held a value, say k
  // = 3, evaluation would replace the name k by 3 before the handler could see which variable is
  // meant.
  static const unary_function_eval seq_object(cmd_seq, "seq");
  fn_seq = function_ref_register(&seq_object, 1, kFunctionName);
  static const unary_function_eval logb_object(cmd_logb, "logb");
  fn_logb = function_ref_register(&logb_object, 0, kFunctionName);
  // The object's class has to match the handler's signature: unary_function_unary for handlers
  // that take just the argument, such as cmd_getType(args), and unary_function_eval for those that
  // also take the context, such as cmd_list2mat(args, ctx). Changing a handler's parameters means
  // changing the class here too.
  static const unary_function_unary getType_object(cmd_getType, "getType");
  fn_getType = function_ref_register(&getType_object, 0, kFunctionName);
  // colDim, rowDim and the names down to identity are the calculator's words for commands the
  // engine has under other names: cmd_ncols, cmd_nrows, cmd_ranm, cmd_egv, cmd_egvl, cmd_tran and
  // cmd_idn. A change to one of those handlers therefore shows under both names.
  static const unary_function_unary colDim_object(cmd_ncols, "colDim");
  fn_colDim = function_ref_register(&colDim_object, 0, kFunctionName);
  static const unary_function_unary rowDim_object(cmd_nrows, "rowDim");
  fn_rowDim = function_ref_register(&rowDim_object, 0, kFunctionName);
  static const unary_function_eval randMat_object(cmd_ranm, "randMat");
  fn_randMat = function_ref_register(&randMat_object, 0, kFunctionName);
  static const unary_function_eval eigVc_object(cmd_egv, "eigVc");
  fn_eigVc = function_ref_register(&eigVc_object, 0, kFunctionName);
  static const unary_function_eval eigVl_object(cmd_egvl, "eigVl");
  fn_eigVl = function_ref_register(&eigVl_object, 0, kFunctionName);
  static const unary_function_unary transpose_object(cmd_tran, "transpose");
  fn_transpose = function_ref_register(&transpose_object, 0, kFunctionName);
  static const unary_function_unary identity_object(cmd_idn, "identity");
  fn_identity = function_ref_register(&identity_object, 0, kFunctionName);
  // Registered a second time as isPrime further down, with the same handler. The two spellings are
  // separate entries, since the name stored in the object is part of the entry.
  static const unary_function_unary isprime_object(cmd_isprime, "isprime");
  fn_isprime = function_ref_register(&isprime_object, 0, kFunctionName);
  // Input and lis are one command under two names. The flag is 1 because the answer is stored into
  // the variable named in the call: a variable already holding 5 would otherwise arrive as the
  // number 5, with no name left to store into.
  static const unary_function_eval Input_object(cmd_Input, "Input", prefix_instruction_printer, nullptr, 0);
  fn_Input = function_ref_register(&Input_object, 1, T_RETURN);
  static const unary_function_eval lis_object(cmd_Input, "lis", prefix_instruction_printer, nullptr, 0);
  fn_lis = function_ref_register(&lis_object, 1, T_RETURN);
  // InputStr and lis_phrase share a handler and stay unevaluated for the same reason as Input.
  // InputStr(v) also derives its question from the printed name of v, which evaluation would
  // replace by the value.
  static const unary_function_eval InputStr_object(cmd_InputStr, "InputStr", prefix_instruction_printer, nullptr, 0);
  fn_InputStr = function_ref_register(&InputStr_object, 1, T_RETURN);
  static const unary_function_eval lis_phrase_object(cmd_InputStr, "lis_phrase", prefix_instruction_printer, nullptr, 0);
  fn_lis_phrase = function_ref_register(&lis_phrase_object, 1, T_RETURN);
  // Kept unevaluated so that the request shows the variables' names and not what they hold.
  static const unary_function_eval Prompt_object(cmd_Prompt, "Prompt", prefix_instruction_printer, nullptr, 0);
  fn_Prompt = function_ref_register(&Prompt_object, 1, T_RETURN);
  // PopUp is the calculator's name for the engine's cmd_choosebox. It is read as an instruction
  // and gets its arguments as written, like the input instructions before it.
  static const unary_function_eval PopUp_object(cmd_choosebox, "PopUp", prefix_instruction_printer, nullptr, 0);
  fn_PopUp = function_ref_register(&PopUp_object, 1, T_RETURN);
  // Three spellings of the complex solver, each with its own object so that it has its own name.
  // The flag is 1 for the three of them; changing it on one would make the spellings treat an
  // unknown that holds a value differently.
  static const unary_function_eval cSolve_object(cmd_cSolve, "cSolve");
  fn_cSolve = function_ref_register(&cSolve_object, 1, kFunctionName);
  static const unary_function_eval csolve_object(cmd_cSolve, "csolve");
  fn_csolve = function_ref_register(&csolve_object, 1, kFunctionName);
  static const unary_function_eval resoudre_dans_C_object(cmd_cSolve, "resoudre_dans_C");
  fn_resoudre_dans_C = function_ref_register(&resoudre_dans_C_object, 1, kFunctionName);
  // Unlike the cSolve group, the three names of the complex factorisation take evaluated
  // arguments: a variable holding a polynomial is replaced by that polynomial before cmd_cFactor
  // runs.
  static const unary_function_eval cFactor_object(cmd_cFactor, "cFactor");
  fn_cFactor = function_ref_register(&cFactor_object, 0, kFunctionName);
  static const unary_function_eval cfactor_object(cmd_cFactor, "cfactor");
  fn_cfactor = function_ref_register(&cfactor_object, 0, kFunctionName);
  static const unary_function_eval factoriser_sur_C_object(cmd_cFactor, "factoriser_sur_C");
  fn_factoriser_sur_C = function_ref_register(&factoriser_sur_C_object, 0, kFunctionName);
  static const unary_function_eval cpartfrac_object(cmd_cpartfrac, "cpartfrac");
  fn_cpartfrac = function_ref_register(&cpartfrac_object, 0, kFunctionName);
  // nSolve receives evaluated arguments, while zeros and cZeros just below receive theirs as
  // written. The flags differ on purpose between neighbours here, so copy an entry with care.
  static const unary_function_eval nSolve_object(cmd_nSolve, "nSolve");
  fn_nSolve = function_ref_register(&nSolve_object, 0, kFunctionName);
  static const unary_function_eval zeros_object(cmd_zeros, "zeros");
  fn_zeros = function_ref_register(&zeros_object, 1, kFunctionName);
  static const unary_function_eval cZeros_object(cmd_cZeros, "cZeros");
  fn_cZeros = function_ref_register(&cZeros_object, 1, kFunctionName);
  // getDenom and denom are not two spellings of one command. getDenom runs cmd_getDenom, which
  // multiplies together the denominator factors of its argument, while denom runs the separate
  // handler cmd_denom. The same holds for getNum and numer below.
  static const unary_function_unary getDenom_object(cmd_getDenom, "getDenom");
  fn_getDenom = function_ref_register(&getDenom_object, 0, kFunctionName);
  static const unary_function_unary denom_object(cmd_denom, "denom");
  fn_denom = function_ref_register(&denom_object, 0, kFunctionName);
  static const unary_function_unary getNum_object(cmd_getNum, "getNum");
  fn_getNum = function_ref_register(&getNum_object, 0, kFunctionName);
  static const unary_function_unary numer_object(cmd_numer, "numer");
  fn_numer = function_ref_register(&numer_object, 0, kFunctionName);
  static const unary_function_eval propFrac_object(cmd_propfrac, "propFrac");
  fn_propFrac = function_ref_register(&propFrac_object, 0, kFunctionName);
  static const unary_function_eval tCollect_object(cmd_tcollect, "tCollect");
  fn_tCollect = function_ref_register(&tCollect_object, 0, kFunctionName);
  static const unary_function_eval tExpand_object(cmd_tExpand, "tExpand");
  fn_tExpand = function_ref_register(&tExpand_object, 0, kFunctionName);
  static const unary_function_eval comDenom_object(cmd_comDenom, "comDenom");
  fn_comDenom = function_ref_register(&comDenom_object, 0, kFunctionName);
  // Both spellings run cmd_randPoly, which accepts no argument at all, a degree, a variable, or
  // the two in either order. Evaluation comes first, so a variable holding 5 is taken as the
  // degree 5.
  static const unary_function_unary randPoly_object(cmd_randPoly, "randPoly");
  fn_randPoly = function_ref_register(&randPoly_object, 0, kFunctionName);
  static const unary_function_unary randpoly_object(cmd_randPoly, "randpoly");
  fn_randpoly = function_ref_register(&randpoly_object, 0, kFunctionName);
  static const unary_function_eval nInt_object(cmd_nInt, "nInt");
  fn_nInt = function_ref_register(&nInt_object, 0, kFunctionName);
  static const unary_function_eval nDeriv_object(cmd_nDeriv, "nDeriv");
  fn_nDeriv = function_ref_register(&nDeriv_object, 0, kFunctionName);
  static const unary_function_eval avgRC_object(cmd_avgRC, "avgRC");
  fn_avgRC = function_ref_register(&avgRC_object, 0, kFunctionName);
  static const unary_function_eval fMin_object(cmd_fMin, "fMin");
  fn_fMin = function_ref_register(&fMin_object, 0, kFunctionName);
  static const unary_function_eval fMax_object(cmd_fMax, "fMax");
  fn_fMax = function_ref_register(&fMax_object, 0, kFunctionName);
  static const unary_function_eval taylor_object(cmd_taylor, "taylor");
  fn_taylor = function_ref_register(&taylor_object, 0, kFunctionName);
  static const unary_function_eval arcLen_object(cmd_arcLen, "arcLen");
  fn_arcLen = function_ref_register(&arcLen_object, 0, kFunctionName);
  static const unary_function_unary dim_object(cmd_dim, "dim");
  fn_dim = function_ref_register(&dim_object, 0, kFunctionName);
  static const unary_function_eval format_object(cmd_format, "format");
  fn_format = function_ref_register(&format_object, 0, kFunctionName);
  static const unary_function_eval inString_object(cmd_inString, "inString");
  fn_inString = function_ref_register(&inString_object, 0, kFunctionName);
  // left and gauche share cmd_left, and right and droit share cmd_right: the French words are
  // further names, not separate implementations. They have no printer of their own here, so they
  // are set up like ordinary functions.
  static const unary_function_unary left_object(cmd_left, "left");
  fn_left = function_ref_register(&left_object, 0, kFunctionName);
  static const unary_function_unary gauche_object(cmd_left, "gauche");
  fn_gauche = function_ref_register(&gauche_object, 0, kFunctionName);
  static const unary_function_unary right_object(cmd_right, "right");
  fn_right = function_ref_register(&right_object, 0, kFunctionName);
  static const unary_function_unary droit_object(cmd_right, "droit");
  fn_droit = function_ref_register(&droit_object, 0, kFunctionName);
  static const unary_function_eval mid_object(cmd_mid, "mid");
  fn_mid = function_ref_register(&mid_object, 0, kFunctionName);
  static const unary_function_unary ord_object(cmd_ord, "ord");
  fn_ord = function_ref_register(&ord_object, 0, kFunctionName);
  static const unary_function_unary rotate_object(cmd_rotate, "rotate");
  fn_rotate = function_ref_register(&rotate_object, 0, kFunctionName);
  static const unary_function_unary shift_object(cmd_shift, "shift");
  fn_shift = function_ref_register(&shift_object, 0, kFunctionName);
  // augment and semi_augment end in the same concat_core and differ by one flag there: false joins
  // matrices of equal row count side by side, true appends the rows of the second. Joining [[1,2]]
  // and [[3,4]] gives [[1,2,3,4]] the first way and [[1,2],[3,4]] the second.
  static const unary_function_eval augment_object(cmd_augment, "augment");
  fn_augment = function_ref_register(&augment_object, 0, kFunctionName);
  static const unary_function_eval semi_augment_object(cmd_semi_augment, "semi_augment");
  fn_semi_augment = function_ref_register(&semi_augment_object, 0, kFunctionName);
  static const unary_function_unary crossP_object(cmd_cross, "crossP");
  fn_crossP = function_ref_register(&crossP_object, 0, kFunctionName);
  // scalarProduct and dotP both run cmd_dotprod; crossP above likewise lends a calculator name to
  // cmd_cross.
  static const unary_function_eval scalarProduct_object(cmd_dotprod, "scalarProduct");
  fn_scalarProduct = function_ref_register(&scalarProduct_object, 0, kFunctionName);
  static const unary_function_eval dotP_object(cmd_dotprod, "dotP");
  fn_dotP = function_ref_register(&dotP_object, 0, kFunctionName);
  static const unary_function_unary cumSum_object(cmd_cumSum, "cumSum");
  fn_cumSum = function_ref_register(&cumSum_object, 0, kFunctionName);
  static const unary_function_eval exp2list_object(cmd_exp2list, "exp2list");
  fn_exp2list = function_ref_register(&exp2list_object, 1, kFunctionName);
  // Takes the context because the width may need numeric evaluation, whereas deltalist and
  // mat2list below work on their argument alone and use the class without a context.
  static const unary_function_eval list2mat_object(cmd_list2mat, "list2mat");
  fn_list2mat = function_ref_register(&list2mat_object, 0, kFunctionName);
  static const unary_function_unary deltalist_object(cmd_deltalist, "deltalist");
  fn_deltalist = function_ref_register(&deltalist_object, 0, kFunctionName);
  static const unary_function_unary mat2list_object(cmd_mat2list, "mat2list");
  fn_mat2list = function_ref_register(&mat2list_object, 0, kFunctionName);
  static const unary_function_unary newList_object(cmd_newList, "newList");
  fn_newList = function_ref_register(&newList_object, 0, kFunctionName);
  static const unary_function_unary polyEval_object(cmd_polyEval, "polyEval");
  fn_polyEval = function_ref_register(&polyEval_object, 0, kFunctionName);
  // product and mul share cmd_product but not the flag. With k holding 3, product(k,k,1,4) hands
  // over the name k, while mul(k,k,1,4) hands over 3,3,1,4. Replacing one name by the other in a
  // program can therefore change its meaning.
  static const unary_function_eval product_object(cmd_product, "product");
  fn_product = function_ref_register(&product_object, 1, kFunctionName);
  static const unary_function_eval mul_object(cmd_product, "mul");
  fn_mul = function_ref_register(&mul_object, 0, kFunctionName);
  // SortA and SortD are read as instructions and get their arguments as written, so the handler
  // sees the name of a list variable and not a copy of its contents.
  static const unary_function_eval SortA_object(cmd_SortA, "SortA");
  fn_SortA = function_ref_register(&SortA_object, 1, T_RETURN);
  static const unary_function_eval SortD_object(cmd_SortD, "SortD");
  fn_SortD = function_ref_register(&SortD_object, 1, T_RETURN);
  // From here to iPart, the names mostly stand for engine commands: approx for cmd_evalf, ceiling
  // for cmd_ceil, imag and real for cmd_im and cmd_re.
  static const unary_function_eval approx_object(cmd_evalf, "approx");
  fn_approx = function_ref_register(&approx_object, 0, kFunctionName);
  static const unary_function_eval ceiling_object(cmd_ceil, "ceiling");
  fn_ceiling = function_ref_register(&ceiling_object, 0, kFunctionName);
  static const unary_function_eval imag_object(cmd_im, "imag");
  fn_imag = function_ref_register(&imag_object, 0, kFunctionName);
  static const unary_function_eval real_object(cmd_re, "real");
  fn_real = function_ref_register(&real_object, 0, kFunctionName);
  // The same handler as div, but registered as an ordinary function name: intDiv(7,2) where the
  // infix form is 7 div 2, both giving 3.
  static const unary_function_unary intDiv_object(cmd_iquo, "intDiv");
  fn_intDiv = function_ref_register(&intDiv_object, 0, kFunctionName);
  static const unary_function_eval remain_object(cmd_irem, "remain");
  fn_remain = function_ref_register(&remain_object, 0, kFunctionName);
  static const unary_function_eval int_object(cmd_int, "int");
  fn_int = function_ref_register(&int_object, 0, kFunctionName);
  static const unary_function_unary isPrime_object(cmd_isprime, "isPrime");
  fn_isPrime = function_ref_register(&isPrime_object, 0, kFunctionName);
  // nCr counts combinations and nPr arrangements, through cmd_comb and cmd_perm: for 5 and 2 that
  // is 10 and 20. The two handlers have different signatures, hence the different object classes.
  static const unary_function_eval nCr_object(cmd_comb, "nCr");
  fn_nCr = function_ref_register(&nCr_object, 0, kFunctionName);
  static const unary_function_unary nPr_object(cmd_perm, "nPr");
  fn_nPr = function_ref_register(&nPr_object, 0, kFunctionName);
  static const unary_function_eval iPart_object(cmd_iPart, "iPart");
  fn_iPart = function_ref_register(&iPart_object, 0, kFunctionName);
  // Fill is an instruction with unevaluated arguments, whereas the row operations after it are
  // functions that get evaluated ones and are written with parentheses.
  static const unary_function_eval Fill_object(cmd_Fill, "Fill");
  fn_Fill = function_ref_register(&Fill_object, 1, T_RETURN);
  static const unary_function_eval mRow_object(cmd_mRow, "mRow");
  fn_mRow = function_ref_register(&mRow_object, 0, kFunctionName);
  static const unary_function_eval mRowAdd_object(cmd_mRowAdd, "mRowAdd");
  fn_mRowAdd = function_ref_register(&mRowAdd_object, 0, kFunctionName);
  static const unary_function_eval rowAdd_object(cmd_rowAdd, "rowAdd");
  fn_rowAdd = function_ref_register(&rowAdd_object, 0, kFunctionName);
  static const unary_function_eval rowSwap_object(cmd_rowSwap, "rowSwap");
  fn_rowSwap = function_ref_register(&rowSwap_object, 0, kFunctionName);
  // LU and QR need flag 1 because their handlers insist that the items after the matrix are
  // identifiers. If l already held a matrix from an earlier call, evaluation would turn it into
  // that matrix and the second call would raise bad argument type. The handlers evaluate the
  // matrix item themselves.
  static const unary_function_eval LU_object(cmd_LU, "LU");
  fn_LU = function_ref_register(&LU_object, 1, kFunctionName);
  static const unary_function_eval QR_object(cmd_QR, "QR");
  fn_QR = function_ref_register(&QR_object, 1, kFunctionName);
  static const unary_function_unary newMat_object(cmd_newMat, "newMat");
  fn_newMat = function_ref_register(&newMat_object, 0, kFunctionName);
  // Evaluated first, since cmd_ref accepts nothing but a matrix: a name has to be replaced by its
  // contents before the check.
  static const unary_function_eval ref_object(cmd_ref, "ref");
  fn_ref = function_ref_register(&ref_object, 0, kFunctionName);
  static const unary_function_eval subMat_object(cmd_subMat, "subMat");
  fn_subMat = function_ref_register(&subMat_object, 0, kFunctionName);
  static const unary_function_eval unitV_object(cmd_unitV, "unitV");
  fn_unitV = function_ref_register(&unitV_object, 0, kFunctionName);
  // rowNorm and rownorm, then colNorm and colnorm, differ in capitals alone. The column version
  // transposes the matrix and takes its row norm: [[1,-2],[3,4]] has row norm 7 and column norm 6.
  static const unary_function_eval rowNorm_object(cmd_rowNorm, "rowNorm");
  fn_rowNorm = function_ref_register(&rowNorm_object, 0, kFunctionName);
  static const unary_function_eval rownorm_object(cmd_rowNorm, "rownorm");
  fn_rownorm = function_ref_register(&rownorm_object, 0, kFunctionName);
  static const unary_function_eval colNorm_object(cmd_colNorm, "colNorm");
  fn_colNorm = function_ref_register(&colNorm_object, 0, kFunctionName);
  static const unary_function_eval colnorm_object(cmd_colNorm, "colnorm");
  fn_colnorm = function_ref_register(&colnorm_object, 0, kFunctionName);
  // Archive and Unarchiv take the variables' names, so their arguments must not be evaluated. As
  // instructions, they are printed back without parentheses by prefix_instruction_printer.
  static const unary_function_eval Archive_object(cmd_Archive, "Archive", prefix_instruction_printer, nullptr, 0);
  fn_Archive = function_ref_register(&Archive_object, 1, T_RETURN);
  static const unary_function_eval Unarchiv_object(cmd_Unarchiv, "Unarchiv", prefix_instruction_printer, nullptr, 0);
  fn_Unarchiv = function_ref_register(&Unarchiv_object, 1, T_RETURN);
  // T_EXPRESSION marks an instruction that stands alone, without an argument. cmd_ClrIO ignores
  // what it is given and hands a ClrIO(0) node to the display hook, so the flag makes no
  // difference to its result.
  static const unary_function_eval ClrIO_object(cmd_ClrIO, "ClrIO", prefix_instruction_printer, nullptr, 0);
  fn_ClrIO = function_ref_register(&ClrIO_object, 0, T_EXPRESSION);
  // Both items must reach cmd_CopyVar as identifiers. Evaluated, a source holding 5 would arrive
  // as 5 and be refused as bad argument type.
  static const unary_function_eval CopyVar_object(cmd_CopyVar, "CopyVar", prefix_instruction_printer, nullptr, 0);
  fn_CopyVar = function_ref_register(&CopyVar_object, 1, T_RETURN);
  // Flag 0 lets the row and column be given by variables: cmd_Output demands machine integers in
  // the first two places, and an unevaluated name would fail that test.
  static const unary_function_eval Output_object(cmd_Output, "Output", prefix_instruction_printer, nullptr, 0);
  fn_Output = function_ref_register(&Output_object, 0, T_RETURN);
  // An ordinary function although it needs no argument, so it takes part in expressions and
  // comparisons like other functions, unlike ClrIO or DispG.
  static const unary_function_unary getKey_object(cmd_getKey, "getKey");
  fn_getKey = function_ref_register(&getKey_object, 0, kFunctionName);
  // The folder names have to arrive as written, because a name that evaluated to something else
  // would no longer identify the folder to purge.
  static const unary_function_eval DelFold_object(cmd_DelFold, "DelFold", prefix_instruction_printer, nullptr, 0);
  fn_DelFold = function_ref_register(&DelFold_object, 1, T_RETURN);
  static const unary_function_eval DispG_object(cmd_DispG, "DispG", prefix_instruction_printer, nullptr, 0);
  fn_DispG = function_ref_register(&DispG_object, 0, T_EXPRESSION);
  static const unary_function_eval DispHome_object(cmd_DispHome, "DispHome", prefix_instruction_printer, nullptr, 0);
  fn_DispHome = function_ref_register(&DispHome_object, 0, T_EXPRESSION);
  // entry is the calculator's name for cmd_quest, with evaluated arguments, so a variable may
  // supply them.
  static const unary_function_eval entry_object(cmd_quest, "entry");
  fn_entry = function_ref_register(&entry_object, 0, kFunctionName);
  // Exec, Get and GetCalc share one handler that returns a fixed notice, so programs containing
  // them can still be read. Get and GetCalc are flagged 1, which leaves the variable named after
  // them untouched; Exec evaluates its argument before the notice is returned.
  static const unary_function_unary Exec_object(cmd_Exec, "Exec", prefix_instruction_printer, nullptr, 0);
  fn_Exec = function_ref_register(&Exec_object, 0, T_RETURN);
  static const unary_function_unary Get_object(cmd_Exec, "Get", prefix_instruction_printer, nullptr, 0);
  fn_Get = function_ref_register(&Get_object, 1, T_RETURN);
  static const unary_function_unary GetCalc_object(cmd_Exec, "GetCalc", prefix_instruction_printer, nullptr, 0);
  fn_GetCalc = function_ref_register(&GetCalc_object, 1, T_RETURN);
  // The new folder's name must arrive as an identifier, hence flag 1. GetFold below needs no
  // argument and is read as an instruction standing alone.
  static const unary_function_eval NewFold_object(cmd_NewFold, "NewFold", prefix_instruction_printer, nullptr, 0);
  fn_NewFold = function_ref_register(&NewFold_object, 1, T_RETURN);
  static const unary_function_unary GetFold_object(cmd_GetFold, "GetFold", prefix_instruction_printer, nullptr, 0);
  fn_GetFold = function_ref_register(&GetFold_object, 0, T_EXPRESSION);
  // The three picture instructions need the variable itself. StoPic stores into it, while RclPic
  // and RplcPic check that they got an identifier and then evaluate it on their own. With flag 0 a
  // stored picture would arrive as a list and be refused as bad argument value.
  static const unary_function_eval StoPic_object(cmd_StoPic, "StoPic", prefix_instruction_printer, nullptr, 0);
  fn_StoPic = function_ref_register(&StoPic_object, 1, T_RETURN);
  static const unary_function_eval RclPic_object(cmd_RclPic, "RclPic", prefix_instruction_printer, nullptr, 0);
  fn_RclPic = function_ref_register(&RclPic_object, 1, T_RETURN);
  static const unary_function_eval RplcPic_object(cmd_RplcPic, "RplcPic", prefix_instruction_printer, nullptr, 0);
  fn_RplcPic = function_ref_register(&RplcPic_object, 1, T_RETURN);
  // ClrGraph and ClrDraw have separate handlers that do the same thing: both hand an erase(0) node
  // to the display hook.
  static const unary_function_eval ClrGraph_object(cmd_ClrGraph, "ClrGraph", prefix_instruction_printer, nullptr, 0);
  fn_ClrGraph = function_ref_register(&ClrGraph_object, 0, T_EXPRESSION);
  static const unary_function_eval ClrDraw_object(cmd_ClrDraw, "ClrDraw", prefix_instruction_printer, nullptr, 0);
  fn_ClrDraw = function_ref_register(&ClrDraw_object, 0, T_EXPRESSION);
  // The drawing instructions evaluate their arguments, so coordinates may be variables or
  // expressions. It matters for the optional mode item too: it erases only when it is the integer
  // 0, and a variable holding 0 has to become that integer before the test.
  static const unary_function_eval PtOn_object(cmd_PtOn, "PtOn", prefix_instruction_printer, nullptr, 0);
  fn_PtOn = function_ref_register(&PtOn_object, 0, T_RETURN);
  static const unary_function_eval PtOff_object(cmd_PtOff, "PtOff", prefix_instruction_printer, nullptr, 0);
  fn_PtOff = function_ref_register(&PtOff_object, 0, T_RETURN);
  // The pixel pair is served by cmd_pixon and cmd_pixoff, whereas PtOn and PtOff build point
  // objects; PtOff differs from PtOn by the erase attribute of the point.
  static const unary_function_eval PxlOn_object(cmd_pixon, "PxlOn", prefix_instruction_printer, nullptr, 0);
  fn_PxlOn = function_ref_register(&PxlOn_object, 0, T_RETURN);
  static const unary_function_eval PxlOff_object(cmd_pixoff, "PxlOff", prefix_instruction_printer, nullptr, 0);
  fn_PxlOff = function_ref_register(&PxlOff_object, 0, T_RETURN);
  static const unary_function_eval Line_object(cmd_Line, "Line", prefix_instruction_printer, nullptr, 0);
  fn_Line = function_ref_register(&Line_object, 0, T_RETURN);
  static const unary_function_eval LineHorz_object(cmd_LineHorz, "LineHorz", prefix_instruction_printer, nullptr, 0);
  fn_LineHorz = function_ref_register(&LineHorz_object, 0, T_RETURN);
  static const unary_function_eval LineVert_object(cmd_LineVert, "LineVert", prefix_instruction_printer, nullptr, 0);
  fn_LineVert = function_ref_register(&LineVert_object, 0, T_RETURN);
  static const unary_function_eval DrawSlp_object(cmd_DrawSlp, "DrawSlp", prefix_instruction_printer, nullptr, 0);
  fn_DrawSlp = function_ref_register(&DrawSlp_object, 0, T_RETURN);
  static const unary_function_eval Circle_object(cmd_Circle, "Circle", prefix_instruction_printer, nullptr, 0);
  fn_Circle = function_ref_register(&Circle_object, 0, T_RETURN);
  // The item order differs from that of the legend it builds: PtText takes the text first and then
  // x and y, and its handler swaps them into position, text.
  static const unary_function_eval PtText_object(cmd_PtText, "PtText", prefix_instruction_printer, nullptr, 0);
  fn_PtText = function_ref_register(&PtText_object, 0, T_RETURN);
  static const unary_function_eval NewPic_object(cmd_NewPic, "NewPic", prefix_instruction_printer, nullptr, 0);
  fn_NewPic = function_ref_register(&NewPic_object, 0, T_RETURN);
  // The window that ZoomSto saves and ZoomRcl restores: empty at start.
  stored_zoom_window().clear();
  // The saved list is cleared just above, so a ZoomRcl without arguments that runs before the
  // first ZoomSto passes an empty list to the window command. ZoomSto ignores its own argument and
  // reads the current plot window.
  static const unary_function_eval ZoomSto_object(cmd_ZoomSto, "ZoomSto", prefix_instruction_printer, nullptr, 0);
  fn_ZoomSto = function_ref_register(&ZoomSto_object, 0, T_RETURN);
  static const unary_function_eval ZoomRcl_object(cmd_ZoomRcl, "ZoomRcl", prefix_instruction_printer, nullptr, 0);
  fn_ZoomRcl = function_ref_register(&ZoomRcl_object, 0, T_RETURN);
  // Flagged 1 so that the unknown function and its variable stay names even when they hold values.
  // Although it gives a result, it is read and printed as an instruction.
  static const unary_function_eval deSolve_object(cmd_deSolve, "deSolve", prefix_instruction_printer, nullptr, 0);
  fn_deSolve = function_ref_register(&deSolve_object, 1, T_RETURN);
  // LineTan and droite_tangente share cmd_LineTan but have different tokens: the first is read as
  // an instruction, the second as an ordinary function. tangente is a different command,
  // cmd_tangent.
  static const unary_function_eval LineTan_object(cmd_LineTan, "LineTan", prefix_instruction_printer, nullptr, 0);
  fn_LineTan = function_ref_register(&LineTan_object, 0, T_RETURN);
  static const unary_function_eval droite_tangente_object(cmd_LineTan, "droite_tangente", prefix_instruction_printer, nullptr, 0);
  fn_droite_tangente = function_ref_register(&droite_tangente_object, 0, kFunctionName);
  static const unary_function_eval tangente_object(cmd_tangent, "tangente", prefix_instruction_printer, nullptr, 0);
  fn_tangente = function_ref_register(&tangente_object, 0, kFunctionName);
  // Evaluated arguments are right here, unlike for RplcPic: the first item is a string, not a
  // variable. The handler makes the names itself, so CyclePic("p", 3) replaces p1, p2 and p3 in
  // turn.
  static const unary_function_eval CyclePic_object(cmd_CyclePic, "CyclePic", prefix_instruction_printer, nullptr, 0);
  fn_CyclePic = function_ref_register(&CyclePic_object, 0, T_RETURN);
  static const unary_function_unary RandSeed_object(cmd_RandSeed, "RandSeed", prefix_instruction_printer, nullptr, 0);
  fn_RandSeed = function_ref_register(&RandSeed_object, 0, T_RETURN);
  // cmd_Store evaluates the value itself and keeps the target as written. With flag 0 a second
  // Store(7, a) would see the old contents of a in place of the name.
  static const unary_function_eval Store_object(cmd_Store, "Store");
  fn_Store = function_ref_register(&Store_object, 1, kFunctionName);
  static const unary_function_eval exact_object(cmd_exact, "exact");
  fn_exact = function_ref_register(&exact_object, 0, kFunctionName);
  // fPart and frac are two names for the fractional part, the counterpart of iPart above.
  static const unary_function_eval fPart_object(cmd_fPart, "fPart");
  fn_fPart = function_ref_register(&fPart_object, 0, kFunctionName);
  static const unary_function_eval frac_object(cmd_fPart, "frac");
  fn_frac = function_ref_register(&frac_object, 0, kFunctionName);
  static const unary_function_eval simult_object(cmd_simult, "simult");
  fn_simult = function_ref_register(&simult_object, 0, kFunctionName);
  // The branch markers have distinct objects so that code handling a program can tell them apart,
  // although they share cmd_ti_marker. They bypass function_ref_register, as the placeholders at
  // the top do.
  static const unary_function_unary ti_then_object(cmd_ti_marker, "ti_then");
  fn_ti_then = function_ref_from_static(&ti_then_object);
  static const unary_function_unary ti_elseif_object(cmd_ti_marker, "ti_elseif");
  fn_ti_elseif = function_ref_from_static(&ti_elseif_object);
  static const unary_function_unary ti_else_try_object(cmd_ti_marker, "ti_else_try");
  fn_ti_else_try = function_ref_from_static(&ti_else_try_object);
  static const unary_function_unary ti_else_object(cmd_ti_marker, "ti_else");
  fn_ti_else = function_ref_from_static(&ti_else_object);
  // Set up like the markers but with a handler of its own: evaluating it ends the program by
  // raising the message TI stop.
  static const unary_function_unary ti_stop_object(cmd_ti_stop, "ti_stop");
  fn_ti_stop = function_ref_from_static(&ti_stop_object);
  static const unary_function_eval unarchive_ti_object(cmd_unarchive_ti, "unarchive_ti");
  fn_unarchive_ti = function_ref_register(&unarchive_ti_object, 0, kFunctionName);
  // The conditional words carry cmd_ifte and flag 1, so that a branch is not evaluated before the
  // condition has chosen it. sialorssinon has the token of the function form and si that of the
  // statement; both print through ti_si_printer.
  static const unary_function_eval sialorssinon_object(cmd_ifte, "sialorssinon", ti_si_printer, nullptr, 0);
  fn_sialorssinon = function_ref_register(&sialorssinon_object, 1, T_IFTE);
  static const unary_function_eval si_object(cmd_ifte, "si", ti_si_printer, nullptr, 0);
  fn_si = function_ref_register(&si_object, 1, T_IF);
  // alors and sinon are connecting words: their tokens T_THEN and T_ELSE give them their role in
  // the grammar, so the handler they are registered with matters less than the token.
  static const unary_function_eval alors_object(cmd_ifte, "alors");
  fn_alors = function_ref_register(&alors_object, 1, T_THEN);
  static const unary_function_eval sinon_object(cmd_ifte, "sinon");
  fn_sinon = function_ref_register(&sinon_object, 1, T_ELSE);
  // fsi, fpour and ftantque share the token T_BLOC_END. The token alone does not tell the grammar
  // which kind of block is being closed.
  static const unary_function_eval fsi_object(cmd_ifte, "fsi");
  fn_fsi = function_ref_register(&fsi_object, 1, T_BLOC_END);
  // Flag 1 is essential for a loop: its condition, step and body must be evaluated again on each
  // pass, not once before cmd_for starts. pour has a printer of its own, so a loop is written back
  // in French words.
  static const unary_function_eval pour_object(cmd_for, "pour", print_french_loop, nullptr, 0);
  fn_pour = function_ref_register(&pour_object, 1, T_FOR);
  static const unary_function_eval fpour_object(cmd_for, "fpour");
  fn_fpour = function_ref_register(&fpour_object, 1, T_BLOC_END);
  static const unary_function_eval ftantque_object(cmd_for, "ftantque");
  fn_ftantque = function_ref_register(&ftantque_object, 1, T_BLOC_END);
  // de, jusque, pas and faire supply the start, the end, the step and the body of a pour loop,
  // through the tokens T_FROM, T_TO, T_BY and T_DO. The order of the entries here is that of the
  // name table, not that of the words in a loop.
  static const unary_function_eval de_object(cmd_for, "de");
  fn_de = function_ref_register(&de_object, 1, T_FROM);
  static const unary_function_eval faire_object(cmd_for, "faire");
  fn_faire = function_ref_register(&faire_object, 1, T_DO);
  static const unary_function_eval pas_object(cmd_for, "pas");
  fn_pas = function_ref_register(&pas_object, 1, T_BY);
  static const unary_function_eval jusque_object(cmd_for, "jusque");
  fn_jusque = function_ref_register(&jusque_object, 1, T_TO);
  // tantque has a while token but the handler of pour, since a while loop is a for loop with
  // nothing to initialise and no step.
  static const unary_function_eval tantque_object(cmd_for, "tantque");
  fn_tantque = function_ref_register(&tantque_object, 1, T_MUPMAP_WHILE);
  // et and ou share the token T_AND_OP, so the grammar gives them one level. What tells them apart
  // is the object behind the reference, with its handler and its printer.
  static const unary_function_eval et_object(cmd_and, "et", and_printer, nullptr, 0);
  fn_et = function_ref_register(&et_object, 1, T_AND_OP);
  static const unary_function_eval ou_object(cmd_or, "ou", or_printer, nullptr, 0);
  fn_ou = function_ref_register(&ou_object, 1, T_AND_OP);
  static const unary_function_unary non_object(cmd_not, "non");
  // Like not, non evaluates its argument: quoted, non(2>1) would negate
  // the unevaluated test and stay not(2>1).
  fn_non = function_ref_register(&non_object, 0, T_NOT);
  // The name is read like a return instruction, through T_RETURN, and its argument is passed on as
  // written to cmd_nop, the handler of the placeholders at the top.
  static const unary_function_unary resultat_object(cmd_nop, "resultat");
  fn_resultat = function_ref_register(&resultat_object, 1, T_RETURN);
}

}  // namespace zarn
