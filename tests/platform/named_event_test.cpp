// The named manual-reset event: one owner at a time, a state that clients
// set and the owner resets, waits that end on the state, and ownership that
// ends with the owner, however it ends.
#include "platform/named_event.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <filesystem>
#include <thread>

namespace zarn {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

class NamedEvent : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelq-event-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    setenv("PELQ_RUNTIME_DIR", (folder + "/run/").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("PELQ_RUNTIME_DIR");
    std::filesystem::remove_all(folder);
  }
  std::string folder;
};

TEST_F(NamedEvent, RuntimeFolderComesFromTheEnvironment) {
  EXPECT_EQ(event_runtime_folder(), folder + "/run");
  named_event owner;
  ASSERT_TRUE(owner.create("E")) << owner.error();
  struct stat st;
  ASSERT_EQ(stat((folder + "/run").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(NamedEvent, OneOwnerAtATime) {
  named_event first, second;
  ASSERT_TRUE(first.create("E")) << first.error();
  EXPECT_FALSE(second.create("E"));
  EXPECT_EQ(second.failure(), event_failure::owned);
  EXPECT_TRUE(second.already_exists());
  // Another name is another event.
  named_event other;
  EXPECT_TRUE(other.create("F")) << other.error();
  first.close();
  EXPECT_TRUE(second.create("E")) << second.error();
}

TEST_F(NamedEvent, ClientsNeedALiveOwner) {
  named_event client;
  EXPECT_FALSE(client.open("E"));
  EXPECT_EQ(client.failure(), event_failure::no_owner);
  EXPECT_FALSE(named_event_exists("E"));
  named_event owner;
  ASSERT_TRUE(owner.create("E"));
  EXPECT_TRUE(client.open("E")) << client.error();
  EXPECT_TRUE(client.owner_alive());
  EXPECT_TRUE(named_event_exists("E"));
  owner.close();
  EXPECT_FALSE(client.owner_alive());
}

TEST_F(NamedEvent, SetResetAndState) {
  named_event owner, client;
  ASSERT_TRUE(owner.create("E"));
  ASSERT_TRUE(client.open("E"));
  EXPECT_FALSE(owner.is_signalled());
  EXPECT_TRUE(client.set());
  EXPECT_TRUE(owner.is_signalled());
  EXPECT_TRUE(client.set());  // setting twice is still one signalled state
  EXPECT_TRUE(owner.reset());
  EXPECT_FALSE(client.is_signalled());
  EXPECT_TRUE(owner.reset());  // resetting twice is harmless
  EXPECT_EQ(named_event().wait(0), event_wait_result::failed);
}

// A new owner starts unsignalled, whatever the previous one left.
TEST_F(NamedEvent, NewOwnerStartsUnsignalled) {
  {
    named_event owner;
    ASSERT_TRUE(owner.create("E"));
    ASSERT_TRUE(owner.set());
  }
  named_event owner;
  ASSERT_TRUE(owner.create("E"));
  EXPECT_FALSE(owner.is_signalled());
}

TEST_F(NamedEvent, WaitsEndOnTheState) {
  named_event owner, client;
  ASSERT_TRUE(owner.create("E"));
  ASSERT_TRUE(client.open("E"));
  auto start = steady_clock::now();
  EXPECT_EQ(owner.wait(100), event_wait_result::timed_out);
  EXPECT_GE(steady_clock::now() - start, milliseconds(100));

  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(50));
    client.set();
  });
  EXPECT_EQ(owner.wait(-1), event_wait_result::done);
  setter.join();
  EXPECT_EQ(owner.wait(0), event_wait_result::done);  // manual reset: stays set

  std::thread resetter([&] {
    std::this_thread::sleep_for(milliseconds(50));
    owner.reset();
  });
  EXPECT_EQ(client.wait_reset(5000), event_wait_result::done);
  resetter.join();
  EXPECT_EQ(client.wait_reset(0), event_wait_result::done);
}

TEST_F(NamedEvent, WaitForResetIsAbandonedWhenTheOwnerGoes) {
  named_event owner, client;
  ASSERT_TRUE(owner.create("E"));
  ASSERT_TRUE(client.open("E"));
  ASSERT_TRUE(client.set());
  std::thread leaver([&] {
    std::this_thread::sleep_for(milliseconds(50));
    owner.close();
  });
  EXPECT_EQ(client.wait_reset(5000), event_wait_result::abandoned);
  leaver.join();
}

