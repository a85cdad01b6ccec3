// End-to-end tests of pelqcli, the one-shot program.
//
// The table-driven part runs every case of tests/cases/cli/*.txt through
// the real program: the case's input text becomes the whole Cas.txt of a
// fresh work folder, pelqcli evaluates it, and the results in Out.txt are
// compared with the expected ones (the table format: e2e/cli_cases.h).
//
// The other tests check the byte layout of the output and log files and
// the command-line rules.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/child_process.h"
#include "e2e/cli_cases.h"
#include "prog/commands.h"
#include "session/archive.h"
#include "prog/settings_commands.h"
#include "session/configuration.h"
#include "session/context.h"
#include "session/session_archive.h"
#include "values/print.h"
#include "startup.h"
#include "values/read_number.h"
#include "test_paths.h"

namespace {

using e2e::cli_case;
using e2e::read_cli_cases;
using e2e::read_file;
using e2e::record;
using e2e::run_cli_case;
using e2e::run_program;
using e2e::split_records;
using e2e::temp_folder;
using e2e::wait_for_text;
using e2e::write_file;

const std::string program = zarn::test_paths::pelqcli_program();

class CliCases : public testing::TestWithParam<std::string> {};

TEST_P(CliCases, PrintedResults) {
  const std::vector<cli_case> cases = read_cli_cases(GetParam());
  ASSERT_FALSE(cases.empty());
  // Each case is its own run of the program; the runs go in parallel.
  std::vector<std::string> failures(cases.size());
  std::atomic<std::size_t> next{0};
  const unsigned workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (std::size_t i = next++; i < cases.size(); i = next++) failures[i] = run_cli_case(cases[i]);
    });
  for (std::thread& t : pool) t.join();
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(failures[i], "") << cases[i].file << ":" << cases[i].line << ": " << cases[i].input;
}

std::vector<std::string> case_files() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(zarn::test_paths::cases_folder() + "/cli"))
    if (entry.path().extension() == ".txt") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

INSTANTIATE_TEST_SUITE_P(Files, CliCases, testing::ValuesIn(case_files()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return std::filesystem::path(info.param).stem().string();
                         });

// ---------------------------------------------------------------------------
// Byte layouts and the command line

TEST(CliFiles, OutputAndLogBytes) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "1+2;[1,2]");
  ASSERT_EQ(run_program({program, work.slash(), "second"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_EQ(read_file(work.slash() + "Out.txt"),
            "// 1+2\x20\x0A\x0D"
            "3\xA4\x20\x0A\x0D"
            "// [1,2]\x20\x0A\x0D"
            "[1,2]\xA4\x20\x0A\x0D");
  const std::string log = read_file(work.slash() + "log.txt");
  const std::string head = "Called with ARGC 3.\n" + program + " " + work.slash() + " second \n" + "Unarchive " +
                           work.slash() + "pelq.ar -1 0\n";
  EXPECT_EQ(log.substr(0, head.size()), head);
  EXPECT_NE(log.find("\nRead Vector [1+2,[1,2]]\n"), std::string::npos) << log;
  EXPECT_EQ(read_file(work.slash() + "console.txt"), "");
}

// The log's line shows every input as it prints before anything is
// evaluated; each record shows its input as it prints when its turn comes:
// after Digits:=4 the second input prints with four digits in its record
// only.
TEST(CliFiles, RecordsPrintTheirInputsAfterTheInputsBefore) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "Digits:=4;1.23456789");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].input, "Digits := 4");
  EXPECT_EQ(records[1].input, "1.235");
  EXPECT_EQ(records[1].result, "1.235");
  const std::string log = read_file(work.slash() + "log.txt");
  EXPECT_NE(log.find("\nRead Vector [Digits := 4,1.23456789]\n"), std::string::npos) << log;
}

// A syntax error: the inputs before it are evaluated, the text left unread
// is one record whose result is the parser's message, and the log says it
// too; nothing goes to the console.
TEST(CliFiles, SyntaxErrorIsWrittenToTheOutputAndTheLog) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "x:=3;\ny:=x+;\nz:=1");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].input, "x:=3");
  EXPECT_EQ(records[0].result, "3");
  EXPECT_EQ(records[1].input, "y:=x+;\nz:=1");
  EXPECT_EQ(records[1].result, "\":2: syntax error line 2 at ;\"");
  const std::string log = read_file(work.slash() + "log.txt");
  EXPECT_NE(log.find("\nRead Vector [x:=3]\n:2: syntax error line 2 at ;\n"), std::string::npos) << log;
  EXPECT_EQ(read_file(work.slash() + "console.txt"), "");
}

