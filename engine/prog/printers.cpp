// Stand-in until the printers of the language constructs are built. No
// command object carries it yet: the calculator commands come later.
#include "prog/printers.h"

#include "values/errors.h"

namespace zarn {

std::string prefix_instruction_printer(const gen&, const std::string&, const eval_context*) {
  not_yet_available("calculator instructions");
}

}  // namespace zarn
