// Turtle graphics: the packed word and list form of the state, the entries
// each command records, the bound of the history, and paths that must come
// back to where they started.
#include "plot/turtle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/turtle_figures.h"
#include "session/interrupt.h"
#include "values/construct.h"
#include "test_util.h"

namespace zarn {
namespace {

gen run_in(const std::string& input, eval_context& ctx) {
  return gen_eval(parse(input, &ctx), eval_context_eval_level(&ctx), &ctx);
}

std::string run_text(const std::string& input, eval_context& ctx) {
  try {
    return gen_print(run_in(input, ctx), &ctx);
  } catch (const std::runtime_error& e) {
    return std::string("error: ") + e.what();
  }
}

turtle_state make_state(bool pen, bool visible, bool direct, int size, int colour) {
  turtle_state t;
  t.pen_down = pen;
  t.visible = visible;
  t.direct = direct;
  t.size = size;
  t.colour = colour;
  return t;
}

// The difference of two headings brought into [-180, 180).
double heading_gap(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d >= 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return d;
}

TEST(TurtleState, PackedWordTable) {
  const struct {
    turtle_state state;
    int word;
  } cases[] = {
      {turtle_state(), 83},                                    // fresh: pen down, shown, size 10
      {make_state(true, true, true, 10, 0), 87},               // counterclockwise arc
      {make_state(false, true, false, 10, 0), 82},             // pen up
      {make_state(true, false, true, 0, 0), 5},                // pen down, hidden, direct, size 0
      {make_state(true, true, false, 255, 0), 3 + (255 << 3)}, // the widest size
      {make_state(true, true, false, 10, 7), 83 + (7 << 11)},  // white
      {make_state(true, true, false, 10, -1), 83 - 2048},      // a negative colour keeps its sign
      {make_state(false, false, false, 0, 1000), 1000 << 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(turtle_state_pack_flags(c.state), c.word) << c.word;
    // The list form carries the word and comes back as the same state.
    const gen list = turtle_state_to_gen(c.state);
    ASSERT_TRUE(is_list_of(list, 6));
    EXPECT_EQ(list.subtype, VECT_LIST);
    EXPECT_EQ(list.vect()[3].type, _SMALLINT_);
    EXPECT_EQ(list.vect()[3].val, c.word);
    const turtle_state back = turtle_state_from_gen(list.vect());
    EXPECT_EQ(back.pen_down, c.state.pen_down) << c.word;
    EXPECT_EQ(back.visible, c.state.visible) << c.word;
    EXPECT_EQ(back.direct, c.state.direct) << c.word;
    EXPECT_EQ(back.size, c.state.size) << c.word;
    EXPECT_EQ(back.colour, c.state.colour) << c.word;
  }
  // Only the low 8 bits of the size are packed.
  const turtle_state wide = make_state(true, true, false, 256 + 12, 0);
  EXPECT_EQ(turtle_state_pack_flags(wide), 3 + (12 << 3));
  EXPECT_EQ(turtle_state_from_gen(turtle_state_to_gen(wide).vect()).size, 12);
}

TEST(TurtleState, ListFormFields) {
  turtle_state t;
  t.x = 1.5;
  t.y = -2.25;
  t.heading = 300.0;
  t.figure = -4;
  t.text = "abc";
  EXPECT_EQ(text(turtle_state_to_gen(t)), "[1.5,-2.25,300.0,83,-4,\"abc\"]");
  const turtle_state back = turtle_state_from_gen(turtle_state_to_gen(t).vect());
  EXPECT_EQ(back.x, 1.5);
  EXPECT_EQ(back.y, -2.25);
  EXPECT_EQ(back.heading, 300.0);
  EXPECT_EQ(back.figure, -4);
  EXPECT_EQ(back.text, "abc");
  // Five elements are enough; a sixth that is not a string gives no text.
  EXPECT_EQ(turtle_state_from_gen({gen(1.0), gen(2.0), gen(3.0), gen(82), gen(0)}).text, "");
  EXPECT_EQ(turtle_state_from_gen({gen(1.0), gen(2.0), gen(3.0), gen(82), gen(0), gen(5)}).text, "");
  EXPECT_FALSE(turtle_state_from_gen({gen(1.0), gen(2.0), gen(3.0), gen(82), gen(0)}).pen_down);
}

TEST(TurtleState, WrongLayoutsAreRefused) {
  const std::vector<vecteur> lists = {
      {},
      {gen(1.0), gen(2.0), gen(3.0), gen(83)},                             // four elements
      {gen(1), gen(2.0), gen(3.0), gen(83), gen(0)},                       // integer x
      {gen(1.0), gen(2.0), gen_from_string("h"), gen(83), gen(0)},         // heading not a double
      {gen(1.0), gen(2.0), gen(3.0), gen(83.0), gen(0)},                   // word not an integer
      {gen(1.0), gen(2.0), gen(3.0), gen(83), gen_from_string("figure")},  // figure not an integer
  };
  for (const vecteur& v : lists)
    EXPECT_NE(error_text([&] { turtle_state_from_gen(v); }).find("Bad Argument Value"), std::string::npos)
        << text(v);
  // The list of states skips what is not a list, and refuses a list of the
  // wrong layout.
  const vecteur states = {turtle_state_to_gen(turtle_state()), gen(7), gen_from_string("x"),
                          turtle_state_to_gen(make_state(false, true, false, 3, 2))};
  const std::vector<turtle_state> read = turtle_states_from_list(states);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].size, 3);
  EXPECT_EQ(read[1].colour, 2);
  EXPECT_NE(error_text([&] { turtle_states_from_list({gen_from_vecteur(vecteur_of2(gen(1.0), gen(2.0)))}); })
                .find("Bad Argument Value"),
            std::string::npos);
}

// The entries each command adds to the history of a fresh turtle (which
// holds one state); commands that fail add none.
TEST(TurtleHistory, EntriesPerCommand) {
  const struct {
    const char* input;
    std::size_t added;
  } cases[] = {
      {"avance", 1},
      {"recule(5)", 1},
      {"tourne_gauche", 1},
      {"cap()", 0},
      {"cap(30)", 1},
      {"vers([0,0])", 1},
      {"crayon()", 0},
      {"crayon(red)", 1},
      {"position()", 0},
      {"position([0,0])", 2},
      {"position([a,2])", 0},
      {"leve_crayon;cache_tortue", 2},
      {"saute(5)", 3},
      {"pas_de_cote(5)", 5},
      {"efface(20)", 3},
      {"repete(3,avance,tourne_gauche)", 6},
      {"rond(20)", 1},
      {"disque([10,90])", 1},
      {"disque_centre(10)", 9},
      {"polygone_rempli(-4)", 1},
      {"rectangle_plein([20,10])", 9},
      {"triangle_plein(30)", 7},
      {"dessine_tortue()", 10},
      {"dessine_tortue(1)", 9},
      {"ecris(\"a\")", 1},
      {"ecris([\"a\",12,40,50])", 5},
      {"signe(\"a\")", 5},
      // Failures.
      {"avance(x)", 0},
      {"tourne_droite(y)", 0},
      {"vers([1])", 0},
      {"repete(2.5,avance)", 0},
      {"rond([20])", 0},
      {"polygone_rempli(1)", 0},
  };
  for (const auto& c : cases) {
    eval_context ctx;
    ASSERT_EQ(eval_context_turtle_history(&ctx).size(), 1u);
    run_text(c.input, ctx);
    EXPECT_EQ(eval_context_turtle_history(&ctx).size(), 1 + c.added) << c.input;
  }
}

TEST(TurtleHistory, RecordedStatesAreWhatTheCommandsReturn) {
  eval_context ctx;
  const std::string result = run_text("avance(30)", ctx);
  EXPECT_EQ(result, "[180.0,150.0,0.0,83,0,\"\"]");
  EXPECT_EQ(text(turtle_state_to_gen(eval_context_turtle_history(&ctx).back())), result);
  // position with coordinates: the first entry keeps the heading as given,
  // the second is brought into [0, 360).
  run_text("position([1,2,-90])", ctx);
  const std::vector<turtle_state>& h = eval_context_turtle_history(&ctx);
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[2].heading, -90.0);
  EXPECT_EQ(h[3].heading, 270.0);
  // A failing command leaves the state as it was.
  const turtle_state before = eval_context_turtle(&ctx);
  EXPECT_EQ(run_text("avance(z)", ctx), "error: avance Bad Argument Value");
  EXPECT_EQ(run_text("vers([z,1])", ctx), "error: vers Bad Argument Value");
  EXPECT_EQ(eval_context_turtle(&ctx).x, before.x);
  EXPECT_EQ(eval_context_turtle(&ctx).heading, before.heading);
  // efface() leaves exactly one state, the initial one.
  run_text("crayon(blue);efface()", ctx);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(text(turtle_state_to_gen(h[0])), "[150.0,150.0,0.0,83,0,\"\"]");
  EXPECT_EQ(text(turtle_current_gen(&ctx)), "[150.0,150.0,0.0,83,0,\"\"]");
}

