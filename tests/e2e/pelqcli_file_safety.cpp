// End-to-end tests of what the file commands may touch, through pelqcli:
// a FIFO, a socket or a device under the name a command writes is refused
// at once and stays what it was; the front end's own files (its input,
// output, log and session archive) are never written by a user's command,
// under any name that reaches them; and every reader refuses what is not a
// regular file without waiting for a FIFO's other end.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "test_paths.h"

namespace {
namespace file_safety {

using e2e::read_file;
using e2e::temp_folder;
using e2e::write_file;

struct record {
  std::string input;
  std::string result;
};

// Runs pelqcli on inputs in work (its current folder too); the records of
// Out.txt, empty when the bytes do not follow the layout.
std::vector<record> run_cli(const temp_folder& work, const std::string& inputs) {
  write_file(work.slash() + "Cas.txt", inputs);
  const int code = e2e::run_program({zarn::test_paths::pelqcli_program(), work.slash(), "x"}, {},
                                    work.path() + "-console.txt", e2e::program_timeout_ms, work.slash());
  EXPECT_EQ(code, 0) << read_file(work.path() + "-console.txt");
  std::remove((work.path() + "-console.txt").c_str());
  const std::string out = read_file(work.slash() + "Out.txt");
  const std::string lead = "// ", input_end = "\x20\x0A\x0D", result_end = "\xA4\x20\x0A\x0D";
  std::vector<record> records;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t stop = out.find(input_end, at);
    const std::size_t end = stop == std::string::npos ? stop : out.find(result_end, stop);
    if (out.compare(at, lead.size(), lead) != 0 || end == std::string::npos) return {};
    records.push_back({out.substr(at + lead.size(), stop - at - lead.size()),
                       out.substr(stop + input_end.size(), end - stop - input_end.size())});
    at = end + result_end.size();
  }
  return records;
}

// A writing command aimed at NAME and the result it gives when it may not
// write there (NAME replaced by the name it was given).
struct writer {
  const char* input;
  const char* refused;
};

const std::vector<writer>& writers() {
  static const std::vector<writer> list = {
      {"write(\"NAME\",a)", "\"write Bad Argument Value\""},
      {"write(\"NAME\")", "\"write Bad Argument Value\""},
      {"save_history(\"NAME\")", "\"save_history Bad Argument Value\""},
      {"latex(x^2,\"NAME\")", "\"Unable to open file NAME Error: Bad Argument Value\""},
      {"mathml(x^2,\"NAME\")", "\"Unable to open file NAME Error: Bad Argument Value\""},
      // graph2tex answers 0 when its document cannot be written.
      {"graph2tex(\"NAME\")", "0"},
      {"archive(\"NAME\",1)", "\"Unable to write NAME Error: Bad Argument Value\""},
      {"writewav(\"NAME\",[[1,2]])", "\"Unable to open file or unable to code data Error: Bad Argument Value\""},
      {"fopen(\"NAME\")", "\"Could not open file Error: Bad Argument Value\""},
      {"open(\"NAME\")", "\"Could not open file Error: Bad Argument Value\""},
      {"fin_enregistrement(\"NAME\")", "\"Unable to open file NAME Error: Bad Argument Value\""},
  };
  return list;
}

std::string with_name(std::string text, const std::string& name) {
  for (std::size_t at = text.find("NAME"); at != std::string::npos; at = text.find("NAME", at + name.size()))
    text.replace(at, 4, name);
  return text;
}

// Every writer aimed at each name, then 1+1: the refusals in order, and
// the last input evaluated after them.
void expect_every_writer_refused(const temp_folder& work, const std::vector<std::string>& names) {
  std::string inputs = "debut_enregistrement(p);";
  std::vector<std::string> expected = {"p"};
  for (const std::string& name : names)
    for (const writer& w : writers()) {
      inputs += with_name(w.input, name) + ";";
      expected.push_back(with_name(w.refused, name));
    }
  inputs += "1+1";
  expected.push_back("2");
  const std::vector<record> records = run_cli(work, inputs);
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(records[i].result, expected[i]) << records[i].input;
}

struct file_identity {
  bool exists = false;
  ino_t inode = 0;
  mode_t mode = 0;
};

file_identity identity_of(const std::string& path) {
  struct stat st;
  file_identity id;
  if (::lstat(path.c_str(), &st) == 0) id = {true, st.st_ino, st.st_mode};
  return id;
}

bool make_socket(const std::string& path) {
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  bool made = false;
  if (path.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    made = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ::close(s);
  return made;
}

// A FIFO and a socket of the test's own: every writer is refused at once
// (a FIFO's open would wait for a reader for ever), nothing is created
// beside them, and they stay what they were.
TEST(CliFileSafety, FifosAndSocketsAreNeverWrittenNorReplaced) {
  temp_folder work;
  ASSERT_EQ(::mkfifo((work.slash() + "fifo").c_str(), 0600), 0);
  std::vector<std::string> names = {"fifo"};
  if (make_socket(work.slash() + "sock")) names.push_back("sock");
  std::vector<file_identity> before;
  for (const std::string& name : names) before.push_back(identity_of(work.slash() + name));
  expect_every_writer_refused(work, names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const file_identity after = identity_of(work.slash() + names[i]);
    EXPECT_TRUE(after.exists) << names[i];
    EXPECT_EQ(after.inode, before[i].inode) << names[i];
    EXPECT_EQ(after.mode, before[i].mode) << names[i];
  }
  // No temporary file is left behind; graph2tex's colour file is the one
  // file its refused document leaves.
  for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "fifo" || name == "sock" || name == "Cas.txt" || name == "Out.txt" || name == "log.txt" ||
                name == "fltkcol.tex")
        << name;
  }
}

