#include <gtest/gtest.h>

#include "startup.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  zarn::engine_startup();
  return RUN_ALL_TESTS();
}
