#include "plot/geometry_standins.h"

#include <deque>
#include <string>
#include <vector>

#include "input/tokens.h"
#include "prog/printers.h"
#include "session/context.h"
#include "values/errors.h"
#include "values/function.h"
#include "values/function_ref.h"

namespace zarn {

namespace {

// The handler of every command below: the name comes from the command being
// evaluated.
gen geometry_standin(const gen&, const eval_context* ctx) {
  const auto& names = eval_context_function_name_stack(ctx);
  not_yet_available(names.empty() || names.back() == nullptr ? std::string("plane geometry") : *names.back());
}

struct standin_row {
  const char* name;
  int quoted;
  bool instruction;  // a calculator instruction, printed as typed
};

// In the order of the command table; point, vector and the commands
// registered elsewhere (line, half_line, segment, circle, translation, the
// parametric and polar plots, the points, lines, parallels, polygons and
// barycenters of plane geometry, midpoint, center, arc and dot_paper, the
// parametric equations and membership tests, the distances and perimeter)
// are not repeated.
const standin_row standin_rows[] = {
    {"altitude", 0, false},
    {"bisector", 0, false},
    {"exbisector", 0, false},
    {"median_line", 0, false},
    {"circumcircle", 0, false},
    {"orthocenter", 0, false},
    {"incircle", 0, false},
    {"excircle", 0, false},
    {"reflection", 0, false},
    {"rotation", 0, false},
    {"projection", 0, false},
    {"homothety", 0, false},
    {"inversion", 0, false},
    {"similarity", 0, false},
    {"ellipse", 0, false},
    {"hyperbola", 0, false},
    {"parabola", 0, false},
    {"conic", 0, false},
    {"switch_axes", 0, false},
    {"envelope", 0, false},
};

// The objects live in static storage, as registered objects do, and are
// destroyed at exit.
std::deque<unary_function_eval>& standin_storage() {
  static std::deque<unary_function_eval> storage;
  return storage;
}

std::vector<const unary_function_eval*>& standin_objects() {
  static std::vector<const unary_function_eval*> objects;
  return objects;
}

}  // namespace

const std::vector<const unary_function_eval*>& geometry_standin_objects() { return standin_objects(); }

void register_geometry_standin_commands() {
  std::vector<const unary_function_eval*>& objects = standin_objects();
  if (!objects.empty()) return;
  std::deque<unary_function_eval>& storage = standin_storage();
  for (const standin_row& row : standin_rows) {
    if (row.instruction)
      storage.emplace_back(geometry_standin, row.name, prefix_instruction_printer, nullptr, 0);
    else
      storage.emplace_back(geometry_standin, row.name);
    objects.push_back(&storage.back());
    function_ref_register(&storage.back(), row.quoted, row.instruction ? T_RETURN : 1);
  }
}

}  // namespace zarn
