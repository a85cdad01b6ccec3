/*
 * Both printers ignore their arguments and leave through not_yet_available with their own name, so
 * neither returns a string.
 */
#include "compat/french_printers.h"

#include "values/errors.h"

namespace zarn {

std::string ti_si_printer(const gen&, const std::string&, const eval_context*) { not_yet_available("ti_si_printer"); }
std::string print_french_loop(const gen&, const std::string&, const eval_context*) {
  not_yet_available("print_french_loop");
}

}  // namespace zarn
