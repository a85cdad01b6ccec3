// The calculator's screen and drawing instructions: the screen ones answer
// the display hook's 0, the picture ones check their variable, CyclePic
// visits the pictures in order with its pauses, and the drawing ones build
// the same objects as the geometry commands, checked also by the numbers
// of their geometry on random data.
#include "calculator/calculator_screen.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <string>
#include <vector>

#include "session/interrupt.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/identifier.h"

namespace zarn {
namespace {

using handler = gen (*)(const gen&, const eval_context*);

// The pauses CyclePic asks for, with the value of the variable k at each.
std::vector<unsigned long> pauses;
std::vector<std::string> k_at_pause;
const eval_context* recording_context = nullptr;

void record_pause(unsigned long microseconds) {
  pauses.push_back(microseconds);
  k_at_pause.push_back(eval_text("k", recording_context));
}

void interrupt_at_pause(unsigned long microseconds) {
  pauses.push_back(microseconds);
  ctrl_c_flag = 1;
}

// Installs a pause hook for the life of the guard, the records emptied.
class pause_recorder {
 public:
  explicit pause_recorder(calculator_pause_hook hook, const eval_context* ctx) : saved_(calculator_set_pause_hook(hook)) {
    pauses.clear();
    k_at_pause.clear();
    recording_context = ctx;
  }
  ~pause_recorder() {
    calculator_set_pause_hook(saved_);
    recording_context = nullptr;
  }
  pause_recorder(const pause_recorder&) = delete;
  pause_recorder& operator=(const pause_recorder&) = delete;

