// PSTricks drawing of one plane graphic object: a point, segment, vector,
// line, half-line, circle or arc, polygon or sampled curve, with its
// colour, line width, fill and legend, clipped to a window. The pictures of
// export/pstricks_picture.h frame these drawings.
//
// A drawing goes to a document text, whose numbers are written as "%.4f",
// to a formula text, whose numbers are written as "%13.6f", or to both.
// The vertices of a polygon path are "%13.6f" in both.
#pragma once

#include <string>

#include "values/gen.h"
#include "values/vecteur.h"

namespace zarn {

struct eval_context;

struct pstricks_window {
  double xmin, ymin, xmax, ymax;
};

struct pstricks_point {
  double x = 0, y = 0;
};

// What graphic_to_pstricks reports about the legend of the object drawn.
struct pstricks_legend_place {
  double x = 0, y = 0;          // where the legend goes
  bool may_have_legend = true;  // false for segments
  int quadrant = 0;             // 0..3: 45, 135, 225 or 315 degrees
  int colour = 0;               // colour number
};

// Style tables.
// 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 47 darkgray, 49 gray, 50 lightgray, any other black.
std::string pstricks_colour_name(int colour);
// 1 square*, 2 x, 3 +, any other * (as [dotstyle=...]).
std::string pstricks_dot_style(int shape);
// "{->}" for a vector (subtype VECT_VECTOR), else nothing.
std::string pstricks_arrow(int geometry_subtype);
// "linestyle=none,fillstyle=solid," for a filled object, else nothing.
std::string pstricks_fill_style(bool filled);

// The attribute word of the object vector A: the display word of A[1] (an
// integer, a list or color(list) led by one, see pnt_display_word), else 0.
int pstricks_attribute_word(const vecteur& A);

// (x, y) lies in the window, edges included.
bool point_in_window(double x, double y, const pstricks_window& w);

// The visible part P..Q of the segment or vector (subtype 5, 7 or any
// other but 6) from A to B, in the direction from A to B, or the chord of
// the line (subtype 6) through A and B across the window. False when
// nothing is visible.
bool clip_segment_to_window(pstricks_point A, pstricks_point B, const pstricks_window& w, int geometry_subtype,
                            pstricks_point& P, pstricks_point& Q);

// Draws the object pnt(A) to document and/or formula (either may be null):
// its line settings, then its shape. Returns 1 when a shape was drawn, 0
// when the object's coordinates do not approximate to doubles; place tells
// where its legend goes.
int graphic_to_pstricks(std::string* document, const vecteur& A, const pstricks_window& w,
                        pstricks_legend_place& place, std::string* formula, const eval_context* ctx);

// Writes the legend of pnt(A) (A has at least three elements) as a \uput at
// place, set off by 0.1 / unit: the text of A[2] in the object's colour,
// in math mode when it names a Greek letter, else escaped.
void pstricks_legend(std::string* document, const vecteur& A, const pstricks_legend_place& place, double unit,
                     std::string* formula);

}  // namespace zarn
