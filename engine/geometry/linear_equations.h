// Lines and planes from linear equations: one equation in two variables is
// a line of the plane, two equations in three variables a line of space,
// and (for the plane command) one equation in three variables a plane.
#pragma once

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

// args: an equation (or an expression read as expression = 0), then a
// second equation or the variable names, then display options. Variables
// default to x, y and z (a variable x that holds a value is reported on the
// log, "Variable x should be purged"). An equation is linear only when all
// its second derivatives, mixed ones included, are zero.
// - One equation a X + b Y (+ c Z) + d = 0: with plane false the line
//   [V, W] of the plane with direction b - i a (i a when b = 0), V on an
//   axis; with plane true the plane hyperplan(normal [a, b, c], point).
// - Two equations (plane false only): the line [R, R + h] of space, h the
//   cross product of the two normals and R the common point with its
//   coordinate along h's last non-zero component set to 0.
// Errors: no data "Invalid dimension"; variables that are not distinct
// plain identifiers, an equation without a variable term or not linear,
// two equations for a plane: "Bad Argument Value"; two equations not both
// linear "Non linear equations", parallel or equal planes "Parallel plans"
// (each followed by " Error: Bad Argument Value").
gen line_or_plane_from_equations(const vecteur& args, bool plane, const eval_context* ctx);

// left side - right side of an equation; any other value as it is.
gen equation_difference(const gen& e);

}  // namespace zarn
