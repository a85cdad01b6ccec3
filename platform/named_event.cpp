#include "platform/named_event.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/inotify.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/environment.h"

namespace zarn {

namespace {

// Open-file-description locks conflict between any two open descriptions,
// also inside one process, and the kernel drops them when the last
// descriptor closes. Plain record locks are the fallback where they are
// missing (they do not conflict inside one process).
#if defined(F_OFD_SETLK)
constexpr int lock_set_command = F_OFD_SETLK;
constexpr int lock_get_command = F_OFD_GETLK;
#else
constexpr int lock_set_command = F_SETLK;
constexpr int lock_get_command = F_GETLK;
#endif

std::string system_error_text(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// The event name as a file name: letters, digits, '_', '-' and '.' stay,
// every other byte becomes %XX.
std::string file_name_of(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                       c == '-' || c == '.';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// Creates the missing folders of path with mode 0700, then checks that the
// last one is a folder of the current user that nobody else may write to.
bool ensure_private_folder(const std::string& path, std::string& error) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = slash == std::string::npos ? path : path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      error = system_error_text("cannot create the runtime folder", prefix);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    error = system_error_text("cannot examine the runtime folder", path);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 022) != 0) {
    error = "the runtime folder " + path + " is not a private folder of this user";
    return false;
  }
  return true;
}

struct flock whole_file_lock(short type) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  lock.l_pid = 0;
  return lock;
}

using clock_type = std::chrono::steady_clock;

// Whole milliseconds left before the deadline, rounded up, so that a wait
// never ends before its timeout; 0 once the deadline has passed.
int milliseconds_until(clock_type::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - clock_type::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Wakes up when an entry of the runtime folder changes; without inotify it
// only sleeps.
class folder_watch {
 public:
  explicit folder_watch(const std::string& folder) {
#if defined(__linux__)
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 &&
        inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ATTRIB) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
#else
    (void)folder;
#endif
  }
  ~folder_watch() {
    if (fd_ >= 0) ::close(fd_);
  }
  folder_watch(const folder_watch&) = delete;
  folder_watch& operator=(const folder_watch&) = delete;

  bool active() const { return fd_ >= 0; }

  // Sleeps at most ms milliseconds, less when the folder changes.
  void pause(int ms) const {
    if (fd_ < 0) {
      usleep(static_cast<useconds_t>(ms) * 1000);
      return;
    }
    struct pollfd p = {fd_, POLLIN, 0};
    if (poll(&p, 1, ms) > 0) {
      char buffer[4096];
      while (read(fd_, buffer, sizeof buffer) > 0) {
      }
    }
  }

 private:
  int fd_ = -1;
};

}  // namespace

std::string event_runtime_folder() {
  std::string folder, chosen, xdg;
  if (environment_variable("PELQ_RUNTIME_DIR", chosen) && !chosen.empty())
    folder = chosen;
  else if (environment_variable("XDG_RUNTIME_DIR", xdg) && !xdg.empty())
    folder = xdg + "/pelq";
  else
    folder = "/tmp/pelq-" + std::to_string(geteuid());
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

named_event::~named_event() { close(); }

named_event::named_event(named_event&& other) noexcept
    : folder_(std::move(other.folder_)),
      name_(std::move(other.name_)),
      lock_fd_(std::exchange(other.lock_fd_, -1)),
      turn_fd_(std::exchange(other.turn_fd_, -1)),
      failure_(other.failure_),
      error_(std::move(other.error_)) {
  other.name_.clear();
}

named_event& named_event::operator=(named_event&& other) noexcept {
  if (this != &other) {
    close();
    folder_ = std::move(other.folder_);
    name_ = std::move(other.name_);
    lock_fd_ = std::exchange(other.lock_fd_, -1);
    turn_fd_ = std::exchange(other.turn_fd_, -1);
    failure_ = other.failure_;
    error_ = std::move(other.error_);
    other.name_.clear();
  }
  return *this;
}

std::string named_event::lock_path() const { return folder_ + "/" + file_name_of(name_) + ".lock"; }

std::string named_event::signal_path() const { return folder_ + "/" + file_name_of(name_) + ".signalled"; }

std::string named_event::turn_path() const { return folder_ + "/" + file_name_of(name_) + ".turn"; }

bool named_event::locate(const std::string& name) {
  close();
  failure_ = event_failure::system;
  error_.clear();
  if (name.empty()) {
    error_ = "an event needs a name";
    return false;
  }
  const std::string folder = event_runtime_folder();
  if (!ensure_private_folder(folder, error_)) return false;
  failure_ = event_failure::none;
  folder_ = folder;
  name_ = name;
  return true;
}

bool named_event::create(const std::string& name) {
  if (!locate(name)) return false;
  const std::string path = lock_path();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = system_error_text("cannot open the event file", path);
    failure_ = event_failure::system;
    name_.clear();
    return false;
  }
  struct flock lock = whole_file_lock(F_WRLCK);
  if (fcntl(fd, lock_set_command, &lock) != 0) {
    if (errno == EAGAIN || errno == EACCES) {
      failure_ = event_failure::owned;
      error_ = "the event " + name + " is owned by a running process";
    } else {
      failure_ = event_failure::system;
      error_ = system_error_text("cannot lock the event file", path);
    }
    ::close(fd);
    name_.clear();
    return false;
  }
  lock_fd_ = fd;
  // A new event starts unsignalled, whatever a previous owner left behind.
  if (!reset()) {
    error_ = system_error_text("cannot reset the event", signal_path());
    failure_ = event_failure::system;
    close();
    return false;
  }
  // The owner's process id, for whoever looks at the folder.
  const std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) == 0) {
    const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;
  }
  return true;
}

