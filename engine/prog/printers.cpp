#include "prog/printers.h"

#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {

std::string prefix_instruction_printer(const gen& args, const std::string& name, const eval_context* ctx) {
  if (args.type == _VECT && args.subtype == VECT_SEQUENCE && args.vect().empty()) return name + " ";
  return name + " " + gen_print(args, ctx);
}

}  // namespace zarn
