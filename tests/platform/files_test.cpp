// The front ends' own files: opened only as regular files and never through
// a symbolic link, emptied only once they are known to be regular, and
// FIFOs refused without waiting for their other end.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zarn {
namespace {

class OwnFiles : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelq-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern + "/";
    put(folder + "victim", "keep");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  static void put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string folder;
};

// Every way of opening refuses a link (also a dangling one, which an open
// that creates would otherwise follow), a FIFO and a folder, with a message
// that names the path; none of them waits or touches what a link names.
TEST_F(OwnFiles, OnlyRegularFilesAreOpened) {
  std::filesystem::create_symlink(folder + "victim", folder + "link");
  std::filesystem::create_symlink(folder + "nothing", folder + "dangling");
  ASSERT_EQ(mkfifo((folder + "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(folder + "dir");
  const struct {
    const char* name;
    const char* message;
  } refused[] = {{"link", ": is a symbolic link, not a regular file"},
                 {"dangling", ": is a symbolic link, not a regular file"},
                 {"fifo", ": not a regular file"},
                 {"dir", ": not a regular file"}};
  for (const auto& r : refused) {
    const std::string path = folder + r.name;
    raw_file f;
    EXPECT_FALSE(f.open_always(path)) << r.name;
    EXPECT_EQ(f.error(), path + r.message);
    EXPECT_FALSE(f.create_always(path)) << r.name;
    EXPECT_EQ(f.error(), path + r.message);
    EXPECT_FALSE(f.open_existing(path)) << r.name;
    EXPECT_FALSE(f.not_found());
    std::string bytes, error;
    bool missing = true;
    EXPECT_FALSE(read_regular_file(path, bytes, error, missing));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(write_regular_file(path, "new", error));
    EXPECT_EQ(error, path + r.message);
    file_output_stream out(path);
    EXPECT_FALSE(out.is_open());
    EXPECT_FALSE(out);
  }
  EXPECT_EQ(contents(folder + "victim"), "keep");
  EXPECT_FALSE(std::filesystem::exists(folder + "nothing"));
}

TEST_F(OwnFiles, RegularFilesAreReadWrittenAndEmptied) {
  const std::string path = folder + "f";
  std::string error, bytes;
  bool missing = false;
  EXPECT_FALSE(read_regular_file(path, bytes, error, missing));
  EXPECT_TRUE(missing);
  const std::string data("a\r\n\0\xA4 \n\r", 8);
  ASSERT_TRUE(write_regular_file(path, data + data, error)) << error;
  ASSERT_TRUE(write_regular_file(path, data, error)) << error;  // emptied first
  ASSERT_TRUE(read_regular_file(path, bytes, error, missing)) << error;
  EXPECT_EQ(bytes, data);
  // A large text through the buffered stream, then created again: empty.
  {
    file_output_stream out(path);
    ASSERT_TRUE(out.is_open());
    for (int i = 0; i < 3000; ++i) out << i << ';';
    EXPECT_TRUE(out.close());
  }
  std::ostringstream expected;
  for (int i = 0; i < 3000; ++i) expected << i << ';';
  EXPECT_EQ(contents(path), expected.str());
  raw_file f;
  ASSERT_TRUE(f.create_always(path));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(contents(path), "");
  // A file cut back is written on from its new end.
  ASSERT_TRUE(f.create_always(path));
  EXPECT_EQ(f.position(), 0);
  ASSERT_TRUE(f.write("record one;record two"));
  EXPECT_EQ(f.position(), 21);
  ASSERT_TRUE(f.truncate_to(11));
  EXPECT_EQ(f.position(), 11);
  ASSERT_TRUE(f.write("error"));
  EXPECT_TRUE(f.close());
  EXPECT_EQ(contents(path), "record one;error");
  EXPECT_EQ(f.position(), -1);
  EXPECT_FALSE(f.truncate_to(0));
  // open_always creates a missing file; open_existing does not.
  EXPECT_FALSE(f.open_existing(folder + "g"));
  EXPECT_TRUE(f.not_found());
  EXPECT_FALSE(std::filesystem::exists(folder + "g"));
  EXPECT_TRUE(f.open_always(folder + "g"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "g"));
}

}  // namespace
}  // namespace zarn