TEST(TurtleHistory, FullHistoryRefusesNewStates) {
  eval_context ctx;
  std::vector<turtle_state>& h = eval_context_turtle_history(&ctx);
  h.resize(turtle_history_limit - 1);
  EXPECT_EQ(run_text("avance", ctx), "[160.0,150.0,0.0,83,0,\"\"]");
  ASSERT_EQ(h.size(), turtle_history_limit);
  const std::string full = "error: Turtle history full Error: Bad Argument Value";
  for (const char* input : {"avance", "tourne_gauche", "crayon(red)", "position([0,0])", "rond(20)",
                            "polygone_rempli(-3)", "ecris(\"a\")", "signe(\"a\")", "repete(2,avance)"})
    EXPECT_EQ(run_text(input, ctx), full) << input;
  // Nothing changed, nothing was added; the queries still answer.
  EXPECT_EQ(h.size(), turtle_history_limit);
  EXPECT_EQ(text(turtle_current_gen(&ctx)), "[160.0,150.0,0.0,83,0,\"\"]");
  EXPECT_EQ(run_text("position()", ctx), "[160.0,150.0]");
  // position records two entries: with room for one it records none.
  h.pop_back();
  EXPECT_EQ(run_text("position([0,0])", ctx), full);
  EXPECT_EQ(h.size(), turtle_history_limit - 1);
  EXPECT_EQ(eval_context_turtle(&ctx).x, 160.0);
  // efface() empties it.
  EXPECT_EQ(run_text("efface()", ctx), "[150.0,150.0,0.0,83,0,\"\"]");
  EXPECT_EQ(h.size(), 1u);
}

