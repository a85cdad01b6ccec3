// End-to-end tests of pelqserver: each test starts the real server on a
// temporary work folder, with a private folder for its named event, and
// drives it with the client program pelq-send. The server is killed at the
// end of every test, whatever happened.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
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
using e2e::wait_for_text;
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(program_timeout_ms);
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

// A syntax error is one record after the inputs read before it: its input
// is the text left unread, its result the parser's message, which the log
// holds too. The session goes on, and the next cycle reads as usual.
TEST_F(Server, SyntaxErrorIsARecordAfterTheInputsBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  ASSERT_EQ(cycle("a:=7;1+*2;a:=8"), 0);
  EXPECT_EQ(output(), server_record("a:=7", "7") + server_record("1+*2;a:=8", "\":1: syntax error line 1 at *\""));
  ASSERT_EQ(cycle("b:=a+1\nc:=2"), 0);
  EXPECT_EQ(output(), server_record("b:=a+1\nc:=2", "\":2: syntax error line 2 at :=\""));
  ASSERT_EQ(cycle("a"), 0);
  EXPECT_EQ(output(), server_record("a", "7"));
  const std::string log = read_file(work.slash() + "log.txt");
  EXPECT_NE(log.find("\n:1: syntax error line 1 at *\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\n:2: syntax error line 2 at :=\n"), std::string::npos) << log;
  EXPECT_TRUE(server->running());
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

// Under its memory bound an input that needs more answers "Out of memory":
// the records around it are written, the session keeps what came before,
// and the next cycle runs as usual.
TEST_F(Server, InputsPastTheMemoryBoundAnswerOutOfMemory) {
  env.push_back({"ZARN_MEMORY_LIMIT", "100M"});
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  ASSERT_EQ(cycle("a:=7;ranm(10^5,10^5):;expand((x+y+z)^5000):;a+1"), 0);
  EXPECT_EQ(output(), server_record("a:=7", "7") + server_record("nodisp(ranm(10^5,10^5))", "\"Out of memory\"") +
                          server_record("nodisp(expand((x+y+z)^5000))", "\"Out of memory\"") +
                          server_record("a+1", "8"));
  ASSERT_EQ(cycle("size(expand((x+y+z)^20));a"), 0);
  EXPECT_EQ(output(), server_record("size(expand((x+y+z)^20))", "231") + server_record("a", "7"));
  EXPECT_TRUE(server->running());
}

// The server's own files are not the user's: a command aimed at its
// input, output or log is refused, and the cycle's records are all there.
TEST_F(Server, TheServersOwnFilesAreNotWritten) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  const std::string out = work.slash() + "Out.txt", log = work.slash() + "log.txt", in = work.slash() + "Cas.txt";
  const std::string inputs[] = {"latex(x^2,\"" + out + "\")", "write(\"" + log + "\",a)",
                                "save_history(\"" + in + "\")"};
  ASSERT_EQ(cycle((inputs[0] + ";" + inputs[1] + ";" + inputs[2] + ";1+1").c_str()), 0);
  EXPECT_EQ(output(), server_record(inputs[0], "\"Unable to open file " + out + " Error: Bad Argument Value\"") +
                          server_record(inputs[1], "\"write Bad Argument Value\"") +
                          server_record(inputs[2], "\"save_history Bad Argument Value\"") + server_record("1+1", "2"));
  EXPECT_EQ(read_file(log).rfind("Called with ARGC 3.\n", 0), 0u);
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
    // Left running: the client asks for no interruption of this owner.
    zarn::named_event owner;
    ASSERT_TRUE(owner.create("PelqRunning")) << owner.error();
    o = run_client({"--timeout", "300", "--no-interrupt"});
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
       {std::vector<std::string>{"--timeout", "x"}, {"--input", "1"}, {"--bogus"}, {"a/", "b/"},
        {"--interrupt", "a/"}, {"--interrupt", "--input", "1", "a/"}, {"--interrupt", "--no-interrupt"}}) {
    o = run_client(bad);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.message.rfind("usage: pelq-send ", 0), 0u) << o.message;
  }
}

// ---------------------------------------------------------------------------
// Several clients, interruptions, the files of the work folder

struct sent {
  int code;
  std::string console;
};