// The modular and p-adic routes of integer determinants and systems trace
// their steps only when debugging is on: nothing reaches the console.
TEST(CliFiles, IntegerLinearAlgebraWritesNoTraces) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "d:=det(ranm(55,55,10)):;size(rref(ranm(12,13,99)))");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_EQ(read_file(work.slash() + "console.txt"), "");
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].result, "12");
}

// Under a memory bound (ZARN_MEMORY_LIMIT) an input that needs more gets
// "Out of memory" as its result, instead of growing the process until the
// system kills it and every record is lost: the records before it are
// written and the inputs after it are evaluated. 2^(2*10^9) needs 250 MB at
// once; the expansion and the list fill the memory step by step; ranm and
// matrix ask for their whole size before they build a row. The bound
// counts the engine's own blocks, so it holds under the sanitizers too.
TEST(CliFiles, MemoryExhaustionIsTheErrorOfItsInput) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt",
             "1+1;a:=2^(2*10^9):;expand((x+y+z)^5000):;b:=2^(10^6):;makelist(k->[k],1,10^7):;ranm(10^5,10^5):;"
             "matrix(10^5,10^5,0):;vandermonde(seq(k,k,1,10^4)):;seq(k,k,1,10^9):;size(ranm(100,100));b*b-b^2");
  const int code = run_program({program, work.slash(), "x"}, {{"ZARN_MEMORY_LIMIT", "100M"}}, work.slash() + "console.txt");
  ASSERT_EQ(code, 0) << read_file(work.slash() + "console.txt");
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  std::vector<std::string> results;
  for (const record& r : records) results.push_back(r.result);
  const std::string none = "\"Out of memory\"";
  EXPECT_EQ(results,
            (std::vector<std::string>{"2", none, none, "\"Done\"", none, none, none, none, none, "100", "0"}));
}

// The bound's variable: sizes with K, M and G; one that is no size, or
// none at all, leaves the default (half the machine's memory), under which
// these inputs run as usual; "none" sets no bound.
TEST(CliFiles, MemoryBoundSettings) {
  temp_folder work;
  // Ten million bytes for the integer, more than sixteen million for the
  // list of a million terms.
  write_file(work.slash() + "Cas.txt", "a:=2^(8*10^7):;size(seq(k,k,1,10^6));1");
  const std::string none = "\"Out of memory\"";
  struct setting {
    const char* value;
    std::vector<std::string> results;
  };
  const std::vector<setting> settings = {
      {"4096K", {none, none, "1"}},  {"16M", {"\"Done\"", none, "1"}}, {"256M", {"\"Done\"", "1000000", "1"}},
      {"1G", {"\"Done\"", "1000000", "1"}}, {"none", {"\"Done\"", "1000000", "1"}},
      {"12Q", {"\"Done\"", "1000000", "1"}}, {"", {"\"Done\"", "1000000", "1"}},
  };
  for (const setting& s : settings) {
    ASSERT_EQ(run_program({program, work.slash(), "x"}, {{"ZARN_MEMORY_LIMIT", s.value}}, work.slash() + "console.txt"), 0)
        << s.value;
    std::vector<record> records;
    ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records)) << s.value;
    std::vector<std::string> results;
    for (const record& r : records) results.push_back(r.result);
    EXPECT_EQ(results, s.results) << s.value;
  }
}

// A backslash right before a line feed joins the lines; before a carriage
// return it stays. A parsed list of three values is three inputs.
TEST(CliFiles, InputTextRules) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "1+\\\n2");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_EQ(read_file(work.slash() + "Out.txt"), "// 1+2\x20\x0A\x0D" "3\xA4\x20\x0A\x0D");

  write_file(work.slash() + "Cas.txt", "[4,5,6]");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].input, "4");
  EXPECT_EQ(records[2].result, "6");
}

