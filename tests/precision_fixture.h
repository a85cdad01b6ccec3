// A fixture for tests that change the MPFR default precision or the
// process-wide digits setting: both are put back after each test.
#pragma once

#include <gtest/gtest.h>
#include <mpfr.h>

#include "session/context.h"

namespace zarn {

class PrecisionRestoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_prec_ = mpfr_get_default_prec();
    saved_digits_ = eval_context_decimal_digits(nullptr);
    mpfr_clear_flags();
  }
  void TearDown() override {
    mpfr_set_default_prec(saved_prec_);
    eval_context_decimal_digits(nullptr) = saved_digits_;
  }

 private:
  mpfr_prec_t saved_prec_ = 53;
  int saved_digits_ = 12;
};

}  // namespace zarn