 private:
  calculator_pause_hook saved_;
};

// The arguments of a call, as the evaluator passes them.
gen call_args(const std::string& text, const eval_context* ctx) { return eval_parsed("(" + text + ")", ctx); }

TEST(CalculatorScreen, ScreenInstructionsAnswerTheHook) {
  eval_context ctx;
  for (handler h : {cmd_ClrDraw, cmd_ClrGraph, cmd_DispHome, cmd_DispG, cmd_ClrIO})
    for (const char* arg : {"0", "[1,2]", "x+1"}) EXPECT_EQ(text(h(parse(arg), &ctx)), "0") << arg;
  EXPECT_EQ(text(cmd_Output(call_args("1,2,x^2", &ctx), &ctx)), "0");
}

TEST(CalculatorScreen, OutputWantsTwoIntegersAndAValue) {
  eval_context ctx;
  for (const char* arg : {"1,2", "1,2,3,4", "1.5,2,x", "1,y,x", "5"})
    EXPECT_EQ(error_text([&] { cmd_Output(call_args(arg, &ctx), &ctx); }), "Bad Argument Type") << arg;
}

TEST(CalculatorScreen, PicturesMustBeListVariables) {
  eval_context ctx;
  eval_text("zpl:=[1,2]; zpn:=5", &ctx);
  for (handler h : {cmd_RclPic, cmd_RplcPic}) {
    EXPECT_EQ(text(h(parse("zpl"), &ctx)), "0");
    for (const char* arg : {"zpn", "zpu", "[1,2]", "3"})
      EXPECT_EQ(error_text([&] { h(parse(arg), &ctx); }), "Bad Argument Value") << arg;
  }
  // StoPic stores the hook's 0: the variable is then no picture.
  EXPECT_EQ(text(cmd_StoPic(parse("zps"), &ctx)), "0");
  EXPECT_EQ(eval_text("zps", &ctx), "0");
  EXPECT_EQ(error_text([&] { cmd_RclPic(parse("zps"), &ctx); }), "Bad Argument Value");
  EXPECT_EQ(error_text([&] { cmd_StoPic(parse("3"), &ctx); }), "Bad Argument Value");
}

struct cycle_case {
  const char* args;
  const char* k_after;                // the pictures shown, one digit each
  std::vector<unsigned long> pauses;  // microseconds
};

TEST(CalculatorScreen, CyclePicVisitsThePicturesInOrder) {
  // Showing picture j evaluates its value, which appends the digit j to k.
  const cycle_case cases[] = {
      {"\"zc\",3", "123", {1000000, 1000000, 1000000}},
      {"\"zc\",-3,0.5,2,-1", "321321", {500000, 500000, 500000, 500000, 500000, 500000}},
      {"\"zc\",2,0.25,-2", "1212", {250000, 250000, 250000, 250000}},
      // Only a float is a delay, only a machine integer a repetition count,
      // only -1 a direction; the count is at least 1.
      {"\"zc\",2,1,2.5,1", "12", {1000000, 1000000}},
      {"\"zc\",0,-0.0004", "1", {0}},
      {"\"zc\",1,-1.5", "1", {1500000}},
  };
  for (const cycle_case& c : cases) {
    eval_context ctx;
    eval_text("k:=0; zc1:='[k:=10*k+1]'; zc2:='[k:=10*k+2]'; zc3:='[k:=10*k+3]'", &ctx);
    const pause_recorder recorder(record_pause, &ctx);
    EXPECT_EQ(text(cmd_CyclePic(call_args(c.args, &ctx), &ctx)), "0") << c.args;
    EXPECT_EQ(eval_text("k", &ctx), c.k_after) << c.args;
    EXPECT_EQ(pauses, c.pauses) << c.args;
    // Each pause comes after its picture.
    std::string shown = c.k_after;
    for (std::size_t i = 0; i < k_at_pause.size() && i < shown.size(); ++i)
      EXPECT_EQ(k_at_pause[i], shown.substr(0, i + 1)) << c.args;
  }
}

TEST(CalculatorScreen, CyclePicSkipsNamesThatAreNoIdentifier) {
  eval_context ctx;
  const pause_recorder recorder(record_pause, &ctx);
  // "1", "2", "3" read as numbers: no picture, still the pauses.
  EXPECT_EQ(text(cmd_CyclePic(call_args("\"\",3,0.01", &ctx), &ctx)), "0");
  EXPECT_EQ(pauses, (std::vector<unsigned long>{10000, 10000, 10000}));
}

TEST(CalculatorScreen, CyclePicStopsAtAnErrorOrAnInterruption) {
  eval_context ctx;
  eval_text("k:=0; zd1:='[k:=10*k+1]'; zd2:=7; zd3:='[k:=10*k+3]'", &ctx);
  {
    const pause_recorder recorder(record_pause, &ctx);
    EXPECT_EQ(error_text([&] { cmd_CyclePic(call_args("\"zd\",3", &ctx), &ctx); }), "Bad Argument Value");
    EXPECT_EQ(eval_text("k", &ctx), "1");
    EXPECT_EQ(pauses.size(), 1u);
  }
  eval_text("k:=0", &ctx);
  {
    const pause_recorder recorder(interrupt_at_pause, &ctx);
    EXPECT_EQ(error_text([&] { cmd_CyclePic(call_args("\"zd\",-3,0.1,5,-1", &ctx), &ctx); }), "Stopped by Ctrl-C");
    EXPECT_EQ(eval_text("k", &ctx), "3");
    EXPECT_EQ(pauses.size(), 1u);
  }
  ctrl_c_flag = 0;
  interrupted_flag = 0;
  for (const char* arg : {"\"zd\"", "zd,3", "\"zd\",3.0", "\"zd\",x", "3"})
    EXPECT_EQ(error_text([&] { cmd_CyclePic(call_args(arg, &ctx), &ctx); }), "Bad Argument Value") << arg;
}

struct drawing_case {
  handler h;
  const char* args;
  const char* same_as;  // evaluated with the geometry commands
};

TEST(CalculatorScreen, DrawingInstructionsBuildGeometryObjects) {
  const drawing_case cases[] = {
      {cmd_Circle, "0,0,1", "display(circle(0,1),0)"},
      {cmd_Circle, "0,0,1,0", "display(circle(0,1),7)"},
      {cmd_Circle, "0,0,1,1", "display(circle(0,1),0)"},
      {cmd_Circle, "0,0,1,-1", "display(circle(0,1),0)"},
      {cmd_Circle, "0,0,1,0,0", "display(circle(0,1),0)"},
      {cmd_Circle, "1,2,3,0.0", "display(circle(1+2*i,3),0)"},
      {cmd_LineVert, "2", "display(line(2,2+i),0)"},
      {cmd_LineVert, "2,0", "display(line(2,2+i),7)"},
      {cmd_LineHorz, "3", "display(line(3*i,1+3*i),0)"},
      {cmd_LineHorz, "3,0", "display(line(3*i,1+3*i),7)"},
      {cmd_DrawSlp, "1,2,3", "line(1+2*i,2+5*i)"},
      {cmd_Line, "0,0,1,1", "display(segment(0,1+i),0)"},
      {cmd_Line, "0,0,1,1,0", "display(segment(0,1+i),7)"},
      {cmd_PtOn, "1,2", "point(1,2)"},
      {cmd_PtOff, "1,2", "display(point(1,2),7)"},
      {cmd_PtText, "\"hi\",1,2", "legend(1+2*i,\"hi\")"},
  };
  for (const drawing_case& c : cases) {
    eval_context ctx;
    EXPECT_EQ(text(c.h(call_args(c.args, &ctx), &ctx)), eval_text(c.same_as, &ctx)) << c.args;
  }
  eval_context ctx;
  EXPECT_EQ(text(cmd_PtOff(call_args("1,2", &ctx), &ctx)), "pnt(pnt[1+2*i,7])");
  EXPECT_EQ(text(cmd_Line(call_args("0,0,1,1", &ctx), &ctx)), "pnt(pnt[group[0,1+i],0])");
}

TEST(CalculatorScreen, DrawingInstructionsWantTheirItems) {
  const drawing_case cases[] = {
      {cmd_Circle, "0,0", nullptr},  {cmd_PtText, "\"a\",1", nullptr}, {cmd_DrawSlp, "1,2", nullptr},
      {cmd_Line, "0,0,1", nullptr},  {cmd_LineVert, "[]", nullptr},    {cmd_LineHorz, "[]", nullptr},
  };
  for (const drawing_case& c : cases) {
    eval_context ctx;
    EXPECT_EQ(error_text([&] { c.h(call_args(c.args, &ctx), &ctx); }), "Bad Argument Value") << c.args;
  }
}

// The two points of the geometry of a drawn object: a line or segment
// [P, Q], a circle's diameter.
std::vector<std::complex<double>> defining_points(const gen& object) {
  gen geometry = object.symb().argument.vect()[0];
  if (geometry.type == _SYMB) geometry = geometry.symb().argument.vect()[0];
  std::vector<std::complex<double>> points;
  for (const gen& p : geometry.vect()) points.push_back(complex_numeric_value(p));
  return points;
}

TEST(CalculatorScreen, RandomDrawingsHaveTheirNumbers) {
  std::mt19937 rng(20261219);
  std::uniform_int_distribution<int> coordinate(-9, 9), radius(1, 9);
  for (int round = 0; round < 20; ++round) {
    eval_context ctx;
    const int x = coordinate(rng), y = coordinate(rng), r = radius(rng), m = coordinate(rng);
    const std::complex<double> p(x, y);
    const auto args3 = [&](int third) {
      return gen_from_vecteur(vecteur{gen(x), gen(y), gen(third)}, VECT_SEQUENCE);
    };
    // Circle: the centre is the middle of the diameter, the radius half its length.
    const std::vector<std::complex<double>> d = defining_points(cmd_Circle(args3(r), &ctx));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NEAR(std::abs((d[0] + d[1]) / 2.0 - p), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(d[1] - d[0]) / 2.0, r, 1e-12);
    // DrawSlp: a line through P whose slope is m.
    const std::vector<std::complex<double>> l = defining_points(cmd_DrawSlp(args3(m), &ctx));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NEAR(std::abs(l[0] - p), 0.0, 1e-12);
    EXPECT_NEAR((l[1] - l[0]).imag() / (l[1] - l[0]).real(), m, 1e-12);
    // Line: a segment between the two given points.
    const gen four = gen_from_vecteur(vecteur{gen(x), gen(y), gen(m), gen(r)}, VECT_SEQUENCE);
    const std::vector<std::complex<double>> s = defining_points(cmd_Line(four, &ctx));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(std::abs(s[0] - p), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(s[1] - std::complex<double>(m, r)), 0.0, 1e-12);
  }
}

}  // namespace
}  // namespace zarn
