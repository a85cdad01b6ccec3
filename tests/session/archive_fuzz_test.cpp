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
    // The parts the writer writes still read: integers, fractions.
    {"4 0 3 0\n0 2 0\n", "3+2*i"},
    {"4 10 0 1 0\n0 2 0\n0 1 0\n", "(1+2*i)/2"},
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

}  // namespace
}  // namespace zarn