// The evaluations log on the standard error stream: after halt() each
// following instruction of the program tells that no debugger front end
// is there, and the program runs on.
TEST(CliFiles, DebuggerWithoutFrontEndLogs) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "f(x):={local y; y:=x+1; halt(); y:=y*2; y}; f(3)");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].result, "8");
  const std::string lines =
      "Sorry! Debugging requires a true operating system\nPlease try pelq on Linux or an Unix\n";
  const std::string console = read_file(work.slash() + "console.txt");
  EXPECT_NE(console.find(lines + lines), std::string::npos) << console;
  EXPECT_EQ(console.find(lines + lines + lines), std::string::npos) << console;
}

// The setup text of a session's settings, evaluated by a fresh process,
// gives back the same settings: the process reports them as the list
// Digits(n) returns, printed with the formats the text restored.
TEST(CliFiles, SetupTextRestoresTheSettingsInAFreshProcess) {
  using zarn::gen;
  zarn::eval_context ctx;
  const zarn::vecteur settings{gen(1), gen(1), gen(1), gen(0), gen(2 + 16 * 8),
                               zarn::gen_from_vecteur(zarn::vecteur{gen(2.5e-8), gen(1.25e-13)}), gen(9),
                               gen(0), gen(1), gen(0), gen(1)};
  zarn::cas_setup_apply(settings, &ctx);
  zarn::eval_context_set_syntax_mode(2, &ctx);
  const std::string expected = zarn::gen_print(zarn::gen_from_vecteur(zarn::eval_context_settings_vecteur(&ctx)), &ctx);

  temp_folder work;
  write_file(work.slash() + "Cas.txt", zarn::session_setup_text(&ctx) + ";Digits(9)");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  // The setup text is one input (a sequence of two commands), Digits(9) the
  // other.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].result, expected);
  EXPECT_NE(expected.find("0202"), std::string::npos) << "octal integers: " << expected;
}

// Without an input file the single input is the empty string.
TEST(CliFiles, MissingInputFile) {
  temp_folder work;
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_EQ(read_file(work.slash() + "Out.txt"), "// \"\"\x20\x0A\x0D" "\"\"\xA4\x20\x0A\x0D");
  EXPECT_FALSE(e2e::file_exists(work.slash() + "Cas.txt"));
}