bool named_event::open(const std::string& name) {
  if (!locate(name)) return false;
  if (!owner_alive()) {
    error_ = "the event " + name + " has no running owner";
    failure_ = event_failure::no_owner;
    name_.clear();
    return false;
  }
  return true;
}

void named_event::close() {
  give_up_turn();
  if (lock_fd_ >= 0) ::close(lock_fd_);
  lock_fd_ = -1;
  name_.clear();
}

bool named_event::set() {
  if (!is_open()) return false;
  const int fd = ::open(signal_path().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

bool named_event::reset() {
  if (!is_open()) return false;
  return unlink(signal_path().c_str()) == 0 || errno == ENOENT;
}

bool named_event::is_signalled() const {
  if (!is_open()) return false;
  struct stat st;
  return lstat(signal_path().c_str(), &st) == 0;
}

bool named_event::owner_alive() const {
  if (!is_open()) return false;
  if (lock_fd_ >= 0) return true;
  const int fd = ::open(lock_path().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct flock probe = whole_file_lock(F_WRLCK);
  const bool held = fcntl(fd, lock_get_command, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

event_wait_result named_event::wait(int timeout_ms, const volatile std::sig_atomic_t* stop) const {
  return wait_for(true, timeout_ms, stop);
}

event_wait_result named_event::wait_reset(int timeout_ms) const { return wait_for(false, timeout_ms, nullptr); }

event_wait_result named_event::wait_for(bool signalled, int timeout_ms, const volatile std::sig_atomic_t* stop) const {
  if (!is_open()) return event_wait_result::failed;
  const folder_watch watch(folder_);
  const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  // With the folder watched a change wakes the wait at once; the slice only
  // bounds how late the death of an owner is seen. Without the watch the
  // wait polls in short sleeps.
  const int slice = watch.active() ? (signalled ? 500 : 50) : 5;
  for (;;) {
    if (stop != nullptr && *stop) return event_wait_result::stopped;
    if (is_signalled() == signalled) return event_wait_result::done;
    if (!signalled && !owner_alive()) {
      // The owner resets before it ends a cycle, so a reset seen now is the
      // end of the cycle, not its loss.
      return is_signalled() ? event_wait_result::abandoned : event_wait_result::done;
    }
    int pause = slice;
    if (timeout_ms >= 0) {
      const int left = milliseconds_until(deadline);
      if (left == 0) return event_wait_result::timed_out;
      if (left < pause) pause = left;
    }
    watch.pause(pause);
  }
}

event_wait_result named_event::take_turn(int timeout_ms) {
  if (!is_open()) return event_wait_result::failed;
  if (turn_fd_ >= 0) return event_wait_result::done;
  const std::string path = turn_path();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = system_error_text("cannot open the turn file", path);
    return event_wait_result::failed;
  }
  // A waiter tries again every few milliseconds: a turn lasts one cycle,
  // and the kernel queues no one for a lock that is only tried.
  const auto deadline = clock_type::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (int attempt = 0;; ++attempt) {
    struct flock lock = whole_file_lock(F_WRLCK);
    if (fcntl(fd, lock_set_command, &lock) == 0) {
      turn_fd_ = fd;
      return event_wait_result::done;
    }
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
      error_ = system_error_text("cannot lock the turn file", path);
      ::close(fd);
      return event_wait_result::failed;
    }
    int pause = 1 + attempt % 3;
    if (timeout_ms >= 0) {
      const int left = milliseconds_until(deadline);
      if (left == 0) {
        ::close(fd);
        return event_wait_result::timed_out;
      }
      if (left < pause) pause = left;
    }
    usleep(static_cast<useconds_t>(pause) * 1000);
  }
}

void named_event::give_up_turn() {
  // Closing the descriptor drops its lock.
  if (turn_fd_ >= 0) ::close(turn_fd_);
  turn_fd_ = -1;
}

long named_event::owner_process_id() const {
  const int fd = ::open(lock_path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  char text[32];
  const ssize_t got = pread(fd, text, sizeof text - 1, 0);
  ::close(fd);
  if (got <= 0) return 0;
  long pid = 0;
  for (ssize_t i = 0; i < got && text[i] != '\n'; ++i) {
    if (text[i] < '0' || text[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (text[i] - '0');
  }
  return pid;
}

bool named_event::signal_owner(int signal_number) {
  error_.clear();
  if (!is_open()) return false;
  const long pid = owner_process_id();
  if (pid <= 1) {
    error_ = "the process of the event " + name_ + " is not known";
    return false;
  }
#if defined(__linux__) && defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
  // A process descriptor names one process for good: once it is open and
  // the event is still owned under the same id, the signal cannot go to a
  // process that took over the id of a server that ended meanwhile.
  const int process = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
  if (process >= 0) {
    bool sent = false;
    if (owner_alive() && owner_process_id() == pid)
      sent = syscall(SYS_pidfd_send_signal, process, signal_number, nullptr, 0) == 0;
    else
      errno = ESRCH;
    const int failure = errno;
    ::close(process);
    if (!sent) {
      errno = failure;
      error_ = "cannot signal the owner of the event " + name_ + ": " + std::strerror(errno);
    }
    return sent;
  }
  if (errno != ENOSYS) {
    error_ = "cannot signal the owner of the event " + name_ + ": " + std::strerror(errno);
    return false;
  }
#endif
  if (!owner_alive() || ::kill(static_cast<pid_t>(pid), signal_number) != 0) {
    error_ = "cannot signal the owner of the event " + name_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool named_event_exists(const std::string& name) {
  named_event probe;
  return probe.open(name);
}

}  // namespace zarn
