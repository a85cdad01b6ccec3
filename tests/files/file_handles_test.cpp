// The file handles: what fprint writes, the handle table's refusals of
// closed and forged handles, open's append mode, the errors and secure mode.
#include "files/file_handles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_test_folder.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/print.h"

namespace zarn {
namespace {

class FileHandles : public FileTestFolder {
 protected:
  void TearDown() override {
    // Every test closes what it opens.
    EXPECT_EQ(open_file_handle_count(), open_at_start_);
    FileTestFolder::TearDown();
  }
  std::size_t open_at_start_ = open_file_handle_count();
};

std::string handle_result(const gen& g) { return gen_print_default(g); }

gen handle_args(const gen& a, const gen& b) { return gen_from_vecteur(vecteur{a, b}, VECT_SEQUENCE); }

TEST_F(FileHandles, FprintWritesTheTextsWithoutSeparators) {
  ASSERT_EQ(run("fh:=fopen(\"out.txt\")").rfind("pointer(", 0), 0u);
  EXPECT_EQ(run("fprint(fh,\"a\",1)"), "1");
  EXPECT_EQ(file_bytes("out.txt"), "\"a\"1");  // there at once, before the close
  EXPECT_EQ(run("fprint(fh,Unquoted,\"a\",1)"), "1");
  EXPECT_EQ(run("fprint(fh,Unquoted)"), "1");
  EXPECT_EQ(run("fprint(fh,\"q\\\"t\",Unquoted,[1,\"x\"])"), "1");
  // After Unquoted a value loses one pair of enclosing quotes only.
  EXPECT_EQ(run("fprint(fh,Unquoted,\"\\\"in\\\"\",x^2,[\"s\"])"), "1");
  EXPECT_EQ(run("fclose(fh)"), "1");
  EXPECT_EQ(file_bytes("out.txt"), "\"a\"1a1\"q\"\"t\"Unquoted[1,\"x\"]\"in\"x^2[\"s\"]");
  run("purge(fh)");
}

TEST_F(FileHandles, HandlesPrintTheirEntryNumberAndAreNeverReused) {
  const gen first = cmd_fopen(gen_from_string("a.txt"));
  const gen second = cmd_fopen(gen_from_string("b.txt"));
  const std::uintptr_t n = reinterpret_cast<std::uintptr_t>(first.rawptr());
  EXPECT_EQ(gen_print_default(first), "pointer(" + std::to_string(n) + ",0)");
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(second.rawptr()), n + 1);
  EXPECT_EQ(handle_result(cmd_fclose(first)), "1");
  const gen third = cmd_fopen(gen_from_string("c.txt"));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(third.rawptr()), n + 2);
  // The closed handle stays closed: it does not reach the newer file.
  EXPECT_EQ(handle_result(cmd_fprint(handle_args(first, gen_from_string("x")), &ctx_)), "0");
  EXPECT_EQ(handle_result(cmd_fclose(first)), "0");
  EXPECT_EQ(handle_result(cmd_fclose(second)), "1");
  EXPECT_EQ(handle_result(cmd_fclose(third)), "1");
  EXPECT_EQ(file_bytes("c.txt"), "");
}

TEST_F(FileHandles, ForgedHandlesAndOtherValuesAreNoHandles) {
  const gen stream = cmd_fopen(gen_from_string("a.txt"));
  const gen descriptor = cmd_open(gen_from_string("b.txt"));
  const std::uintptr_t n = reinterpret_cast<std::uintptr_t>(stream.rawptr());
  const auto entry = [](std::uintptr_t k) { return reinterpret_cast<void*>(k); };
  // A raw pointer of another subtype, the entry number of a stream as a
  // descriptor handle and the reverse, entries never made, plain integers,
  // and the descriptors of the standard streams.
  std::vector<gen> forged = {rawptr_gen_ctor(stream.rawptr(), 1),
                             gen_with_subtype(gen(static_cast<int>(n)), SMALLINT_FILE_HANDLE),
                             rawptr_gen_ctor(entry(static_cast<std::uintptr_t>(descriptor.val)), 0),
                             rawptr_gen_ctor(nullptr, 0),
                             rawptr_gen_ctor(entry(std::uintptr_t(1) << 40), 0),
                             gen_with_subtype(gen(99999), SMALLINT_FILE_HANDLE),
                             gen(descriptor.val),
                             gen(5),
                             gen_from_string("a.txt")};
  // (Handles hold entry numbers, not descriptors: a number of an open entry
  // is that entry's handle, whatever descriptor has that number.)
  for (int fd : {0, 1, 2})
    if (fd != descriptor.val && static_cast<std::uintptr_t>(fd) != n)
      forged.push_back(gen_with_subtype(gen(fd), SMALLINT_FILE_HANDLE));
  for (const gen& h : forged) {
    EXPECT_EQ(handle_result(cmd_fprint(handle_args(h, gen_from_string("x")), &ctx_)), "0") << gen_print_default(h);
    EXPECT_EQ(handle_result(cmd_fclose(h)), "0") << gen_print_default(h);
  }
  EXPECT_EQ(file_bytes("a.txt"), "");
  EXPECT_EQ(file_bytes("b.txt"), "");
  // The standard streams are still open.
  for (int fd : {0, 1, 2}) EXPECT_NE(::fcntl(fd, F_GETFD), -1) << fd;
  EXPECT_EQ(handle_result(cmd_fclose(stream)), "1");
  EXPECT_EQ(handle_result(cmd_fclose(descriptor)), "1");
}