// The folder text is a prefix: a name that is not a folder gets the file
// names glued to it; the name of an existing folder without its trailing
// slash is that folder.
TEST(CliFiles, FolderIsAPrefixOrAnExistingFolder) {
  temp_folder work;
  write_file(work.slash() + "subCas.txt", "7");
  ASSERT_EQ(run_program({program, work.slash() + "sub", "x"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_EQ(read_file(work.slash() + "subOut.txt"), "// 7\x20\x0A\x0D" "7\xA4\x20\x0A\x0D");
  EXPECT_TRUE(e2e::file_exists(work.slash() + "sublog.txt"));
  std::filesystem::create_directory(work.slash() + "folder");
  write_file(work.slash() + "folder/Cas.txt", "8");
  ASSERT_EQ(run_program({program, work.slash() + "folder", "x"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_EQ(read_file(work.slash() + "folder/Out.txt"), "// 8\x20\x0A\x0D" "8\xA4\x20\x0A\x0D");
  EXPECT_FALSE(e2e::file_exists(work.slash() + "folderOut.txt"));
}

// One argument that is not a version switch, or three, print the usage,
// exit with status 2 and write no file.
TEST(CliFiles, OtherArgumentCountsPrintTheUsage) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "1");
  const std::string console = work.path() + "-console.txt";
  EXPECT_EQ(run_program({program, work.slash()}, {}, console), 2);
  EXPECT_EQ(read_file(console).rfind("usage: pelqcli WORKDIR/ x", 0), 0u) << read_file(console);
  EXPECT_EQ(run_program({program, work.slash(), "x", "y"}, {}, console), 2);
  EXPECT_EQ(run_program({program, "--help"}, {}, console), 2);
  EXPECT_FALSE(e2e::file_exists(work.slash() + "Out.txt"));
  EXPECT_FALSE(e2e::file_exists(work.slash() + "log.txt"));
  std::remove(console.c_str());
}

// An output file that cannot be written is reported, not passed over.
TEST(CliFiles, UnwritableOutputIsReported) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "1");
  std::filesystem::create_directory(work.slash() + "Out.txt");
  EXPECT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 1);
  const std::string line = "pelqcli: cannot write the output file " + work.slash() + "Out.txt: not a regular file\n";
  EXPECT_EQ(read_file(work.slash() + "console.txt"), line);
  EXPECT_NE(read_file(work.slash() + "log.txt").find(line), std::string::npos);
}

// The session archive of the work folder is restored before the input is
// read: its histories come back, followed by the entry 0 and its value.
TEST(CliFiles, RestoresTheSessionArchive) {
  using namespace zarn;
  engine_startup();
  temp_folder work;
  {
    const vecteur session = {gen(0), gen(0), gen_from_vecteur({gen_from_text("1+2", nullptr), gen(7)}),
                             gen_from_vecteur({gen(3), gen(7)}), gen_symbolic(fn_pelq_mode, gen(0))};
    std::ofstream archive(work.slash() + "pelq.ar", std::ios::binary);
    archive << session_archive_header << "\n";
    archive_write_gen(archive, gen_from_vecteur(session), nullptr);
  }
  write_file(work.slash() + "Cas.txt", "5");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  const std::string log = read_file(work.slash() + "log.txt");
  EXPECT_NE(log.find("\nAfter unarchive Vector [1+2,7,0] Vector [3,7,0]\nRead Vector [5]\n"), std::string::npos) << log;
  EXPECT_EQ(read_file(work.slash() + "Out.txt"), "// 5\x20\x0A\x0D" "5\xA4\x20\x0A\x0D");
}

// A result of hundreds of kilobytes (written to the file while it prints)
// is the text the engine prints, between the records before and after it.
TEST(CliFiles, LargeResultIsWrittenAsItPrints) {
  using namespace zarn;
  engine_startup();
  const std::string expansion = "expand((1+x+y+z+t)^17*(1-x+2*y))";
  const std::string expected = gen_print_default(gen_eval(gen_from_text(expansion, nullptr), 1, nullptr));
  ASSERT_GT(expected.size(), std::size_t{131072});
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "1+2;" + expansion + ";[3]");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].result, "3");
  EXPECT_EQ(records[1].input, expansion);
  EXPECT_TRUE(records[1].result == expected) << records[1].result.size() << " bytes against " << expected.size();
  EXPECT_EQ(records[2].result, "[3]");
}

// A damaged archive restores nothing; the run goes on.
TEST(CliFiles, DamagedArchiveRestoresNothing) {
  temp_folder work;
  write_file(work.slash() + "pelq.ar", std::string(zarn::session_archive_header) + "\n[1,");
  write_file(work.slash() + "Cas.txt", "6");
  ASSERT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  const std::string log = read_file(work.slash() + "log.txt");
  EXPECT_NE(log.find("\nAfter unarchive Vector [] Vector []\nRead Vector [6]\n"), std::string::npos) << log;
  EXPECT_EQ(read_file(work.slash() + "Out.txt"), "// 6\x20\x0A\x0D" "6\xA4\x20\x0A\x0D");
}

// ---------------------------------------------------------------------------
// Interruption, the current folder and the files of the work folder

// SIGINT or SIGTERM stops an input that never ends: its result is the
// interruption error, the records before it are kept, the inputs after it
// are left out, and the program ends normally.
TEST(CliFiles, SignalStopsTheRunningInputAndKeepsTheRecords) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    temp_folder work;
    write_file(work.slash() + "Cas.txt", "a:=1;b:=2;while(1){};c:=3");
    e2e::child_process cli({program, work.slash(), "x"}, {}, work.slash() + "console.txt");
    // b's record is written once it is evaluated: the loop runs next.
    ASSERT_TRUE(wait_for_text(work.slash() + "Out.txt", "2\xA4\x20\x0A\x0D"));
    cli.send(signal_number);
    ASSERT_TRUE(cli.wait_exit(e2e::program_timeout_ms));
    EXPECT_EQ(cli.exit_code(), 0);
    std::vector<record> records;
    ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
    ASSERT_EQ(records.size(), 3u) << signal_number;
    EXPECT_EQ(records[1].result, "2");
    EXPECT_EQ(records[2].result, "\"Stopped by Ctrl-C\"");
    EXPECT_NE(read_file(work.slash() + "log.txt").find("\nRead Vector [a:=1,b:=2,while"), std::string::npos);
  }
}