// Runs pelq-send with the arguments; its output and messages are returned.
sent run_send(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
              const std::string& console) {
  std::vector<std::string> argv{client_program};
  argv.insert(argv.end(), args.begin(), args.end());
  const int code = run_program(argv, env, console);
  return {code, read_file(console)};
}

// Sixteen clients send twenty cycles each at the same time. Each gets
// exactly its own answers, and every assignment lands: a client's counter,
// raised by one in each of its cycles, shows the number of its cycle.
TEST_F(Server, ConcurrentClientsTakeTurns) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  constexpr int clients = 16, rounds = 20;
  std::string reset;
  for (int c = 1; c <= clients; ++c) reset += "s" + std::to_string(c) + ":=0;";
  ASSERT_EQ(run_send({"--input", reset + "0", work.slash()}, env, work.slash() + "c0.txt").code, 0);
  std::vector<std::string> failures(clients + 1);
  std::vector<std::thread> threads;
  for (int c = 1; c <= clients; ++c)
    threads.emplace_back([&, c] {
      const std::string s = "s" + std::to_string(c);
      for (int r = 1; r <= rounds && failures[c].empty(); ++r) {
        const std::string pair = "[" + std::to_string(c) + "," + std::to_string(r) + "]";
        const sent got = run_send({"--timeout", "60000", "--input", s + ":=" + s + "+1;" + pair, work.slash()}, env,
                                  work.slash() + "c" + std::to_string(c) + ".txt");
        const std::string expected = "// " + s + ":=" + s + "+1\n" + std::to_string(r) + "\n// " + pair + "\n" + pair + "\n";
        if (got.code != 0 || got.console != expected)
          failures[c] = "round " + std::to_string(r) + ": status " + std::to_string(got.code) + ", " + got.console;
      }
    });
  for (std::thread& t : threads) t.join();
  for (int c = 1; c <= clients; ++c) EXPECT_EQ(failures[c], "") << "client " << c;
  std::string sum = "s1";
  for (int c = 2; c <= clients; ++c) sum += "+s" + std::to_string(c);
  const sent total = run_send({"--input", sum, work.slash()}, env, work.slash() + "c0.txt");
  EXPECT_EQ(total.console, "// " + sum + "\n" + std::to_string(clients * rounds) + "\n");
}

// A cycle that runs past the client's time is interrupted: the running
// input's result is the interruption error, the inputs after it are left
// out, and the session lives on for the next cycle. With --no-interrupt the
// cycle is left running; the next client waits for it to end (here: until
// a request of pelq-send --interrupt stops it) before it writes its input.
TEST_F(Server, NeverEndingInputIsInterrupted) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  const std::string loop = "// while(1){;  \n  }\n\"Stopped by Ctrl-C\"\n";
  sent got = run_send({"--timeout", "300", "--input", "a:=5;while(1){};a:=6", work.slash()}, env,
                      work.slash() + "c1.txt");
  EXPECT_EQ(got.code, 3);
  EXPECT_EQ(got.console, "// a:=5\n5\n" + loop + "pelq-send: the cycle did not end in time and was interrupted\n");
  got = run_send({"--input", "a+1", work.slash()}, env, work.slash() + "c1.txt");
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.console, "// a+1\n6\n");

  got = run_send({"--timeout", "200", "--no-interrupt", "--input", "b:=1;while(1){}", work.slash()}, env,
                 work.slash() + "c1.txt");
  EXPECT_EQ(got.code, 3);
  EXPECT_EQ(got.console, "pelq-send: the server did not end its cycle in time\n");
  // b's record is written once it is evaluated: the loop runs next. The
  // next client may not write its input while that cycle runs.
  ASSERT_TRUE(wait_for_text(work.slash() + "Out.txt", server_record("b:=1", "1")));
  child_process next({client_program, "--timeout", std::to_string(program_timeout_ms), "--input", "a+b", work.slash()},
                     env, work.slash() + "c2.txt");
  usleep(300000);
  EXPECT_TRUE(next.running());
  EXPECT_EQ(read_file(work.slash() + "Cas.txt"), "b:=1;while(1){}");
  got = run_send({"--interrupt"}, env, work.slash() + "c3.txt");
  EXPECT_EQ(got.code, 0) << got.console;
  ASSERT_TRUE(next.wait_exit(program_timeout_ms));
  EXPECT_EQ(next.exit_code(), 0);
  EXPECT_EQ(read_file(work.slash() + "c2.txt"), "// a+b\n6\n");
  EXPECT_TRUE(server->running());
}

