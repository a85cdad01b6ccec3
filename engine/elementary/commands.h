// The command table of the elementary functions: the elementary and
// special functions, the operators as commands, comparisons and logic,
// integer division and remainders, substitution and evaluation, and a few
// session commands; the exact constants and the operator lists that other
// subsystems read.
//
// Every command is a static object built once by
// register_elementary_commands() and reached through its global
// function_ref; code recognises a node's operator by comparing object
// pointers with these references, never by name.
#pragma once

#include <string>
#include <vector>

#include "values/function.h"
#include "values/function_ref.h"
#include "values/gen.h"

namespace zarn {

// The 112 commands, in the order in which they are built and registered.
// Names with blanks (" && ", " || ", " xor ") keep them: the infix printer
// puts the name between the operands. Not entered in the scanner's name
// table: not, +, *, ^, <, <=, >, >=, !=, =, ==, &^, &*, of, at, " && ",
// " || ", " xor ", both subs and multistring; the other 91 names are.
extern function_ref fn_rm_a_z;           // "rm_a_z"
extern function_ref fn_rm_all_vars;      // "rm_all_vars"
extern function_ref fn_id;               // "id"
extern function_ref fn_not;              // "not"
extern function_ref fn_minus;            // "-"
extern function_ref fn_inv;              // "inv"
extern function_ref fn_ln;               // "ln"
extern function_ref fn_log10;            // "log10"
extern function_ref fn_alog10;           // "alog10"
extern function_ref fn_atan;             // "atan"
extern function_ref fn_exp;              // "exp"
extern function_ref fn_sqrt;             // "sqrt"
extern function_ref fn_sq;               // "sq"
extern function_ref fn_cos;              // "cos"
extern function_ref fn_sin;              // "sin"
extern function_ref fn_tan;              // "tan"
extern function_ref fn_asin;             // "asin"
extern function_ref fn_acos;             // "acos"
extern function_ref fn_sinh;             // "sinh"
extern function_ref fn_cosh;             // "cosh"
extern function_ref fn_tanh;             // "tanh"
extern function_ref fn_asinh;            // "asinh"
extern function_ref fn_acosh;            // "acosh"
extern function_ref fn_atanh;            // "atanh"
extern function_ref fn_quote;            // "quote"
extern function_ref fn_unquote;          // "unquote"
extern function_ref fn_order_size;       // "order_size"
extern function_ref fn_re;               // "re"
extern function_ref fn_im;               // "im"
extern function_ref fn_conj;             // "conj"
extern function_ref fn_sign;             // "sign"
extern function_ref fn_abs;              // "abs"
extern function_ref fn_arg;              // "arg"
extern function_ref fn_cyclotomic;       // "cyclotomic"
extern function_ref fn_sto;              // "sto"
extern function_ref fn_array_sto;        // "array_sto"
extern function_ref fn_increment;        // "increment"
extern function_ref fn_decrement;        // "decrement"
extern function_ref fn_multcrement;      // "multcrement"
extern function_ref fn_divcrement;       // "divcrement"
extern function_ref fn_assume;           // "assume"
extern function_ref fn_plus;             // "+"
extern function_ref fn_times;            // "*"
extern function_ref fn_pow;              // "^"
extern function_ref fn_printpow;         // "printpow"
extern function_ref fn_powmod;           // "powmod"
extern function_ref fn_less;             // "<"
extern function_ref fn_less_equal;       // "<="
extern function_ref fn_greater;          // ">"
extern function_ref fn_greater_equal;    // ">="
extern function_ref fn_unequal;          // "!="
extern function_ref fn_of;               // "of"
extern function_ref fn_at;               // "at"
extern function_ref fn_table;            // "table"
extern function_ref fn_and;              // " && "
extern function_ref fn_or;               // " || "
extern function_ref fn_xor;              // " xor "
extern function_ref fn_min;              // "min"
extern function_ref fn_max;              // "max"
extern function_ref fn_gcd;              // "gcd"
extern function_ref fn_lcm;              // "lcm"
extern function_ref fn_egcd;             // "egcd"
extern function_ref fn_iegcd;            // "iegcd"
extern function_ref fn_bezout_entiers;   // "bezout_entiers"
extern function_ref fn_equal;            // "="
extern function_ref fn_same;             // "=="
extern function_ref fn_smod;             // "smod"
extern function_ref fn_rdiv;             // "rdiv"
extern function_ref fn_irem;             // "irem"
extern function_ref fn_mods;             // "mods"
extern function_ref fn_ampersand_pow;    // "&^"
extern function_ref fn_iquo;             // "iquo"
extern function_ref fn_iquorem;          // "iquorem"
extern function_ref fn_quorem;           // "quorem"
extern function_ref fn_quo;              // "quo"
extern function_ref fn_rem;              // "rem"
extern function_ref fn_floor;            // "floor"
extern function_ref fn_ceil;             // "ceil"
extern function_ref fn_round;            // "round"
extern function_ref fn_print;            // "print"
extern function_ref fn_is_prime;         // "is_prime"
extern function_ref fn_is_pseudoprime;   // "is_pseudoprime"
extern function_ref fn_nextprime;        // "nextprime"
extern function_ref fn_prevprime;        // "prevprime"
extern function_ref fn_jacobi_symbol;    // "jacobi_symbol"
extern function_ref fn_legendre_symbol;  // "legendre_symbol"
extern function_ref fn_ichinrem;         // "ichinrem"
extern function_ref fn_fracmod;          // "fracmod"
extern function_ref fn_iratrecon;        // "iratrecon"
extern function_ref fn_chinrem;          // "chinrem"
extern function_ref fn_factorial;        // "factorial"
extern function_ref fn_comb;             // "comb"
extern function_ref fn_perm;             // "perm"
extern function_ref fn_evalf;            // "evalf"
extern function_ref fn_eval;             // "eval"
extern function_ref fn_evalm;            // "evalm"
extern function_ref fn_ampersand_times;  // "&*"
extern function_ref fn_subst;            // "subst"
extern function_ref fn_subs;             // "subs"
extern function_ref fn_maple_subs;       // "subs"
extern function_ref fn_version;          // "version"
extern function_ref fn_multistring;      // "multistring"
extern function_ref fn_lnGamma_minus;    // "lnGamma_minus"
extern function_ref fn_Gamma;            // "Gamma"
extern function_ref fn_Psi_minus_ln;     // "Psi_minus_ln"
extern function_ref fn_Psi;              // "Psi"
extern function_ref fn_percent;          // "%"
extern function_ref fn_Zeta;             // "Zeta"
extern function_ref fn_Eta;              // "Eta"
extern function_ref fn_erfs;             // "erfs"
extern function_ref fn_erf;              // "erf"
extern function_ref fn_erfc;             // "erfc"

// Handlers that other command tables register under further names of their
// own ("et", "ou", "non", "div"). Each has an object of its own there.
gen cmd_not(const gen& x);
gen cmd_and(const gen& args, const eval_context* ctx);
gen cmd_or(const gen& args, const eval_context* ctx);
gen cmd_iquo(const gen& args);
gen cmd_gcd(const gen& args);  // also "igcd"

// Node builders.
gen symb_not(const gen& x);
gen symb_inv(const gen& x);
gen symb_neg(const gen& x);
gen symb_or(const gen& a, const gen& b);
gen symb_and(const gen& a, const gen& b);
gen symb_pow(const gen& base, const gen& exponent);

// Exact constants, built after the commands in this order. a/b is the node
// *(a, inv(b)); sqrt(3) and sqrt(2) are what cmd_sqrt gives; a negation is
// gen_neg of the positive constant.
extern gen const_two_pi;                  // *(2, pi)
extern gen const_half_pi;                 // pi/2
extern gen const_plus_infinity;           // +(infinity)
extern gen const_minus_infinity;          // -(infinity)
extern gen const_half;                    // the fraction 1/2
extern gen const_minus_half;              // -(inv(2)), a node, not a fraction
extern gen const_sqrt3;                   // sqrt(3)
extern gen const_sqrt2;                   // sqrt(2)
extern gen const_minus_sqrt3_over_2;      // -(sqrt(3)/2)
extern gen const_minus_sqrt2_over_2;      // -(sqrt(2)/2)
extern gen const_minus_sqrt3_over_3;      // -(sqrt(3)/3)
extern gen const_minus_sqrt3;             // -sqrt(3)
extern gen const_minus_sqrt2;             // -sqrt(2)
extern gen const_sqrt3_over_2;            // sqrt(3)/2
extern gen const_sqrt2_over_2;            // sqrt(2)/2
extern gen const_sqrt3_over_3;            // sqrt(3)/3
extern gen const_two_minus_sqrt3;         // +(2, -sqrt(3))
extern gen const_sqrt3_minus_two;         // -(2 - sqrt(3))
extern gen const_two_plus_sqrt3;          // +(2, sqrt(3))
extern gen const_minus_two_minus_sqrt3;   // -(2 + sqrt(3))
extern gen const_degrees_per_radian;      // 180/pi
extern gen const_radians_per_degree;      // pi/180

// The names under which the scanner, the printer and the value model know
// some of these constants.
inline gen& plus_infinity = const_plus_infinity;
inline gen& minus_infinity = const_minus_infinity;
inline gen& plus_one_half = const_half;
inline gen& minus_one_half = const_minus_half;
inline gen& half_pi = const_half_pi;

// Lists of functions with a given property, copies of the references above
// in a fixed order. The lists called arrays end with a null reference so
// that function_ref_table_position can search them.
extern std::vector<function_ref> invertible_functions;           // exp, ln, sin ... atanh (14)
extern std::vector<function_ref> real_valued_functions;          // array of 16
extern std::vector<function_ref> trig_functions;                 // sin, cos, tan
extern std::vector<function_ref> inverse_trig_functions;         // asin, acos, atan
extern std::vector<function_ref> hyperbolic_functions;           // sinh, cosh, tanh
extern std::vector<function_ref> trig_hyperbolic_functions;      // the six above
extern std::vector<function_ref> rounding_functions;             // sign, floor, ceil, round
extern std::vector<function_ref> exp_function_list;              // exp
extern std::vector<function_ref> tan_function_list;              // tan
extern std::vector<function_ref> asin_function_list;             // asin
extern std::vector<function_ref> acos_function_list;             // acos
extern std::vector<function_ref> atan_function_list;             // atan
extern std::vector<function_ref> pow_function_list;              // ^
extern std::vector<function_ref> gamma_function_list;            // Gamma
extern std::vector<function_ref> factorial_function_list;        // factorial
extern std::vector<function_ref> ceil_function_list;             // ceil
extern std::vector<function_ref> integrable_functions;           // array of 11
extern std::vector<function_ref> integrable_by_parts_functions;  // array of 9
extern std::vector<function_ref> conjugate_commuting_functions;  // array of 20
extern std::vector<function_ref> relation_operators;             // =, <, <=, !=, >, >=

// The functions the limit code replaces by their asymptotic forms, and the
// forms, filled by the Taylor hooks of Gamma, Psi and erf when their objects
// are built. Entries point to the process-wide references, so an entry made
// before its reference is filled in stays valid.
extern std::vector<const function_ref*> asymptotic_rewrite_functions;
extern std::vector<unary_handler> asymptotic_rewrite_forms;

// The name under which f is printed in the context's language: the first
// translation of f's name for that language in the keyword files, else the
// name itself.
std::string function_name_in_language(const unary_function_abstract& f, const eval_context* ctx);

// Builds the commands, registers them, then builds the constants and lists.
void register_elementary_commands();

}  // namespace zarn
