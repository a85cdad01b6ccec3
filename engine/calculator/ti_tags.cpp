#include "calculator/ti_tags.h"

#include <array>
#include <map>
#include <string>

#include "aliases/library_commands.h"
#include "calculator/commands.h"
#include "calculator/extrema_commands.h"
#include "calculator/numeric_calculus.h"
#include "calculus/commands.h"
#include "calculus/expand.h"
#include "calculus/limit.h"
#include "elementary/commands.h"
#include "integration/commands.h"
#include "linalg/commands.h"
#include "linalg/euclidean_norm.h"
#include "normal/commands.h"
#include "plot/graphic.h"
#include "plot/parametric_plots.h"
#include "prog/commands.h"
#include "prog/folders.h"
#include "solve/commands.h"
#include "stats/commands.h"
#include "stats/distribution_commands.h"

namespace zarn {

namespace {

using table = std::array<ti_row, 256>;

// Row builders.
ti_row F(ti_form form, const function_ref* command, const char* name) {
  ti_row r;
  r.form = form;
  r.command = command;
  r.name = name;
  return r;
}
ti_row U(const function_ref* f, const char* name) { return F(ti_form::unary, f, name); }
ti_row B(const function_ref* f, const char* name) { return F(ti_form::read_order, f, name); }
ti_row S(const function_ref* f, const char* name) { return F(ti_form::swapped, f, name); }
ti_row V(const function_ref* f, const char* name) { return F(ti_form::variadic, f, name); }
ti_row E(const function_ref* f, const char* name) { return F(ti_form::empty_call, f, name); }
ti_row M(const function_ref* f, const char* name) { return F(ti_form::marker, f, name); }
ti_row W(const char* text) { return F(ti_form::unimplemented, nullptr, text); }
ti_row T(const char* text) { return F(ti_form::text, nullptr, text); }
ti_row X(const char* text) { return F(ti_form::error, nullptr, text); }
ti_row N(const char* text, int arity) {
  ti_row r = F(ti_form::named, nullptr, text);
  r.arity = arity;
  return r;
}
ti_row SP(ti_special s) {
  ti_row r;
  r.form = ti_form::special;
  r.special = s;
  return r;
}
ti_row L(char letter) {
  ti_row r = SP(ti_special::letter);
  r.arity = letter;
  return r;
}

table main_table() {
  table t;
  using s = ti_special;
  t[0x00] = SP(s::name);
  t[0x01] = SP(s::var_q);
  const char before_e[] = "rstuvwxyzabcd";
  for (int k = 0; k < 13; ++k) t[0x02 + k] = L(before_e[k]);
  t[0x0F] = SP(s::e_constant);
  const char after_e[] = "fghijklmnopq";
  for (int k = 0; k < 12; ++k) t[0x10 + k] = L(after_e[k]);
  t[0x1C] = SP(s::system_variable);
  t[0x1D] = SP(s::at_name);
  t[0x1E] = SP(s::at_n_name);
  t[0x1F] = SP(s::integer);
  t[0x20] = SP(s::negative_integer);
  t[0x21] = SP(s::fraction);
  t[0x22] = SP(s::negative_fraction);
  t[0x23] = SP(s::real);
  t[0x24] = SP(s::pi);
  t[0x25] = SP(s::e_constant);
  t[0x26] = SP(s::imaginary_unit);
  t[0x27] = SP(s::minus_infinity);
  t[0x28] = SP(s::plus_infinity);
  t[0x29] = SP(s::infinity);
  t[0x2A] = SP(s::undef);
  t[0x2B] = SP(s::zero);
  t[0x2C] = SP(s::one);
  t[0x2D] = SP(s::string);
  t[0xE6] = SP(s::comment);

  t[0x2E] = U(&fn_nop, "nop");
  t[0x2F] = U(&fn_acosh, "acosh");
  t[0x30] = U(&fn_asinh, "asinh");
  t[0x31] = U(&fn_atanh, "atanh");
  t[0x35] = U(&fn_acosh, "acosh");
  t[0x36] = U(&fn_asinh, "asinh");
  t[0x37] = U(&fn_atanh, "atanh");
  t[0x3B] = U(&fn_acos, "acos");
  t[0x3C] = U(&fn_asin, "asin");
  t[0x3D] = U(&fn_atan, "atan");
  t[0x41] = U(&fn_acos, "acos");
  t[0x42] = U(&fn_asin, "asin");
  t[0x43] = U(&fn_atan, "atan");
  t[0x44] = U(&fn_cos, "cos");
  t[0x45] = U(&fn_sin, "sin");
  t[0x46] = U(&fn_tan, "tan");
  t[0x47] = U(&fn_nop, "nop");
  t[0x4A] = U(&fn_tan, "tan");
  t[0x4B] = U(&fn_abs, "abs");
  t[0x4C] = U(&fn_arg, "arg");
  t[0x4D] = U(&fn_ceil, "ceil");
  t[0x4E] = U(&fn_floor, "floor");
  t[0x4F] = U(&fn_floor, "floor");
  t[0x50] = U(&fn_sign, "sign");
  t[0x51] = U(&fn_sqrt, "sqrt");
  t[0x52] = U(&fn_exp, "exp");
  t[0x53] = U(&fn_ln, "ln");
  t[0x54] = U(&fn_log10, "log10");
  t[0x55] = U(&fn_fPart, "fPart");
  t[0x56] = U(&fn_iPart, "iPart");
  t[0x57] = U(&fn_conj, "conj");
  t[0x58] = U(&fn_im, "im");
  t[0x59] = U(&fn_re, "re");
  t[0x5A] = U(&fn_evalf, "evalf");
  t[0x5B] = U(&fn_texpand, "texpand");
  t[0x5C] = U(&fn_tcollect, "tcollect");
  t[0x5D] = U(&fn_getDenom, "getDenom");
  t[0x5E] = U(&fn_getNum, "getNum");
  t[0x60] = U(&fn_cumSum, "cumSum");
  t[0x61] = U(&fn_det, "det");
  t[0x62] = U(&fn_colNorm, "colNorm");
  t[0x63] = U(&fn_rowNorm, "rowNorm");
  t[0x64] = U(&fn_l2norm, "l2norm");
  t[0x65] = U(&fn_mean, "mean");
  t[0x66] = U(&fn_median, "median");
  t[0x67] = U(&fn_product, "product");
  t[0x68] = U(&fn_stddev, "stddev");
  t[0x69] = U(&fn_sum, "sum");
  t[0x6A] = U(&fn_variance, "variance");
  t[0x6B] = U(&fn_unitV, "unitV");
  t[0x6C] = U(&fn_dim, "dim");
  t[0x6D] = U(&fn_mat2list, "mat2list");
  t[0x6E] = U(&fn_newList, "newList");
  t[0x6F] = U(&fn_rref, "rref");
  t[0x70] = U(&fn_ref, "ref");
  t[0x71] = U(&fn_identity, "identity");
  t[0x72] = U(&fn_diag, "diag");
  t[0x73] = U(&fn_colDim, "colDim");
  t[0x74] = U(&fn_rowDim, "rowDim");
  t[0x75] = U(&fn_transpose, "transpose");
  t[0x76] = U(&fn_factorial, "factorial");
  t[0x79] = U(&fn_not, "not");
  t[0x7A] = U(&fn_minus, "-");
  t[0xEA] = U(&fn_minus, "-");
  t[0xED] = U(&fn_eigVc, "eigVc");
  t[0xEE] = U(&fn_eigVl, "eigVl");
  t[0xEF] = U(&fn_diff, "diff");
  t[0xF4] = U(&fn_isprime, "isprime");

  t[0x77] = N("percent", 1);
  t[0x78] = N("radians", 1);
  t[0x7B] = N(">Polar", 1);
  t[0x7C] = N(">Cylind", 1);
  t[0x7D] = N(">Sphere", 1);
  t[0xCD] = N("DMS", 1);
  t[0xEC] = N("ErrorMsg", 1);
  t[0xA9] = N("P->Rx", 2);
  t[0xAA] = N("P->Ry", 2);
  t[0xAB] = N("R->Pq", 2);
  t[0xAC] = N("R->Pr", 2);

  t[0x7F] = S(&fn_sto, "sto");
  t[0x80] = S(&fn_sto, "sto");
  t[0x8B] = S(&fn_plus, "+");
  t[0x8C] = S(&fn_plus, "+");
  t[0x8E] = S(&fn_set_minus, " minus ");
  t[0x8F] = S(&fn_times, "*");
  t[0x90] = S(&fn_pointwise_times, ".*");
  t[0x91] = S(&fn_divide, "/");
  t[0x92] = S(&fn_pointwise_divide, "./");

  t[0x81] = B(&fn_pipe, "|");
  t[0x82] = B(&fn_xor, " xor ");
  t[0x83] = B(&fn_or, " || ");
  t[0x84] = B(&fn_and, " && ");
  t[0x85] = B(&fn_less, "<");
  t[0x86] = B(&fn_less_equal, "<=");
  t[0x87] = B(&fn_equal, "=");
  t[0x88] = B(&fn_greater, ">");
  t[0x89] = B(&fn_greater_equal, ">=");
  t[0x8A] = B(&fn_unequal, "!=");
  t[0x93] = B(&fn_pow, "^");
  t[0x94] = B(&fn_pointwise_pow, ".^");
  t[0x96] = B(&fn_solve, "solve");
  t[0x97] = B(&fn_cSolve, "cSolve");
  t[0x98] = B(&fn_nSolve, "nSolve");
  t[0x99] = B(&fn_zeros, "zeros");
  t[0x9A] = B(&fn_cZeros, "cZeros");
  t[0x9B] = B(&fn_fMin, "fMin");
  t[0x9C] = B(&fn_fMax, "fMax");
  t[0x9E] = B(&fn_polyEval, "polyEval");
  t[0x9F] = B(&fn_randPoly, "randPoly");
  t[0xA0] = B(&fn_crossP, "crossP");
  t[0xA1] = B(&fn_dotP, "dotP");
  t[0xA2] = B(&fn_gcd, "gcd");
  t[0xA3] = B(&fn_lcm, "lcm");
  t[0xA4] = B(&fn_irem, "irem");
  t[0xA5] = B(&fn_intDiv, "intDiv");
  t[0xA6] = B(&fn_remain, "remain");
  t[0xA7] = B(&fn_nCr, "nCr");
  t[0xA8] = B(&fn_nPr, "nPr");
  t[0xAD] = B(&fn_augment, "augment");
  t[0xAE] = B(&fn_newMat, "newMat");
  t[0xAF] = B(&fn_randMat, "randMat");
  t[0xB0] = B(&fn_simult, "simult");
  t[0xB2] = B(&fn_exp2list, "exp2list");
  t[0xB3] = B(&fn_randNorm, "randNorm");
  t[0xBF] = B(&fn_logb, "logb");
  t[0xF2] = B(&fn_diff, "diff");
  t[0xEB] = SP(s::subtraction);

  t[0xB1] = V(&fn_part, "part");
  t[0xB4] = V(&fn_mRow, "mRow");
  t[0xB5] = V(&fn_rowAdd, "rowAdd");
  t[0xB6] = V(&fn_rowSwap, "rowSwap");
  t[0xB7] = V(&fn_arcLen, "arcLen");
  t[0xB8] = V(&fn_nInt, "nInt");
  t[0xB9] = V(&fn_product, "product");
  t[0xBA] = V(&fn_sum, "sum");
  t[0xBB] = V(&fn_mRowAdd, "mRowAdd");
  t[0xBC] = V(&fn_ans, "ans");
  t[0xBD] = V(&fn_entry, "entry");
  t[0xBE] = V(&fn_exact, "exact");
  t[0xC0] = V(&fn_comDenom, "comDenom");
  t[0xC1] = V(&fn_expand, "expand");
  t[0xC2] = V(&fn_factor, "factor");
  t[0xC3] = V(&fn_cFactor, "cFactor");
  t[0xC4] = V(&fn_integrate, "integrate");
  t[0xC5] = V(&fn_diff, "diff");
  t[0xC6] = V(&fn_avgRC, "avgRC");
  t[0xC7] = V(&fn_nDeriv, "nDeriv");
  t[0xC8] = V(&fn_taylor, "taylor");
  t[0xC9] = V(&fn_limit, "limit");
  t[0xCA] = V(&fn_propFrac, "propFrac");
  t[0xCB] = V(&fn_when, "when");
  t[0xCC] = V(&fn_round, "round");
  t[0xCE] = V(&fn_left, "left");
  t[0xCF] = V(&fn_right, "right");
  t[0xD0] = V(&fn_mid, "mid");
  t[0xD1] = V(&fn_shift, "shift");
  t[0xD2] = V(&fn_seq, "seq");
  t[0xD3] = V(&fn_list2mat, "list2mat");
  t[0xD4] = V(&fn_subMat, "subMat");
  t[0xD6] = V(&fn_rand, "rand");
  t[0xD7] = V(&fn_min, "min");
  t[0xD8] = V(&fn_max, "max");
  t[0xF1] = V(&fn_deSolve, "deSolve");
  t[0xF9] = V(&fn_rotate, "rotate");

  t[0x8D] = SP(s::difference);
  t[0x9D] = SP(s::complex);
  t[0xD5] = SP(s::index);
  t[0xD9] = SP(s::list);
  t[0xDA] = SP(s::call);
  t[0xDB] = SP(s::matrix);
  t[0xDC] = SP(s::user_function);
  t[0xE3] = SP(s::secondary);
  t[0xE4] = SP(s::instruction);
  t[0xE5] = SP(s::end_tag);
  t[0xE7] = SP(s::line_marker);
  t[0xE8] = SP(s::line_marker);
  t[0xF0] = SP(s::next);

  t[0x7E] = X("start tag");
  t[0x95] = X("Internal sincos token");
  t[0xDD] = X("Data_var_tag not implemented");
  t[0xDE] = X("Gdb_var_tag not implemented");
  t[0xDF] = X("Unable to find pic_var_tag length");
  t[0xE0] = X("Unable to find text_var_tag length");
  t[0xE1] = X("fig_tag");
  t[0xE2] = X("mac_tag");
  t[0xE9] = X("End_tag/End_of_segment");
  t[0xF3] = X("Asm programs not implemented");
  t[0xF8] = X("3rd party data");
  return t;
}

table instruction_table() {
  table t;
  using s = ti_special;
  t[1] = E(&fn_ClrDraw, "ClrDraw");
  t[2] = E(&fn_ClrGraph, "ClrGraph");
  t[3] = W("ClrHome");
  t[4] = E(&fn_ClrIO, "ClrIO");
  t[5] = W("ClrTable");
  t[6] = SP(s::custom_block);
  t[7] = SP(s::continue_loop);
  t[8] = SP(s::dialog_block);
  t[9] = E(&fn_DispG, "DispG");
  t[10] = W("DispTbl");
  t[11] = M(&fn_ti_else, "ti_else");
  for (int k = 12; k <= 21; ++k) t[k] = SP(s::end_structure);
  t[22] = SP(s::exit_loop);
  t[23] = SP(s::func_block);
  t[24] = SP(s::loop_block);
  t[25] = SP(s::prgm_block);
  t[26] = T("showStat");
  t[27] = M(&fn_ti_stop, "ti_stop");
  t[28] = M(&fn_ti_then, "ti_then");
  t[29] = SP(s::toolbar_block);
  t[30] = T("Trace");
  t[31] = SP(s::try_block);
  const char* const zooms[] = {"ZoomBox", "ZoomData", "ZoomDec", "ZoomFit", "ZoomIn",  "ZoomInt", "ZoomOut",
                               "ZoomPrev", "ZoomRcl", "ZoomSqr", "ZoomStd", "ZoomSto", "ZoomTrig"};
  for (int k = 0; k < 13; ++k) t[32 + k] = T(zooms[k]);
  t[45] = U(&fn_plotfunc, "plotfunc");
  t[46] = U(&fn_DrawInv, "DrawInv");
  t[47] = U(&fn_goto, "goto");
  t[48] = U(&fn_label, "label");
  t[49] = U(&fn_Get, "Get");
  t[50] = N("Send", 1);
  t[51] = U(&fn_GetCalc, "GetCalc");
  t[52] = N("SendCalc", 1);
  t[53] = U(&fn_NewFold, "NewFold");
  t[54] = N("printObj", 1);
  t[55] = N("RclGDB", 1);
  t[56] = N("StoGDB", 1);
  t[57] = M(&fn_ti_elseif, "ti_elseif");
  t[58] = SP(s::if_single);
  t[59] = SP(s::if_block);
  t[60] = U(&fn_RandSeed, "RandSeed");
  t[61] = SP(s::while_block);
  t[62] = B(&fn_LineTan, "LineTan");
  t[63] = B(&fn_CopyVar, "CopyVar");
  t[64] = N("Rename", 2);
  t[65] = N("Style", 2);
  t[66] = N("Fill", 2);
  t[67] = B(&fn_Request, "Request");
  t[68] = B(&fn_PopUp, "PopUp");
  t[69] = N("PtChg", 2);
  t[70] = B(&fn_PtOff, "PtOff");
  t[71] = B(&fn_PtOn, "PtOn");
  t[72] = N("PxlChg", 2);
  t[73] = B(&fn_PxlOff, "PxlOff");
  t[74] = B(&fn_PxlOn, "PxlOn");
  t[75] = N("MoveVar", 0);
  t[76] = V(&fn_DropDown, "DropDown");
  t[77] = V(&fn_Output, "Output");
  t[78] = V(&fn_PtText, "PtText");
  t[79] = N("PxlText", 0);
  t[80] = V(&fn_DrawSlp, "DrawSlp");
  t[81] = V(&fn_Pause, "Pause");
  t[82] = V(&fn_return, "return");
  t[83] = V(&fn_Input, "Input");
  t[84] = N("PlotsOff", 0);
  t[85] = N("PlotsOn", 0);
  t[86] = V(&fn_Title, "Title");
  t[87] = N("Item", 0);
  t[88] = V(&fn_InputStr, "InputStr");
  t[89] = V(&fn_LineHorz, "LineHorz");
  t[90] = V(&fn_LineVert, "LineVert");
  t[91] = N("PxlHorz", 0);
  t[92] = N("PxlVert", 0);
  t[93] = N("AndPic", 0);
  t[94] = V(&fn_RclPic, "RclPic");
  t[95] = V(&fn_RplcPic, "RplcPic");
  t[96] = N("XorPic", 0);
  t[97] = N("DrawPol", 0);
  t[98] = V(&fn_Text, "Text");
  t[99] = N("OneVar", 0);
  t[100] = V(&fn_StoPic, "StoPic");
  t[101] = V(&fn_Graph, "Graph");
  t[102] = N("Table", 0);
  t[103] = V(&fn_NewPic, "NewPic");
  t[104] = V(&fn_DrawParm, "DrawParm");
  t[105] = V(&fn_CyclePic, "CyclePic");
  const char* const regressions[] = {"CubicReg", "ExpReg", "LinReg", "LnReg", "MedMed", "PowerReg", "QuadReg", "QuartReg"};
  for (int k = 0; k < 8; ++k) t[106 + k] = N(regressions[k], 0);
  t[114] = N("TwoVar", 0);
  t[115] = N("Shade", 0);
  t[116] = SP(s::for_block);
  t[117] = V(&fn_Circle, "Circle");
  t[118] = N("PxlCrcl", 0);
  t[119] = N("NewPlot", 0);
  t[120] = V(&fn_Line, "Line");
  t[121] = N("PxlLine", 0);
  t[122] = V(&fn_print, "print");
  t[123] = N("FnOff", 0);
  t[124] = N("FnOn", 0);
  t[125] = SP(s::local);
  t[126] = U(&fn_DelFold, "DelFold");
  t[127] = V(&fn_DelVar, "DelVar");
  t[128] = N("Lock", 0);
  t[129] = V(&fn_Prompt, "Prompt");
  t[130] = V(&fn_SortA, "SortA");
  t[131] = V(&fn_SortD, "SortD");
  t[132] = N("Unlock", 0);
  t[133] = N("NewData", 0);
  t[134] = SP(s::define);
  t[135] = M(&fn_ti_else_try, "ti_else_try");
  t[136] = T("ClrErr");
  t[137] = T("PassErr");
  t[138] = E(&fn_DispHome, "DispHome");
  t[139] = V(&fn_Exec, "Exec");
  t[140] = V(&fn_Archive, "Archive");
  t[141] = V(&fn_Unarchiv, "Unarchiv");
  t[142] = V(&fn_LU, "LU");
  t[143] = V(&fn_QR, "QR");
  t[144] = N("BldData", 0);
  t[145] = U(&fn_DrwCtour, "DrwCtour");
  t[146] = T("NewProb");
  t[147] = N("SinReg", 0);
  t[148] = N("Logistic", 0);
  t[149] = T("CustmOn");
  t[150] = T("CustmOff");
  t[151] = N("SendChat", 1);
  return t;
}

table secondary_table() {
  table t;
  t[1] = U(&fn_hash, "#");
  t[2] = N("getKey", 0);
  t[3] = N("getFold", 0);
  t[4] = V(&fn_window_switch, "window_switch");
  t[5] = N("UnitConv", 2);
  t[6] = U(&fn_ord, "ord");
  t[7] = U(&fn_expr, "expr");
  t[8] = U(&fn_char, "char");
  t[9] = U(&fn_string, "string");
  t[10] = U(&fn_getType, "getType");
  t[11] = N("getMode", 1);
  t[12] = U(&fn_SetFold, "SetFold");
  t[13] = N("ptTest", 2);
  t[14] = N("PxlTest", 2);
  t[15] = N("setGraph", 2);
  t[16] = N("setTable", 2);
  t[17] = N("setMode", 0);
  t[18] = V(&fn_format, "format");
  t[19] = V(&fn_inString, "inString");
  t[20] = S(&fn_append, "append");
  t[21] = N("DD", 1);
  t[22] = N("->DMS", 1);
  t[23] = N(">Rect", 1);
  t[24] = N(">Polar", 1);
  t[25] = N(">Cylind", 1);
  t[26] = N(">Sphere", 1);
  for (int k = 27; k <= 37; ++k) t[k] = X("Parser internal token");
  t[38] = N("polCplx", 0);
  t[39] = N("tmpCnv", 2);
  t[40] = N("DtmpCnv", 2);
  t[41] = N("getUnits", 0);
  t[42] = N("setUnits", 1);
  t[43] = N("0b", 1);
  t[44] = N("0h", 1);
  t[45] = N(">Bin", 1);
  t[46] = N(">Dec", 1);
  t[47] = N(">Hex", 1);
  t[48] = B(&fn_det, "det");
  t[49] = B(&fn_ref, "ref");
  t[50] = B(&fn_rref, "rref");
  t[51] = V(&fn_simult, "simult");
  t[52] = N("getConfg", 0);
  t[53] = B(&fn_semi_augment, "semi_augment");
  t[58] = B(&fn_variance, "variance");
  return t;
}

}  // namespace

const ti_row& ti_main_row(unsigned char tag) {
  static const table rows = main_table();
  return rows[tag];
}

const ti_row& ti_instruction_row(unsigned char number) {
  static const table rows = instruction_table();
  return rows[number];
}

const ti_row& ti_secondary_row(unsigned char number) {
  static const table rows = secondary_table();
  return rows[number];
}

function_ref ti_row_command(const ti_row& row) { return *row.command; }

}  // namespace zarn