// A device node of the test's own (the null device's numbers), where the
// test may make one: refused and left a device.
TEST(CliFileSafety, DevicesAreNeverWrittenNorReplaced) {
  temp_folder work;
  const std::string device = work.slash() + "device";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here (not the administrator, or the file system refuses them)";
  const file_identity before = identity_of(device);
  expect_every_writer_refused(work, {"device"});
  const file_identity after = identity_of(device);
  EXPECT_TRUE(S_ISCHR(after.mode));
  EXPECT_EQ(after.inode, before.inode);
}

// The front end's own files, under their names, by absolute paths, through
// "..", a symbolic link and a hard link: every writer is refused, every
// record of the run is written, the log is the program's and the session
// archive keeps its bytes.
TEST(CliFileSafety, TheFrontEndsOwnFilesAreNotTheUsers) {
  temp_folder work;
  // A session archive saved by the session itself: the one writer that may
  // write it.
  ASSERT_EQ(run_cli(work, "a:=5;archive(\"pelq.ar\"):;1").size(), 3u);
  const std::string archive = read_file(work.slash() + "pelq.ar");
  ASSERT_FALSE(archive.empty());
  ASSERT_EQ(::symlink("Out.txt", (work.slash() + "alias").c_str()), 0);
  ASSERT_EQ(::link((work.slash() + "pelq.ar").c_str(), (work.slash() + "hard").c_str()), 0);
  const std::string folder = std::filesystem::path(work.path()).filename().string();
  const std::vector<std::string> names = {"Cas.txt", "Out.txt", "log.txt", "pelq.ar", work.slash() + "Out.txt",
                                          "../" + folder + "/log.txt", "./Cas.txt", "alias", "hard"};
  expect_every_writer_refused(work, names);
  EXPECT_EQ(read_file(work.slash() + "pelq.ar"), archive);
  EXPECT_EQ(read_file(work.slash() + "log.txt").rfind("Called with ARGC 3.\n", 0), 0u);
  EXPECT_TRUE(std::filesystem::is_symlink(work.slash() + "alias"));
  // The archive restored the session: a is back.
  const std::vector<record> records = run_cli(work, "a");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].result, "5");
}

// Readers refuse a FIFO, a socket and a folder at once, without waiting
// for a writer: the inputs after them are evaluated.
TEST(CliFileSafety, ReadersRefuseWhatIsNoRegularFile) {
  temp_folder work;
  ASSERT_EQ(::mkfifo((work.slash() + "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(work.slash() + "folder");
  std::vector<std::string> names = {"fifo", "folder"};
  if (make_socket(work.slash() + "sock")) names.push_back("sock");
  std::string inputs;
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    inputs += with_name("unarchive(\"NAME\");read(\"NAME\");readwav(\"NAME\");unarchive_ti(\"NAME\");", name);
    expected.push_back(with_name("\"Unable to read NAME Error: Bad Argument Value\"", name));
    expected.push_back("undef");
    expected.push_back("\"File not found or unrecognized wav file format Error: Bad Argument Value\"");
    expected.push_back(with_name("\"Unable to open \"\"NAME\"\" Error: Bad Argument Value\"", name));
  }
  inputs += "csv2gen(\"fifo\");2+2";
  expected.push_back("\"Not a regular file Error: Bad Argument Value\"");
  expected.push_back("4");
  const std::vector<record> records = run_cli(work, inputs);
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(records[i].result, expected[i]) << records[i].input;
}

}  // namespace file_safety
}  // namespace
