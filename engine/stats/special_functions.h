// The distribution file's further commands: Euler's Beta function, the
// Airy functions (numeric through GSL), normally distributed random
// numbers and the inert four-argument operator moyal.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Gamma(a) Gamma(b) / Gamma(a + b). At immediate integers where a and
// a + b (or b and a + b) are both poles of Gamma and the other argument
// is not, the quotient of the residues: B(-m, k) = (-1)^k (k-1)! (m-k)! / m!
// for 1 <= k <= m; where a and b are both poles, the unsigned infinity.
gen gen_Beta(const gen& a, const gen& b, const eval_context* ctx);
// Beta(a, b) is gen_Beta; any other argument gives the node Beta(argument).
gen cmd_Beta(const gen& args, const eval_context* ctx);

// GSL's Ai and Bi in double precision of the numeric value of x when it is
// a double (elementwise over a list), otherwise the node Airy_Ai(x) or
// Airy_Bi(x).
gen cmd_Airy_Ai(const gen& x, const eval_context* ctx);
gen cmd_Airy_Bi(const gen& x, const eval_context* ctx);

// A standard normal draw: the cosine half of the Box-Muller transform of
// two draws of the process-wide 15-bit generator (crt_rand), the first
// drawn again while it is 0 so that its logarithm is finite.
double randnorm_draw();
// randNorm(mu, sigma): the numeric value of mu + sigma * randnorm_draw();
// any other argument is "Bad Argument Value".
gen cmd_randNorm(const gen& args, const eval_context* ctx);

// moyal(a, b, c, d) stays the unevaluated node moyal(a, b, c, d); anything
// but four arguments is "moyal/_moyal Error: Bad Argument Value".
gen cmd_moyal(const gen& args);
// Its LaTeX form: the arguments joined by "#".
std::string moyal_latex_printer(const gen& args, const std::string& name, const eval_context* ctx);

}  // namespace zarn