TEST_F(FileHandles, OpenEmptiesTheFileAndAppendsEveryText) {
  put_file("log.txt", "old contents");
  EXPECT_EQ(run("fk:=open(\"log.txt\")").find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(file_bytes("log.txt"), "");
  EXPECT_EQ(run("fprint(fk,Unquoted,\"one \")"), "1");
  // A write through another descriptor at the start: open's next text
  // still lands at the end.
  {
    const int fd = ::open("log.txt", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "X", 1), 1);
    ::close(fd);
  }
  EXPECT_EQ(run("fprint(fk,\"two\",3)"), "1");
  EXPECT_EQ(run("close(fk)"), "1");
  EXPECT_EQ(run("close(fk)"), "0");
  EXPECT_EQ(file_bytes("log.txt"), "Xne \"two\"3");
  run("purge(fk)");
}

TEST_F(FileHandles, Errors) {
  EXPECT_EQ(run("fprint(5)"), "1st arg=open result, then other args Error: Bad Argument Value");
  EXPECT_EQ(run("fprint()"), "1st arg=open result, then other args Error: Bad Argument Value");
  EXPECT_EQ(run("fprint(3,\"x\")"), "0");
  EXPECT_EQ(run("fopen(\"no/such/folder/f\")"), "Could not open file Error: Bad Argument Value");
  EXPECT_EQ(run("open(\"no/such/folder/f\")"), "Could not open file Error: Bad Argument Value");
  EXPECT_EQ(run("fopen(\".\")"), "Could not open file Error: Bad Argument Value");
  // A write that fails names the file; the handle still closes. The file
  // may grow by two bytes only (the process's file size limit), so the
  // write of three fails.
  for (const char* opener : {"fopen", "open"}) {
    ASSERT_EQ(run(std::string("ff:=") + opener + "(\"small.txt\")").find("Error"), std::string::npos) << opener;
    {
      const file_size_limit limit(2);
      EXPECT_EQ(run("fprint(ff,\"abc\")"), "Unable to open file small.txt Error: Bad Argument Value") << opener;
    }
    EXPECT_EQ(run("fclose(ff)"), "1") << opener;
  }
  run("purge(ff)");
}

// A FIFO, a socket or a device under the name is refused at once (opening a
// FIFO for writing would wait for a reader; a device is no file of the
// user's), and stays what it was.
TEST_F(FileHandles, OnlyRegularFilesAreOpened) {
  std::vector<std::string> specials = {"fifo"};
  ASSERT_EQ(::mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = folder_ + "/sock";
    if (name.size() < sizeof address.sun_path) {
      std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
      if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) specials.push_back("sock");
    }
    ::close(s);
  }
  // A device of the test's own: the null device's numbers, where the test
  // may make device nodes.
  if (::mknod((folder_ + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) specials.push_back("null");
  for (const std::string& name : specials) {
    struct stat before;
    ASSERT_EQ(::lstat((folder_ + "/" + name).c_str(), &before), 0) << name;
    for (const char* opener : {"fopen", "open"})
      EXPECT_EQ(run(std::string(opener) + "(\"" + name + "\")"), "Could not open file Error: Bad Argument Value")
          << opener << " " << name;
    struct stat after;
    ASSERT_EQ(::lstat((folder_ + "/" + name).c_str(), &after), 0) << name;
    EXPECT_EQ(after.st_ino, before.st_ino) << name;
    EXPECT_EQ(after.st_mode, before.st_mode) << name;
  }
}

// The descriptor that the process holds open on the file, or -1.
int descriptor_of(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code failed;
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), failed);
    if (!failed && target == path) return std::stoi(entry.path().filename().string());
  }
  return -1;
}

TEST_F(FileHandles, AFailedCloseIsReportedAndTheHandleIsClosedAllTheSame) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc/self/fd";
  for (const char* opener : {"fopen", "open"}) {
    const std::string input = std::string("fc:=") + opener + "(\"c.txt\")";
    ASSERT_EQ(run(input).find("Error"), std::string::npos);
    // The descriptor is closed behind the handle's back: its close fails.
    const int fd = descriptor_of(folder_ + "/c.txt");
    ASSERT_GE(fd, 0) << opener;
    ASSERT_EQ(::close(fd), 0);
    EXPECT_EQ(run("fclose(fc)"), "Unable to close file c.txt Error: Bad Argument Value") << opener;
    EXPECT_EQ(run("fclose(fc)"), "0") << opener;
  }
  run("purge(fc)");
}

TEST_F(FileHandles, SecureModeRefusesOpeningAndPrintingButNotClosing) {
  ASSERT_EQ(run("fs:=fopen(\"s.txt\")").rfind("pointer(", 0), 0u);
  secure_mode = true;
  const char* const refused = "Running in secure mode Error: Bad Argument Value";
  for (const char* input : {"fopen(\"t.txt\")", "open(\"t.txt\")", "fopen(3)", "fprint(fs,\"x\")", "fprint(5)"})
    EXPECT_EQ(run(input), refused) << input;
  EXPECT_FALSE(file_exists("t.txt"));
  EXPECT_EQ(run("fclose(fs)"), "1");
  EXPECT_EQ(file_bytes("s.txt"), "");
  run("purge(fs)");
}

}  // namespace
}  // namespace zarn
