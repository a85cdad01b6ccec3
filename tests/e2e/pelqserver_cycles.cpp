// End-to-end tests of pelqserver: each test starts the real server on a
// temporary work folder, with a private folder for its named event, and
// drives it with the client program pelq-send. The server is killed at the
// end of every test, whatever happened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/child_process.h"
#include "platform/named_event.h"
#include "test_paths.h"

namespace {

using e2e::child_process;
using e2e::file_exists;
using e2e::program_timeout_ms;
using e2e::read_file;
using e2e::run_program;
using e2e::temp_folder;
using e2e::write_file;

const std::string server_program = zarn::test_paths::pelqserver_program();
const std::string client_program = zarn::test_paths::pelq_send_program();
const std::string refusal =
    "pelq server: Could not create Event 'PelqRunning'. Maybe another instance of pelq server is already "
    "running.\n";

// Server records: "// " input 0x0D 0x0A, result 0xA4 0x20 0x0D 0x0A.
std::string server_record(const std::string& input, const std::string& result) {
  return "// " + input + "\x0D\x0A" + result + "\xA4\x20\x0D\x0A";
}

class Server : public testing::Test {
 protected:
  void SetUp() override {
    // The test itself looks at the event through the same folder.
    setenv("PELQ_RUNTIME_DIR", runtime.path().c_str(), 1);
    env = {{"PELQ_RUNTIME_DIR", runtime.path()}};
  }
  void TearDown() override {
    server.reset();
    unsetenv("PELQ_RUNTIME_DIR");
  }

  // Starts a server on folder and waits until it owns the event.
  void start(const std::string& folder) {
    server = std::make_unique<child_process>(std::vector<std::string>{server_program, folder, "x"}, env,
                                             work.slash() + "server-console.txt");
    ASSERT_TRUE(wait_until_owned()) << read_file(work.slash() + "server-console.txt");
  }

  bool wait_until_owned() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (zarn::named_event_exists("PelqRunning")) return true;
      if (!server->running()) return false;
      usleep(2000);
    }
    return false;
  }

  // Writes the input file (unless the text is null) and runs one cycle;
  // returns the client's exit code.
  int cycle(const char* text, const std::string& prefix = "") {
    if (text != nullptr) write_file(work.slash() + prefix + "Cas.txt", text);
    return run_program({client_program, "--timeout", std::to_string(program_timeout_ms / 2)}, env, work.slash() + "client-console.txt");
  }
  std::string output(const std::string& prefix = "") { return read_file(work.slash() + prefix + "Out.txt"); }

  temp_folder work;
  temp_folder runtime;
  std::vector<std::pair<std::string, std::string>> env;
  std::unique_ptr<child_process> server;
};

TEST_F(Server, CyclesWriteTheOutputFile) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  ASSERT_EQ(cycle("1+2"), 0);
  EXPECT_EQ(output(), server_record("1+2", "3"));
  EXPECT_EQ(read_file(work.slash() + "log.txt"), "Called with ARGC 3.\n" + server_program + " " + work.slash() + " x \n");
  // A parsed list is one input per element.
  ASSERT_EQ(cycle("[1,2,3]"), 0);
  EXPECT_EQ(output(), server_record("1", "1") + server_record("2", "2") + server_record("3", "3"));
  // A backslash before a line feed joins the lines.
  ASSERT_EQ(cycle("1+\\\n2;x=y;\"a b\""), 0);
  EXPECT_EQ(output(), server_record("1+2", "3") + server_record("x=y", "x=y") + server_record("\"a b\"", "\"a b\""));
  // Sums of equations, and a product that fails today (its error text is
  // its result): the inputs after it are evaluated all the same.
  ASSERT_EQ(cycle("(x=1)+(y=2);[1,2]*[3,4];4"), 0);
  const std::string out = output();
  const std::string last = server_record("4", "4");
  EXPECT_NE(out.find("\x0D\x0Ax+y=3\xA4\x20\x0D\x0A// [1,2]*[3,4]\x0D\x0A"), std::string::npos) << out;
  ASSERT_GT(out.size(), last.size());
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  EXPECT_TRUE(server->running());
  EXPECT_EQ(read_file(work.slash() + "client-console.txt"), "");
}