// The engine's own long loops poll the request too: a loop whose count the
// input names (an exact product over ten million factors) stops at the
// signal like a loop of the user's.
// Each input would run for minutes: what decides is the result the program
// wrote, the interruption error, whatever the machine's speed.
TEST(CliFiles, SignalStopsTheEnginesLongLoops) {
  const char* const long_inputs[] = {
      "product(1+1/k^2,k,1,10^7)",  // the exact running product
      "product(1+1/k^3,k,1,10^7)",
      "7^(10^9)",                  // an integer power of 350 megabytes
      "size(set[op(makelist(k->k,1,10^6))])",  // each element compared with all before
      // The modular gcd fails, and the gcd it falls back to runs on.
      "inv([[NULL,-2.5,x^2+1],[x^2-1,ln(x),exp(x)]],[[pi,x->x^2,2^31],[x^2-1,z,1+i]])",
      "nextprime(10^5000)",  // a primality test of 5000 digits per candidate
  };
  for (const char* input : long_inputs) {
    temp_folder work;
    write_file(work.slash() + "Cas.txt", std::string("a:=1;b:=2;") + input + ";c:=3");
    e2e::child_process cli({program, work.slash(), "x"}, {}, work.slash() + "console.txt");
    ASSERT_TRUE(wait_for_text(work.slash() + "Out.txt", "2\xA4\x20\x0A\x0D")) << input;
    cli.send(SIGINT);
    ASSERT_TRUE(cli.wait_exit(e2e::program_timeout_ms)) << input;
    EXPECT_EQ(cli.exit_code(), 0) << input;
    std::vector<record> records;
    ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records)) << input;
    ASSERT_EQ(records.size(), 3u) << input;
    EXPECT_EQ(records[2].result, "\"Stopped by Ctrl-C\"") << input;
  }
}

// The factorisation library's call cannot be interrupted: it runs in a child
// process that the program kills at the signal. The factorisation of this
// product of two primes of 41 and 42 digits takes minutes; the signal
// comes half a second into it, past the engine's own rho steps, which
// take some 20 ms (on a slower machine it may stop these instead: the
// test is then weaker, never wrong).
TEST(CliFiles, SignalStopsTheFactorisationLibrary) {
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "a:=1;b:=2;ifactor(nextprime(10^40)*nextprime(10^41));c:=3");
  e2e::child_process cli({program, work.slash(), "x"}, {}, work.slash() + "console.txt");
  ASSERT_TRUE(wait_for_text(work.slash() + "Out.txt", "2\xA4\x20\x0A\x0D"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  cli.send(SIGINT);
  ASSERT_TRUE(cli.wait_exit(e2e::program_timeout_ms));
  EXPECT_EQ(cli.exit_code(), 0);
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "Out.txt"), records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].result, "\"Stopped by Ctrl-C\"");
}

// Started on a relative work folder, the program keeps its files there
// when an input changes the current folder.
TEST(CliFiles, CdMovesOnlyTheUsersFileCommands) {
  temp_folder work, elsewhere;
  std::filesystem::create_directory(work.slash() + "w");
  write_file(work.slash() + "w/Cas.txt", "cd(\"" + elsewhere.path() + "\");archive(\"kept.ar\",5);7");
  e2e::child_process cli({program, "w/", "x"}, {}, work.slash() + "console.txt", work.path());
  ASSERT_TRUE(cli.wait_exit(e2e::program_timeout_ms));
  EXPECT_EQ(cli.exit_code(), 0) << read_file(work.slash() + "console.txt");
  std::vector<record> records;
  ASSERT_TRUE(split_records(read_file(work.slash() + "w/Out.txt"), records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].result, "7");
  // The user's own file command went to the new current folder.
  EXPECT_TRUE(e2e::file_exists(elsewhere.slash() + "kept.ar"));
  EXPECT_TRUE(e2e::file_exists(work.slash() + "w/log.txt"));
  EXPECT_NE(read_file(work.slash() + "w/log.txt").find("Unarchive " + work.slash() + "w/pelq.ar -1 0\n"),
            std::string::npos);
}