// pelq-send --interrupt reaches the engine's own long loops (an exact
// product over ten million factors): the input's result is the interruption
// error, and the next cycles are served as usual. What decides is the
// result the server wrote, not how long anything took.
TEST_F(Server, InterruptionStopsTheEnginesLongLoops) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  for (const char* input : {"product(1+1/(k^2),k,1,10^7)", "product(1+1/(k^3),k,1,10^7)"}) {
    child_process client({client_program, "--timeout", std::to_string(program_timeout_ms), "--no-interrupt", "--input",
                          std::string("c:=1;") + input + ";c:=2", work.slash()},
                         env, work.slash() + "c1.txt");
    ASSERT_TRUE(wait_for_text(work.slash() + "Out.txt", server_record("c:=1", "1"))) << input;
    const sent stop = run_send({"--interrupt"}, env, work.slash() + "c2.txt");
    EXPECT_EQ(stop.code, 0) << stop.console;
    ASSERT_TRUE(client.wait_exit(program_timeout_ms)) << input;
    EXPECT_EQ(client.exit_code(), 0) << read_file(work.slash() + "c1.txt");
    EXPECT_EQ(read_file(work.slash() + "c1.txt"), std::string("// c:=1\n1\n// ") + input + "\n\"Stopped by Ctrl-C\"\n");
    const sent next = run_send({"--input", "c+1", work.slash()}, env, work.slash() + "c3.txt");
    EXPECT_EQ(next.console, "// c+1\n2\n");
    EXPECT_TRUE(server->running());
  }
}

// SIGINT to the server stops the running input as an interruption request
// does; the server serves on. SIGTERM stops it too, and the server ends
// after that cycle, its answer written.
TEST_F(Server, SignalsStopTheRunningInput) {
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  for (const int signal_number : {SIGINT, SIGTERM}) {
    child_process client(
        {client_program, "--timeout", std::to_string(program_timeout_ms), "--input", "c:=1;while(1){};c:=2", work.slash()},
        env, work.slash() + "c1.txt");
    // c's record is written once it is evaluated: the loop runs next.
    ASSERT_TRUE(wait_for_text(work.slash() + "Out.txt", server_record("c:=1", "1")));
    server->send(signal_number);
    ASSERT_TRUE(client.wait_exit(program_timeout_ms));
    EXPECT_EQ(client.exit_code(), 0) << read_file(work.slash() + "c1.txt");
    EXPECT_EQ(read_file(work.slash() + "c1.txt"), "// c:=1\n1\n// while(1){;  \n  }\n\"Stopped by Ctrl-C\"\n");
    if (signal_number == SIGINT) {
      const sent got = run_send({"--input", "c", work.slash()}, env, work.slash() + "c2.txt");
      EXPECT_EQ(got.console, "// c\n1\n");
      EXPECT_TRUE(server->running());
    }
  }
  ASSERT_TRUE(server->wait_exit(program_timeout_ms));
  EXPECT_EQ(server->exit_code(), 0);
  // Idle, SIGTERM ends the server at once.
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  server->send(SIGTERM);
  ASSERT_TRUE(server->wait_exit(program_timeout_ms));
  EXPECT_EQ(server->exit_code(), 0);
}

// Started on a relative work folder, the server keeps its files where they
// were when the user's cd moves the current folder elsewhere.
TEST_F(Server, CdMovesOnlyTheUsersFileCommands) {
  std::filesystem::create_directory(work.slash() + "w");
  temp_folder elsewhere;
  server = std::make_unique<child_process>(std::vector<std::string>{server_program, "w/", "x"}, env,
                                           work.slash() + "server-console.txt", work.path());
  ASSERT_TRUE(wait_until_owned()) << read_file(work.slash() + "server-console.txt");
  sent got = run_send({"--input", "cd(\"" + elsewhere.path() + "\");pwd()", work.slash() + "w/"}, env,
                      work.slash() + "c1.txt");
  EXPECT_EQ(got.code, 0);
  EXPECT_NE(got.console.find("\"" + elsewhere.path() + "\"\n"), std::string::npos) << got.console;
  got = run_send({"--input", "1+2", work.slash() + "w/"}, env, work.slash() + "c1.txt");
  EXPECT_EQ(got.code, 0);
  EXPECT_EQ(got.console, "// 1+2\n3\n");
  EXPECT_EQ(read_file(work.slash() + "w/Out.txt"), server_record("1+2", "3"));
  EXPECT_FALSE(file_exists(elsewhere.slash() + "Cas.txt"));
  EXPECT_FALSE(file_exists(elsewhere.slash() + "Out.txt"));
  EXPECT_FALSE(file_exists(elsewhere.slash() + "w"));
}