// Inputs that once crashed the engine answer, and the server goes on: a
// program calling itself deeper than the stack can go (the program
// recursion limit raised far beyond it) answers with the recursion error,
// and the next inputs, of the same cycle and of the next, are evaluated as
// usual, the program itself included.
TEST_F(Server, RunawayRecursionAnswersAndTheServerGoesOn) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  ASSERT_EQ(cycle("cas_setup(0,0,0,1,0,1e-10,12,[1,100000000,0,25]);"
                  "g(n):={ if (n<=0) return(0); return(1+g(n-1)); };g(100000000);1+2"),
            0);
  const std::string out = output();
  EXPECT_NE(out.find(server_record("g(100000000)", "\"Recursion too deep Error: Bad Argument Value\"")),
            std::string::npos)
      << out;
  const std::string last = server_record("1+2", "3");
  ASSERT_GT(out.size(), last.size());
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  EXPECT_TRUE(server->running());
  ASSERT_EQ(cycle("g(10);complex_variables:=1;re(x);(3%5)*[1,2];(3%5)==-2"), 0);
  EXPECT_EQ(output(), server_record("g(10)", "10") + server_record("complex_variables := 1", "1") +
                          server_record("re(x)", "re(x)") + server_record("(3 % 5)*[1,2]", "[-2 % 5,1 % 5]") +
                          server_record("((3 % 5)==-2)", "1"));
  EXPECT_TRUE(server->running());
}

TEST_F(Server, MissingInputFileIsCreatedEmpty) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  ASSERT_EQ(cycle(nullptr), 0);
  EXPECT_EQ(output(), server_record("\"\"", "\"\""));
  EXPECT_TRUE(file_exists(work.slash() + "Cas.txt"));
  EXPECT_EQ(read_file(work.slash() + "Cas.txt"), "");
}

TEST_F(Server, QuitMarkerEndsTheServerAfterItsCycle) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  // Neither the identifier QUIT nor the string "QUI" quits.
  ASSERT_EQ(cycle("\"QUI\";QUIT"), 0);
  EXPECT_EQ(output(), server_record("\"QUI\"", "\"QUI\"") + server_record("QUIT", "QUIT"));
  ASSERT_EQ(cycle("5"), 0);
  EXPECT_TRUE(server->running());
  // The inputs after the marker are still evaluated and written.
  ASSERT_EQ(cycle("\"QUIT now\";1+1"), 0);
  EXPECT_EQ(output(), server_record("\"QUIT now\"", "\"QUIT now\"") + server_record("1+1", "2"));
  ASSERT_TRUE(server->wait_exit(program_timeout_ms));
  EXPECT_EQ(server->exit_code(), 0);
  EXPECT_FALSE(zarn::named_event_exists("PelqRunning"));
}

// A second server is refused with the message and exit code 1; it touches
// none of the files of the running one, which goes on serving.
TEST_F(Server, SecondInstanceIsRefused) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  ASSERT_EQ(cycle("1"), 0);
  const std::string log = read_file(work.slash() + "log.txt");
  temp_folder other;
  const int code = run_program({server_program, work.slash(), "x"}, env, other.slash() + "console.txt");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(read_file(other.slash() + "console.txt"), refusal);
  EXPECT_EQ(read_file(work.slash() + "log.txt"), log);
  EXPECT_EQ(run_program({server_program, other.slash(), "x"}, env, other.slash() + "console.txt"), 1);
  EXPECT_FALSE(file_exists(other.slash() + "log.txt"));
  ASSERT_EQ(cycle("2+2"), 0);
  EXPECT_EQ(output(), server_record("2+2", "4"));
}

// The kernel drops a killed server's claim on the event at once, and a new
// server starts unsignalled even when the dead one left the event set.
TEST_F(Server, RestartsAtOnceAfterSigkill) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  ASSERT_EQ(cycle("1"), 0);
  server->kill_now();
  write_file(runtime.slash() + "PelqRunning.signalled", "");
  std::filesystem::remove(work.slash() + "Out.txt");
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  usleep(300000);
  EXPECT_FALSE(file_exists(work.slash() + "Out.txt"));
  ASSERT_EQ(cycle("6*7"), 0);
  EXPECT_EQ(output(), server_record("6*7", "42"));
}

