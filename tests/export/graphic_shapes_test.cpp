// Graphic objects made by hand, of every wrong shape, through the LaTeX,
// PSTricks and SVG writers: each writer gives a text or raises an engine
// error, and never reads past the end of a list (the sanitizer build checks
// the accesses).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "export/latex.h"
#include "export/pstricks_picture.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "test_util.h"
#include "value_builders.h"

namespace zarn {
namespace {

// Builds malformed plot objects and feeds each one to three exporters, accepting either a returned
// text or a std::runtime_error. wrong_shapes crosses a table of bad geometries with a table of
// attributes, and the test passes each result on, bare and inside lists, through write_or_raise,
// which judges the outcome. The text itself is not compared with anything.
gen pnt_of(const vecteur& parts) { return gen_symbolic(fn_pnt, list(parts, VECT_PNT)); }
gen node(const function_ref& f, const gen& arg) { return gen_symbolic(f, arg); }

std::vector<gen> wrong_shapes() {
  const gen e = list({});
  std::vector<gen> geometries = {
      node(fn_circle, e),
      node(fn_circle, gen(3)),
      node(fn_circle, list({e})),
      node(fn_circle, list({list({gen(1)})})),
      node(fn_circle, list({list({gen(1)}, VECT_GROUP), gen(0)})),
      node(fn_circle, list({list({gen(-1), gen(1)}, VECT_GROUP), gen(0)}, VECT_PNT)),
      node(fn_circle, list({list({gen(-1), gen(1)}, VECT_GROUP), e, e}, VECT_PNT)),
      node(fn_curve, e),
      node(fn_curve, gen(3)),
      node(fn_curve, list({x()})),
      node(fn_curve, list({x(), gen(3)}, VECT_GROUP)),
      node(fn_curve, list({x(), e}, VECT_GROUP)),
      node(fn_curve, list({x(), list({e, list({gen(1)})})}, VECT_GROUP)),
      node(fn_hypersurface, e),
      node(fn_hypersurface, gen(5)),
      node(fn_hypersurface, list({ints({1, 2}), gen(0), gen(0)}, VECT_GROUP)),
      node(fn_hypersurface, list({list({gen(1), gen(2), gen(3), gen(4), e}), gen(0), gen(0)}, VECT_GROUP)),
      node(fn_segment, e),
      node(fn_half_line, list({gen(1)})),
      node(fn_line, e),
      node(fn_hyperplan, e),
      node(fn_hypersphere, list({gen(1)})),
      node(fn_pnt, e),
      node(fn_pnt, list({}, VECT_PNT)),
      list({gen(1)}, VECT_LINE),
      list({}, VECT_HALFLINE),
      list({x()}, VECT_VECTOR),
      list({}, VECT_GROUP),
      list({gen(1)}, VECT_GROUP),
      list({}, VECT_PNT),
      list({list({}, VECT_PNT)}, VECT_PNT),
      list({}, VECT_POINT),
      list({gen(1), gen(2)}, VECT_POINT),
      list({e}),
  };
  const std::vector<gen> attributes = {gen(0), e, str("red"), node(fn_color, e), node(fn_color, gen(3)),
                                       list({e, e}), sum({x(), gen(4)})};
  // These three have no attribute after the geometry: an argument that is no list, an empty list
  // and a list of one element.
  std::vector<gen> shapes = {node(fn_pnt, gen(3)), pnt_of({}), pnt_of({gen(1)})};
  // Nine shapes per geometry: one with no attribute, seven with each attribute in second place,
  // one with an empty list in third place.
  for (const gen& g : geometries) {
    shapes.push_back(pnt_of({g}));
    for (const gen& a : attributes) shapes.push_back(pnt_of({g, a, gen(0)}));
    shapes.push_back(pnt_of({g, gen(0), e}));
  }
  return shapes;
}

// The order of the handlers decides the verdict: std::out_of_range from a checked access is a
// std::logic_error, so it misses the first handler and fails the test. The failure is not fatal,
// so the remaining shapes still run.
template <class F>
void write_or_raise(F&& writer, const gen& g) {
  try {
    (void)writer();
  } catch (const std::runtime_error&) {
    // An engine error about the value is a proper answer.
  } catch (...) {
    ADD_FAILURE() << "not an engine error: " << text(g);
  }
}

TEST(GraphicShapes, WritersReadWrongShapesSafely) {
  const std::vector<gen> shapes = wrong_shapes();
  // Guards against a shrunken table passing unnoticed: 34 geometries times 9, plus 3, gives 309
  // shapes.
  ASSERT_GT(shapes.size(), 100u);
  for (const gen& g : shapes) {
    // In the third form a point with both geometry and attribute comes last, so the wrong shape is
    // met as an earlier member of the list.
    for (const gen& value : {g, list({g}), list({g, pnt_of({gen(1), gen(0)})})}) {
      write_or_raise([&] { return gen_to_latex(value, nullptr); }, value);
      write_or_raise([&] { return pstricks_picture_text(value, nullptr); }, value);
      write_or_raise(
          [&] {
            // A new string for each call, so no labels carry over between values.
            std::string labels;
            return value_to_svg(value, labels, nullptr);
          },
          value);
    }
  }
}

}  // namespace
}  // namespace zarn