TEST(TurtleRepete, StopsAtAnInterruptionRequest) {
  eval_context ctx;
  const gen args = parse("repete(1000000000,avance)", &ctx).symb().argument;
  ctrl_c_flag = 1;
  EXPECT_EQ(error_text([&] { cmd_repete(args, &ctx); }), "Stopped by Ctrl-C");
  EXPECT_EQ(ctrl_c_flag, 0);
  EXPECT_EQ(eval_context_turtle_history(&ctx).size(), 1u);
}

// The instructions reach repete unevaluated and run in order each round
// (1 + 2 + 3 units forward).
TEST(TurtleRepete, InstructionsAreEvaluatedEachRound) {
  eval_context ctx;
  EXPECT_EQ(run_text("k:=0;repete(3,(k:=k+1),avance(k));k", ctx), "0,[3,[156.0,150.0,0.0,83,0,\"\"]],3");
  EXPECT_EQ(fn_repete.quoted, 1);
}

// repete(n, avance(d), tourne_gauche(360/n)) draws a regular n-gon: its
// vertices are those of the closed form of the geometric sum, and the
// turtle comes back to its start and heading.
TEST(TurtleClosedPaths, RegularPolygons) {
  const double d = 17.5, x0 = 37.5, y0 = -12.25, h0 = 23.0;
  const double k = std::acos(-1.0) / 180.0;
  for (int n = 3; n <= 12; ++n) {
    eval_context ctx;
    run_text("position([37.5,-12.25,23.0])", ctx);
    const std::size_t first = eval_context_turtle_history(&ctx).size();
    run_text("repete(" + std::to_string(n) + ",avance(17.5),tourne_gauche(360/" + std::to_string(n) + "))", ctx);
    const std::vector<turtle_state>& h = eval_context_turtle_history(&ctx);
    ASSERT_EQ(h.size(), first + 2 * static_cast<std::size_t>(n)) << n;
    const double theta = 360.0 / n;
    for (int j = 1; j <= n; ++j) {
      // After j sides: P0 + d sin(j theta/2)/sin(theta/2) (cos, sin) of
      // h0 + (j - 1) theta/2.
      const double chord = d * std::sin(j * theta / 2 * k) / std::sin(theta / 2 * k);
      const double along = (h0 + (j - 1) * theta / 2) * k;
      const turtle_state& v = h[first + 2 * (j - 1)];
      EXPECT_NEAR(v.x, x0 + chord * std::cos(along), 1e-9) << n << " vertex " << j;
      EXPECT_NEAR(v.y, y0 + chord * std::sin(along), 1e-9) << n << " vertex " << j;
    }
    const turtle_state& end = eval_context_turtle(&ctx);
    EXPECT_NEAR(end.x, x0, 1e-9) << n;
    EXPECT_NEAR(end.y, y0, 1e-9) << n;
    EXPECT_NEAR(heading_gap(end.heading, h0), 0.0, 1e-9) << n;
  }
}