TEST_F(Server, FolderIsAPlainPrefix) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash() + "sub"));
  ASSERT_EQ(cycle("8", "sub"), 0);
  EXPECT_EQ(output("sub"), server_record("8", "8"));
  EXPECT_TRUE(file_exists(work.slash() + "sublog.txt"));
}

// An output file that cannot be written is reported on the standard error
// stream; the cycle still ends and the next one works.
TEST_F(Server, UnwritableOutputIsReported) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  std::filesystem::create_directory(work.slash() + "Out.txt");
  ASSERT_EQ(cycle("1"), 0);
  EXPECT_NE(read_file(work.slash() + "server-console.txt").find("pelqserver: cannot write the output file "),
            std::string::npos);
  std::filesystem::remove(work.slash() + "Out.txt");
  ASSERT_EQ(cycle("3"), 0);
  EXPECT_EQ(output(), server_record("3", "3"));
}

// One command runs one cycle end to end: the client writes the input,
// and prints the records of the output. The session keeps its state from
// one cycle to the next; a "QUIT" result ends the server.
TEST_F(Server, ClientRunsCyclesThatShareTheSession) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  const auto send = [&](const std::string& input) {
    const std::string console = work.slash() + "client-console.txt";
    const int code = run_program({client_program, "--timeout", std::to_string(program_timeout_ms / 2), "--input", input, work.slash()}, env, console);
    EXPECT_EQ(code, 0) << read_file(console);
    return read_file(console);
  };
  EXPECT_EQ(send("a:=6;b:=7"), "// a:=6\n6\n// b:=7\n7\n");
  EXPECT_EQ(read_file(work.slash() + "Cas.txt"), "a:=6;b:=7");
  EXPECT_EQ(send("c:=a+1"), "// c:=a+1\n7\n");
  EXPECT_EQ(send("a*b*c"), "// a*b*c\n294\n");
  EXPECT_TRUE(server->running());
  EXPECT_EQ(send("\"QUIT\""), "// \"QUIT\"\n\"QUIT\"\n");
  ASSERT_TRUE(server->wait_exit(program_timeout_ms));
  EXPECT_EQ(server->exit_code(), 0);
}

// The client's exit status and message when the cycle cannot run: no
// server, a cycle that does not end in time, an owner that goes away while
// the event is set, and bad arguments. The test itself stands in for a
// server that never resets the event.
TEST_F(Server, ClientReportsWhyACycleDidNotRun) {
  struct outcome {
    int code;
    std::string message;
  };
  const auto run_client = [&](std::vector<std::string> args) {
    args.insert(args.begin(), client_program);
    const std::string console = work.slash() + "client-console.txt";
    const int code = run_program(args, env, console);
    return outcome{code, read_file(console)};
  };

  outcome o = run_client({"--timeout", "200"});
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.message, "pelq-send: no server owns the event PelqRunning\n");
  // The input is not written when there is no server to read it.
  o = run_client({"--timeout", "100", "--input", "1+1", work.slash()});
  EXPECT_EQ(o.code, 2);
  EXPECT_FALSE(file_exists(work.slash() + "Cas.txt"));

  {
    zarn::named_event owner;
    ASSERT_TRUE(owner.create("PelqRunning")) << owner.error();
    o = run_client({"--timeout", "300"});
    EXPECT_EQ(o.code, 3);
    EXPECT_EQ(o.message, "pelq-send: the server did not end its cycle in time\n");
    EXPECT_TRUE(owner.is_signalled());
    ASSERT_TRUE(owner.reset());
  }
  {
    // The owner goes away while the client waits for the end of the cycle.
    auto owner = std::make_unique<zarn::named_event>();
    ASSERT_TRUE(owner->create("PelqRunning")) << owner->error();
    std::thread closer([&] {
      while (!owner->is_signalled()) usleep(2000);
      owner->close();
    });
    o = run_client({"--timeout", "3000"});
    closer.join();
    EXPECT_EQ(o.code, 4);
    EXPECT_EQ(o.message, "pelq-send: the server went away during its cycle\n");
  }
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--timeout", "x"}, {"--input", "1"}, {"--bogus"}, {"a/", "b/"}}) {
    o = run_client(bad);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.message.rfind("usage: pelq-send ", 0), 0u) << o.message;
  }
}

}  // namespace