// Symbolic links planted in the work folder are not followed and FIFOs in
// place of the program's files do not block it: the files linked to keep
// their contents, the refusals are written to the log (and the console for
// the log and the output themselves), and the run goes on.
TEST(CliFiles, PlantedLinksAndFifosAreRefused) {
  using namespace zarn;
  engine_startup();
  temp_folder outside;
  write_file(outside.slash() + "victim", "keep");
  {
    // A valid archive whose restore would show the history entry 41.
    const vecteur session = {gen(0), gen(0), gen_from_vecteur({gen(41)}), gen_from_vecteur({gen(41)}),
                             gen_symbolic(fn_pelq_mode, gen(0))};
    std::ofstream archive(outside.slash() + "pelq.ar", std::ios::binary);
    archive << session_archive_header << "\n";
    archive_write_gen(archive, gen_from_vecteur(session), nullptr);
  }
  struct planted {
    const char* name;
    const char* target;  // null: a FIFO
    const char* log_line;
  } cases[] = {
      {"pelq.ar", "pelq.ar", "Unarchive failed: WORKpelq.ar: is a symbolic link, not a regular file\n"},
      {"pelq.ar", nullptr, "Unarchive failed: WORKpelq.ar: not a regular file\n"},
      {"Cas.txt", nullptr, "pelqcli: cannot read the input file WORKCas.txt: not a regular file\n"},
      {"Cas.txt", "victim", "pelqcli: cannot read the input file WORKCas.txt: is a symbolic link"},
      {"Out.txt", "victim", "pelqcli: cannot write the output file WORKOut.txt: is a symbolic link"},
      {"Out.txt", nullptr, "pelqcli: cannot write the output file WORKOut.txt: not a regular file\n"},
  };
  for (const planted& p : cases) {
    temp_folder work;
    const std::string path = work.slash() + p.name;
    if (std::string(p.name) != "Cas.txt") write_file(work.slash() + "Cas.txt", "1+1");
    if (p.target == nullptr)
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else
      std::filesystem::create_symlink(outside.slash() + p.target, path);
    const int code = run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt");
    EXPECT_EQ(code, std::string(p.name) == "Out.txt" ? 1 : 0) << p.log_line;
    std::string line = p.log_line;
    line.replace(line.find("WORK"), 4, work.slash());
    const std::string log = read_file(work.slash() + "log.txt");
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(log.find("\nAfter unarchive Vector [] Vector []\n"), std::string::npos) << log;
    if (std::string(p.name) != "Out.txt") {
      EXPECT_EQ(read_file(work.slash() + "Out.txt").substr(0, 3), "// ");
    }
    EXPECT_EQ(read_file(outside.slash() + "victim"), "keep");
  }
  // The log itself.
  temp_folder work;
  write_file(work.slash() + "Cas.txt", "1+1");
  std::filesystem::create_symlink(outside.slash() + "victim", work.slash() + "log.txt");
  EXPECT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_EQ(read_file(work.slash() + "console.txt").rfind("pelqcli: cannot write the log file " + work.slash() +
                                                         "log.txt: is a symbolic link",
                                                     0),
            0u);
  EXPECT_EQ(read_file(work.slash() + "Out.txt"), "// 1+1\x20\x0A\x0D" "2\xA4\x20\x0A\x0D");
  EXPECT_EQ(read_file(outside.slash() + "victim"), "keep");
  // The archive command of an input does not write through a link either.
  std::filesystem::create_symlink(outside.slash() + "victim", work.slash() + "pelq.ar");
  write_file(work.slash() + "Cas.txt", "archive(\"" + work.slash() + "pelq.ar\",5)");
  EXPECT_EQ(run_program({program, work.slash(), "x"}, {}, work.slash() + "console.txt"), 0);
  EXPECT_NE(read_file(work.slash() + "Out.txt").find("Unable to write " + work.slash() + "pelq.ar"), std::string::npos)
      << read_file(work.slash() + "Out.txt");
  EXPECT_EQ(read_file(outside.slash() + "victim"), "keep");
}

}  // namespace
