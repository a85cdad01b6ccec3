// Findings of the archive fuzzing harness (fuzz/fuzz_archive.cpp), replayed
// through the harness's own checks (fuzz/checks.h): each row's bytes are
// read as a value archive, with the printed value or the error expected,
// and restored as a session archive, which must raise no other error than
// the value archive did and must run no stored command.
#include <gtest/gtest.h>

#include <string>

#include "fuzz/checks.h"

namespace zarn {
namespace {

struct archive_row {
  std::string bytes;
  const char* read_as;  // read_value_archive(bytes): the print or "error: ..."
};

const archive_row archive_rows[] = {
    // A complex number whose parts are not real numbers: reading ran the
    // arithmetic on them, and the sum of the lists it made recursed until
    // the stack ran out.
    {"4 15 8 0 0 'ca 1 \xEF"
     "0 50 0\n0 0 0\n0 25 0\n0 0 0\n0 1 0\n0 7 1 4 7 0 1 70  2 "
     "\xD7\xD7\xD7\xD7\xD7\xD7\xD7\xD7\xD7\xD7\xD7\xD7\xD7\xD7"
     "0 1 8 0 ",
     "error: Unreadable archive: complex part Error: Bad Argument Type"},
    {"4 7 0 1 0 1 0\n 0 1 0\n", "error: Unreadable archive: complex part Error: Bad Argument Type"},
    // A fraction of other values than integers as a part: the product by i
    // ran the gcds of whatever it held (a fraction of huge sums took
    // minutes).
    {"4 0 1 0\n10 6 1 x 0 2 0\n", "error: Unreadable archive: complex part Error: Bad Argument Type"},
    // The parts the writer writes still read: integers, fractions.
    {"4 0 3 0\n0 2 0\n", "3+2*i"},
    {"4 10 0 1 0\n0 2 0\n0 1 0\n", "(1+2*i)/2"},
    {"4 0 1 0\n10 0 3 0\n0 2 0\n", "(2+3*i)/2"},
    // $ of an empty typed list: its printer looked at the first operand
    // before counting them (undefined behaviour on the empty list).
    {"7 1 4 8 0 0 'maple_mode' 0 1 0\n8 0 62 7 18 0 67 2 pi 6 1 x 8 0 7 0 'maple_mo0\n1 0 k 8 0 40 7 0 2 6 0\n",
     "maple_mode(1),'$'(folder[]),undef,1.20272131796e-153"},
};

TEST(ArchiveFindings, ValueArchivesReadOrFailWithAnError) {
  for (const archive_row& row : archive_rows) {
    EXPECT_EQ(read_value_archive(row.bytes, 0), row.read_as) << row.bytes;
    const session_restore_report r = restore_session_archive(row.bytes, 0);
    EXPECT_EQ(r.unexpected, "") << row.bytes;
    const std::string value_error = row.read_as;
    if (value_error.rfind("error: ", 0) == 0) {
      EXPECT_EQ("error: " + r.error, value_error) << row.bytes;
    }
  }
}

// A stored name is read as a text: one holding units nested past the
// reader's bound (the finding held a text of units nested hundreds deep,
// which took seconds to read) is kept as the string it is, at once.
TEST(ArchiveFindings, ANameOfUnitsNestedTooDeeplyStaysAText) {
  std::string text = "x";
  for (int level = 0; level < 70; ++level) text = "1_(" + text + ")";
  const std::string bytes = "8 0 0 " + text + " 0 3 0\n";
  EXPECT_EQ(read_value_archive(bytes, 0), "\"" + text + "\"(3)");
  EXPECT_EQ(restore_session_archive(bytes, 0).unexpected, "");
}

}  // namespace
}  // namespace zarn
