// Seeded data sets and list builders shared by the statistics tests.
#pragma once

#include <algorithm>
#include <fstream>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/graphic.h"
#include "test_paths.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/vecteur.h"

namespace zarn {

// The graphic objects that the inputs of an end-to-end case file of
// tests/cases/eval give (a result that is one, or the elements of a list
// or sequence that are), each input evaluated in a fresh context; inputs
// that raise an error give none. For the tests that hand the plots to
// their outside consumers (latex, rsvg-convert).
inline vecteur graphic_objects_of_case_file(const std::string& file) {
  std::ifstream in(test_paths::cases_folder() + "/eval/" + file);
  vecteur objects;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("> ", 0) != 0) continue;
    eval_context ctx;
    gen result;
    try {
      result = gen_eval(gen_from_text(line.substr(2), &ctx), eval_context_eval_level(&ctx), &ctx);
    } catch (const std::runtime_error&) {
      continue;
    }
    for (const gen& e : gen_is_graphic_object(result) ? vecteur{result} : gen_to_vecteur(result))
      if (gen_is_graphic_object(e)) objects.push_back(e);
  }
  return objects;
}

// A list of doubles.
inline gen double_list(const std::vector<double>& v) {
  vecteur out;
  out.reserve(v.size());
  for (double d : v) out.push_back(gen(d));
  return gen_from_vecteur(std::move(out));
}

// A list of immediate integers.
inline gen int_list(const std::vector<int>& v) {
  vecteur out;
  out.reserve(v.size());
  for (int i : v) out.push_back(gen(i));
  return gen_from_vecteur(std::move(out));
}

// The sequence (a, b) or (a, b, c) of a call with several arguments.
inline gen call_args(const gen& a, const gen& b) { return gen_from_vecteur(vecteur_of2(a, b), VECT_SEQUENCE); }
inline gen call_args(const gen& a, const gen& b, const gen& c) {
  return gen_from_vecteur(vecteur{a, b, c}, VECT_SEQUENCE);
}

// n doubles uniform in [low, high).
inline std::vector<double> uniform_doubles(std::mt19937_64& rng, std::size_t n, double low, double high) {
  std::uniform_real_distribution<double> d(low, high);
  std::vector<double> v(n);
  for (double& x : v) x = d(rng);
  return v;
}

// n integers uniform in [low, high].
inline std::vector<int> uniform_ints(std::mt19937_64& rng, std::size_t n, int low, int high) {
  std::uniform_int_distribution<int> d(low, high);
  std::vector<int> v(n);
  for (int& x : v) x = d(rng);
  return v;
}

inline std::vector<double> as_doubles(const std::vector<int>& v) { return std::vector<double>(v.begin(), v.end()); }

// The printed result of an input evaluated with the default settings, or
// the text of the error it raises.
inline std::string result_text(const std::string& input) {
  try {
    return eval_text(input);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// |a - b| within rel relative to the size of b (absolutely near 0).
inline void expect_close(double a, double b, double rel, const std::string& what) {
  EXPECT_NEAR(a, b, rel * std::max(1.0, std::fabs(b))) << what;
}

// The seeded data sets of the two-way checks: sizes from 2 up, values of
// either sign, a set with a large common part (which cancels in sums of
// squares) and a set with repeated values.
inline std::vector<std::vector<double>> seeded_double_sets() {
  std::mt19937_64 rng(20240611);
  std::vector<std::vector<double>> sets;
  for (std::size_t n : {2, 3, 7, 10, 57, 200}) sets.push_back(uniform_doubles(rng, n, -50, 50));
  std::vector<double> offset = uniform_doubles(rng, 40, 0, 1);
  for (double& x : offset) x += 1e8;
  sets.push_back(offset);
  sets.push_back({2.5, 2.5, 2.5, -1.0, -1.0, 7.25});
  return sets;
}

}  // namespace zarn