// Full circles, centred discs and filled triangles and rectangles end in
// the state they started in, from any start.
TEST(TurtleClosedPaths, FiguresEndWhereTheyStarted) {
  const char* starts[] = {"position([150,150,0])", "position([-40.5,12,37])", "position([3,400,300])",
                          "position([0,0,359.5]);leve_crayon;baisse_crayon"};
  const char* figures[] = {"rond(1)",
                           "rond(20)",
                           "rond(-20)",
                           "rond(12.9)",
                           "rond(600)",
                           "rond([20,360])",
                           "rond([-35,360,720])",
                           "disque(15)",
                           "disque_centre(10)",
                           "disque_centre(-10)",
                           "disque_centre(300)",
                           "disque_centre([25,360])",
                           "disque_centre([-25,-360,360])",
                           "triangle_plein(30)",
                           "triangle_plein([30,40])",
                           "triangle_plein([30,40,135])",
                           "triangle_plein([-20,55.5,-72])",
                           "rectangle_plein",
                           "rectangle_plein([20,-7.5])",
                           "dessine_tortue()",
                           "dessine_tortue(1)"};
  for (const char* start : starts) {
    for (const char* figure : figures) {
      eval_context ctx;
      run_text(start, ctx);
      const turtle_state before = eval_context_turtle(&ctx);
      const std::string result = run_text(figure, ctx);
      ASSERT_EQ(result.find("error"), std::string::npos) << start << " " << figure << ": " << result;
      const turtle_state& after = eval_context_turtle(&ctx);
      EXPECT_NEAR(after.x, before.x, 1e-9) << start << " " << figure;
      EXPECT_NEAR(after.y, before.y, 1e-9) << start << " " << figure;
      EXPECT_NEAR(heading_gap(after.heading, before.heading), 0.0, 1e-9) << start << " " << figure;
      EXPECT_TRUE(after.pen_down) << start << " " << figure;
      EXPECT_EQ(after.visible, before.visible) << start << " " << figure;
      EXPECT_EQ(after.size, before.size) << start << " " << figure;
      EXPECT_EQ(after.colour, before.colour) << start << " " << figure;
    }
  }
}