// A cycle that writes no output file leaves the records of an earlier one
// in place: the client says so instead of printing them. The test stands
// in for a server that ends its cycle without writing.
TEST_F(Server, ClientNeverPrintsAnEarlierAnswer) {
  write_file(work.slash() + "Out.txt", server_record("1", "1"));
  zarn::named_event owner;
  ASSERT_TRUE(owner.create("PelqRunning")) << owner.error();
  std::atomic<bool> done{false};
  std::thread idle_server([&] {
    while (!done) {
      if (owner.is_signalled()) owner.reset();
      usleep(1000);
    }
  });
  const sent got = run_send({"--input", "2", work.slash()}, env, work.slash() + "c1.txt");
  done = true;
  idle_server.join();
  EXPECT_EQ(got.code, 5);
  EXPECT_EQ(got.console, "pelq-send: the server wrote no output file in this cycle\n");
  EXPECT_EQ(read_file(work.slash() + "Cas.txt"), "2");
}

// Links planted in the work folder are not followed: the files they point
// to keep their contents. A FIFO in place of the input does not block the
// server. Each refusal is reported on the console and in the log, and the
// server serves on.
TEST_F(Server, PlantedLinksAndFifosAreRefused) {
  temp_folder outside;
  write_file(outside.slash() + "victim", "keep");
  write_file(outside.slash() + "input", "6*7");
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));

  struct planted {
    const char* name;
    bool fifo;
    const char* target;
  } cases[] = {{"Out.txt", false, "victim"}, {"Cas.txt", false, "input"}, {"Cas.txt", true, nullptr},
               {"Cas.txt", false, "missing"}};
  for (const planted& p : cases) {
    const std::string path = work.slash() + p.name;
    std::filesystem::remove(path);
    if (p.fifo)
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else
      std::filesystem::create_symlink(outside.slash() + p.target, path);
    if (std::string(p.name) == "Out.txt") write_file(work.slash() + "Cas.txt", "1");
    // Without --input the client runs the cycle over the files as they are.
    EXPECT_EQ(run_send({"--timeout", std::to_string(program_timeout_ms)}, env, work.slash() + "c1.txt").code, 0) << path;
    EXPECT_EQ(read_file(outside.slash() + "victim"), "keep");
    EXPECT_EQ(read_file(outside.slash() + "input"), "6*7");
    EXPECT_FALSE(file_exists(outside.slash() + "missing"));
    const std::string reading = std::string(p.name) == "Out.txt" ? "write the output" : "read the input";
    const std::string line = "pelqserver: cannot " + reading + " file " + path + ": ";
    EXPECT_NE(read_file(work.slash() + "server-console.txt").find(line), std::string::npos) << line;
    EXPECT_NE(read_file(work.slash() + "log.txt").find(line), std::string::npos) << line;
    // A refused input is an empty one.
    if (std::string(p.name) == "Cas.txt") {
      EXPECT_EQ(output(), server_record("\"\"", "\"\""));
    }
    std::filesystem::remove(path);
  }
  EXPECT_EQ(cycle("2+2"), 0);
  EXPECT_EQ(output(), server_record("2+2", "4"));

  // A link in place of the log: the server starts and serves all the same.
  server.reset();
  std::filesystem::remove(work.slash() + "log.txt");
  std::filesystem::create_symlink(outside.slash() + "victim", work.slash() + "log.txt");
  ASSERT_NO_FATAL_FAILURE(start(work.slash()));
  EXPECT_EQ(cycle("3+3"), 0);
  EXPECT_EQ(output(), server_record("3+3", "6"));
  EXPECT_NE(read_file(work.slash() + "server-console.txt")
                .find("pelqserver: cannot write the log file " + work.slash() + "log.txt: is a symbolic link"),
            std::string::npos);
  EXPECT_EQ(read_file(outside.slash() + "victim"), "keep");
}

}  // namespace