// The kernel ends the ownership of a killed process at once.
TEST_F(NamedEvent, KilledOwnerLeavesNoStaleClaim) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    named_event owner;
    const char answer = owner.create("E") ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    for (;;) pause();
  }
  // The child goes on every path, also when an assertion fails.
  struct killer {
    pid_t pid;
    ~killer() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } guard{child};
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(answer, 'y');
  named_event late;
  EXPECT_FALSE(late.create("E"));
  EXPECT_TRUE(named_event_exists("E"));
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  guard.pid = 0;
  EXPECT_TRUE(late.create("E")) << late.error();
}

TEST_F(NamedEvent, NamesAreFileSafe) {
  named_event owner;
  ASSERT_TRUE(owner.create("a/b c")) << owner.error();
  EXPECT_TRUE(std::filesystem::exists(folder + "/run/a%2Fb%20c.lock"));
  EXPECT_FALSE(named_event().create(""));
}

TEST_F(NamedEvent, FolderOthersMayWriteIsRefused) {
  std::filesystem::create_directory(folder + "/run");
  ASSERT_EQ(chmod((folder + "/run").c_str(), 0777), 0);
  named_event owner;
  EXPECT_FALSE(owner.create("E"));
  EXPECT_EQ(owner.failure(), event_failure::system);
  EXPECT_EQ(owner.error(), "the runtime folder " + folder + "/run is not a private folder of this user");
}

// A wait for the signal also ends when its stop flag goes up.
TEST_F(NamedEvent, WaitEndsOnTheStopFlag) {
  named_event owner;
  ASSERT_TRUE(owner.create("E"));
  volatile std::sig_atomic_t stop = 1;
  EXPECT_EQ(owner.wait(-1, &stop), event_wait_result::stopped);
  stop = 0;
  EXPECT_EQ(owner.wait(30, &stop), event_wait_result::timed_out);
}

// One handle at a time holds the clients' turn, also between two handles of
// one process; a waiter gets it as soon as it is given up.
TEST_F(NamedEvent, ClientsTakeTurns) {
  named_event owner, first, second;
  ASSERT_TRUE(owner.create("E"));
  ASSERT_TRUE(first.open("E"));
  ASSERT_TRUE(second.open("E"));
  EXPECT_EQ(named_event().take_turn(0), event_wait_result::failed);
  ASSERT_EQ(first.take_turn(0), event_wait_result::done);
  EXPECT_TRUE(first.has_turn());
  EXPECT_EQ(first.take_turn(0), event_wait_result::done);  // held already
  const auto start = steady_clock::now();
  EXPECT_EQ(second.take_turn(60), event_wait_result::timed_out);
  EXPECT_GE(steady_clock::now() - start, milliseconds(60));
  EXPECT_FALSE(second.has_turn());
  std::thread giver([&] {
    std::this_thread::sleep_for(milliseconds(50));
    first.give_up_turn();
  });
  EXPECT_EQ(second.take_turn(5000), event_wait_result::done);
  giver.join();
  EXPECT_FALSE(first.has_turn());
  EXPECT_EQ(first.take_turn(0), event_wait_result::timed_out);
  second.close();  // closing gives the turn up too
  EXPECT_EQ(first.take_turn(0), event_wait_result::done);
}

volatile std::sig_atomic_t usr1_received = 0;
extern "C" void on_usr1(int) { usr1_received = 1; }

// The owner is reached by the process id it wrote; without a live owner,
// or before its id is written, no signal goes anywhere.
TEST_F(NamedEvent, SignalReachesTheLiveOwner) {
  struct sigaction action, previous;
  action.sa_handler = on_usr1;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  named_event owner, client;
  ASSERT_TRUE(owner.create("E"));
  ASSERT_TRUE(client.open("E"));
  usr1_received = 0;
  EXPECT_TRUE(client.signal_owner(SIGUSR1)) << client.error();
  EXPECT_EQ(usr1_received, 1);
  // An id that is not written yet.
  ASSERT_EQ(truncate((folder + "/run/E.lock").c_str(), 0), 0);
  usr1_received = 0;
  EXPECT_FALSE(client.signal_owner(SIGUSR1));
  EXPECT_EQ(client.error(), "the process of the event E is not known");
  // An owner that is gone, its id still in the file.
  {
    std::ofstream(folder + "/run/E.lock") << getpid() << "\n";
  }
  owner.close();
  EXPECT_FALSE(client.signal_owner(SIGUSR1));
  EXPECT_EQ(usr1_received, 0);
  sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
}  // namespace zarn
