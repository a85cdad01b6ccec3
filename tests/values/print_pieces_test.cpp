// A value printed to a sink: a large sum's text comes in pieces while its
// terms print, and the pieces make the text gen_print_default gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "elementary/commands.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/gen_user.h"
#include "values/print.h"

namespace zarn {
namespace {

class recording_sink : public text_sink {
 public:
  void write(const char* bytes, std::size_t count) override { pieces.emplace_back(bytes, count); }
  std::string joined() const {
    std::string all;
    for (const std::string& p : pieces) all += p;
    return all;
  }
  std::size_t longest() const {
    std::size_t most = 0;
    for (const std::string& p : pieces) most = std::max(most, p.size());
    return most;
  }
  std::vector<std::string> pieces;
};

// A sum of count terms built directly (no evaluation merges them), chosen
// so that the signs between terms take their paths: products, negations,
// negative numbers, names, a double negation that cancels.
gen built_sum(int count) {
  vecteur terms;
  const gen x = parse("x"), y = parse("y"), q = parse("q");
  for (int k = 0; k < count; ++k) {
    const gen power = symb_pow(x, gen(k + 2));
    switch (k % 5) {
      case 0: terms.push_back(gen_symbolic(fn_times, gen_from_vecteur(vecteur_of2(gen(k + 2), power)))); break;
      case 1: terms.push_back(symb_neg(gen_symbolic(fn_times, gen_from_vecteur(vecteur_of2(power, y))))); break;
      case 2: terms.push_back(gen(-k)); break;
      case 3: terms.push_back(q); break;
      default: terms.push_back(symb_neg(symb_neg(power))); break;
    }
  }
  return gen_symbolic(fn_plus, gen_from_vecteur(terms));
}

// A sum of count functions, which print quoted: every sign between its
// terms is set apart by blanks ('sin' + 'sin'), wherever a piece ends.
gen quoted_names_sum(int count) {
  const gen sine = parse("sin+cos").symb().argument.vect().front();
  return gen_symbolic(fn_plus, gen_from_vecteur(vecteur(static_cast<std::size_t>(count), sine)));
}

TEST(PrintPieces, PiecesMakeTheWholeText) {
  const gen large = built_sum(20000);
  const gen expansion = eval_parsed("expand((1+x+y+z+t)^17*(1-x+2*y))");
  const struct {
    const char* what;
    gen value;
    bool several;  // the text comes in several pieces
    bool short_pieces;  // none of them holds half of it
  } cases[] = {
      {"a small sum", parse("x+2*y-3"), false, false},
      {"a number", gen(42), false, false},
      {"a built sum of 20000 terms", large, true, true},
      {"an expansion", expansion, true, true},
      {"a sum of quoted names", quoted_names_sum(30000), true, true},
      // Within another value the sum prints whole, as part of its text.
      {"a list of sums", gen_from_vecteur(vecteur_of2(large, expansion)), false, false},
      {"an equation", gen_symbolic2(fn_equal, large, gen(0)), false, false},
      {"a negated sum", symb_neg(large), false, false},
      // A sum whose terms are large sums: the outer one goes in pieces, each
      // inner one is one of them.
      {"a sum of sums", gen_symbolic(fn_plus, gen_from_vecteur(vecteur_of2(large, symb_neg(expansion)))), true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string whole = gen_print_default(c.value);
    recording_sink sink;
    gen_print_default_to(c.value, sink);
    EXPECT_EQ(sink.joined(), whole);
    EXPECT_GT(whole.size(), c.several ? std::size_t{131072} : 0);
    EXPECT_EQ(sink.pieces.size() > 1, c.several) << sink.pieces.size();
    if (c.short_pieces) {
      EXPECT_LT(sink.longest(), whole.size() / 2);
    }
  }
}

// A value that prints as an error.
class unprintable : public gen_user {
 public:
  gen_user* clone() const override { return new unprintable; }
  std::string print(const eval_context*) const override { throw std::runtime_error("cannot print this"); }
};

TEST(PrintPieces, FailureLeavesAfterTheFirstPieces) {
  vecteur terms = built_sum(20000).symb().argument.vect();
  terms.push_back(gen_from_gen_user(unprintable()));
  const gen sum = gen_symbolic(fn_plus, gen_from_vecteur(terms));
  recording_sink sink;
  EXPECT_THROW(gen_print_default_to(sum, sink), std::runtime_error);
  EXPECT_GT(sink.pieces.size(), 1u);
  // Nothing is left set: the next sum prints in pieces again, and whole.
  recording_sink next;
  const gen large = built_sum(20000);
  gen_print_default_to(large, next);
  EXPECT_GT(next.pieces.size(), 1u);
  EXPECT_EQ(next.joined(), gen_print_default(large));
}

}  // namespace
}  // namespace zarn