TEST(TurtleFigures, ArcWords) {
  const struct {
    const char* arg;
    int word, radius, angle;
    bool direct;
  } cases[] = {
      {"20", 20 | 360 << 18, 20, 360, true},
      {"-20", 20 | 360 << 18, 20, 360, false},
      {"0", 360 << 18, 0, 360, false},
      {"12.9", 12 | 360 << 18, 12, 360, true},  // a single double is truncated
      {"1000", 511 | 360 << 18, 1000, 360, true},
      {"[]", 10 | 360 << 18, 10, 360, true},
      {"[20,90]", 20 | 90 << 18, 20, 90, true},
      {"[20,90,180]", 20 | 90 << 9 | 180 << 18, 20, 180, true},
      {"[20.5,-90]", 21 | 270 << 18, 21, 270, true},
      {"[-20.0,-90.0]", 20 | 270 << 18, 20, 270, false},  // list doubles round to nearest
      {"[20,-720]", 20, 20, 0, true},
      {"[20,450]", 20 | 360 << 18, 20, 450, true},
      {"[20,-100,-10]", 20 | 260 << 9 | 350 << 18, 20, 350, true},
  };
  for (const auto& c : cases) {
    eval_context ctx;
    int radius = -1, angle = -1;
    bool direct = false;
    const gen arg = gen_eval(parse(c.arg, &ctx), 1, &ctx);
    EXPECT_EQ(turtle_parse_arc_argument(arg, radius, angle, direct, &ctx), c.word) << c.arg;
    EXPECT_EQ(radius, c.radius) << c.arg;
    EXPECT_EQ(angle, c.angle) << c.arg;
    EXPECT_EQ(direct, c.direct) << c.arg;
  }
  // Hand-made or out-of-range elements are refused, never read past.
  eval_context ctx;
  int radius = 0, angle = 0;
  bool direct = true;
  for (const char* bad : {"[20]", "[20,x]", "[x,20]", "[1e20,90]", "[20,90,\"a\"]"}) {
    const gen arg = gen_eval(parse(bad, &ctx), 1, &ctx);
    const std::string error = error_text([&] { turtle_parse_arc_argument(arg, radius, angle, direct, &ctx); });
    EXPECT_TRUE(error.find("Invalid dimension") != std::string::npos ||
                error.find("Bad Argument Value") != std::string::npos)
        << bad << ": " << error;
  }
  EXPECT_NE(error_text([&] { turtle_parse_arc_argument(gen(1e300), radius, angle, direct, &ctx); })
                .find("Bad Argument Value"),
            std::string::npos);
}

// The three positions that the fill of triangle_plein([30, 40]) goes
// through: the point 40 to the left, the point 30 ahead and the start.
TEST(TurtleFigures, TriangleVertices) {
  eval_context ctx;
  run_text("triangle_plein([30,40])", ctx);
  const std::vector<turtle_state>& h = eval_context_turtle_history(&ctx);
  ASSERT_EQ(h.size(), 8u);
  EXPECT_EQ(h[7].figure, -3);
  const double expected[3][2] = {{150, 190}, {180, 150}, {150, 150}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(h[4 + i].x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(h[4 + i].y, expected[i][1], 1e-9) << i;
  }
}

TEST(TurtleFigures, TextWrittenElsewhere) {
  eval_context ctx;
  run_text("avance(20);signe(\"abc\")", ctx);
  const std::vector<turtle_state>& h = eval_context_turtle_history(&ctx);
  ASSERT_EQ(h.size(), 7u);
  const turtle_state& written = h[5];
  EXPECT_EQ(written.text, "abc");
  EXPECT_EQ(written.figure, 20);
  EXPECT_EQ(written.x, 10.0);
  EXPECT_EQ(written.y, 10.0);
  EXPECT_FALSE(written.pen_down);  // the way back is not drawn
  const turtle_state& back = h[6];
  EXPECT_EQ(back.text, "");
  EXPECT_EQ(back.figure, 0);
  EXPECT_EQ(back.x, 170.0);
  EXPECT_TRUE(back.pen_down);
}

TEST(TurtleRegistration, InstructionsPrintAsTyped) {
  eval_context ctx;
  const gen node = parse("avance 30", &ctx);
  ASSERT_EQ(node.type, _SYMB);
  EXPECT_EQ(node.symb().operation, fn_avance);
  EXPECT_EQ(gen_print(node, &ctx), "avance 30");
  EXPECT_EQ(gen_print(parse("rond([20,90])", &ctx), &ctx), "rond [20,90]");
  EXPECT_EQ(gen_print(parse("dessine_tortue()", &ctx), &ctx), "dessine_tortue ");
  for (const char* typed : {"avance 30", "tourne_gauche 90", "rond [20,90]", "ecris \"a\"", "crayon red"})
    EXPECT_EQ(gen_print(parse(gen_print(parse(typed, &ctx), &ctx), &ctx), &ctx), typed);
}

}  // namespace
}  // namespace zarn
