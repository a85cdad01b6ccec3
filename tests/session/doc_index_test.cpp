// The documentation index: install and documentation folders, the caches,
// the parser of the manuals' pages (on the project's own manuals), the
// manual of a page, word searches and keyword translation.
#include "session/doc_index.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "input/name_table.h"
#include "session/context.h"
#include "session/identifier_chars.h"
#include "session/paths.h"
#include "test_paths.h"
#include "test_util.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// Opened in binary mode so that bytes are returned unchanged. A file that cannot be opened also
// gives an empty string, so an empty result alone does not show that the file exists.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An install tree made for the test: ROOT/bin/pelq and, under
// ROOT/share/zarn/, a copy of the project's data folder.
class DocIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place.
    char pattern[] = "/tmp/zarn_doc_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "bin");
    fs::create_directories(root_ / "share" / "zarn");
    // The tests write caches and change folder permissions, so they work on a copy and the
    // project's own data stays untouched.
    fs::copy(test_paths::project_data_folder(), root_ / "share" / "zarn", fs::copy_options::recursive);
    saved_language_ = eval_context_language(nullptr);
    // Set on the null context, since the index functions are called without a context; the old
    // value is put back in TearDown.
    eval_context_language(nullptr) = 2;
  }
  void TearDown() override {
    eval_context_language(nullptr) = saved_language_;
    // The indexes are process-wide and hold paths into the temporary tree, so they are emptied
    // before the tree is removed.
    doc_keyword_index().clear();
    doc_word_index().clear();
    doc_word_list().clear();
    fs::remove_all(root_);
  }
  // Gives for "en" the path ROOT/share/zarn/doc/en/casref_en/. The slash at the end lets the tests
  // append a file name directly.
  std::string manual(const char* language) const {
    return (root_ / "share" / "zarn" / "doc" / language / (std::string("casref_") + language)).string() + "/";
  }

  fs::path root_;
  int saved_language_ = 0;
  // Keeps PELQ_ROOT out of the way while a test runs, as a value there would take precedence over
  // the program path the tests pass. As a member it is in place before SetUp runs.
  env_guard root_variable_{"PELQ_ROOT", nullptr};
};

TEST(DocFolders, InstallFolder) {
  env_guard unset("PELQ_ROOT", nullptr);
  // The folder is what precedes the program name, up to and including the last slash.
  EXPECT_EQ(help_install_folder("/opt/zarn/bin/pelqcli"), "/opt/zarn/bin/");
  EXPECT_EQ(help_install_folder("bin/pelq"), "bin/");
  // A bare program name is looked for in the system folders, so "./" can be expected only where no
  // such program is installed.
  if (!file_is_readable("/usr/bin/pelq") && !file_is_readable("/usr/local/bin/pelq")) {
    EXPECT_EQ(help_install_folder("pelq"), "./");
    EXPECT_EQ(help_install_folder("/pelq"), "./");  // a slash at position 0 does not count
  }
  // Once the variable is set, it decides the folder whatever path is passed, and a slash is added
  // to its value.
  env_guard root("PELQ_ROOT", "/opt/x");
  EXPECT_EQ(help_install_folder("/a/b"), "/opt/x/");
}

TEST(DocFolders, NoFolderFound) {
  if (file_is_readable("/usr/bin/pelq") || file_is_readable("/usr/local/bin/pelq") || file_is_readable("./doc"))
    GTEST_SKIP() << "an installed manual is found";
  env_guard unset("PELQ_ROOT", nullptr);
  const int saved_language = eval_context_language(nullptr);
  eval_context_language(nullptr) = 0;
  stream_capture errors(std::cerr);
  // A path comes back even though no manual was found; the failure shows in the message on the
  // error stream.
  EXPECT_EQ(html_doc_folder_load("pelq", 1, false, false), "./doc/fr/casref_local/");
  eval_context_language(nullptr) = saved_language;
  EXPECT_EQ(errors.text(), "Unable to open HTML doc directory ./doc/\n");
  // The search must not create the folder it failed to find.
  EXPECT_FALSE(file_is_readable("./doc"));
}

TEST_F(DocIndex, FolderAndCaches) {
  if (file_is_readable("/usr/bin/pelq") || file_is_readable("/usr/local/bin/pelq"))
    GTEST_SKIP() << "an installed program decides the folder";
  // Just a path: no program file is created there. The manual is found from the folder this path
  // lies in.
  const std::string program = (root_ / "bin" / "pelq").string();
  const std::string folder = manual("en");
  // No caches yet: they are written, from the emptied indexes.
  doc_keyword_index().emplace("stale", "x");
  EXPECT_EQ(html_doc_folder_load(program, 2, false, false), folder);
  EXPECT_TRUE(doc_keyword_index().empty());
  EXPECT_EQ(read_all(folder + "html_mtt"), "");
  struct stat st;
  // Fatal on failure, since the mode read next would otherwise be uninitialised.
  ASSERT_EQ(stat((folder + "html_mall").c_str(), &st), 0);
  // The owner may write the cache, everyone else may just read it.
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  // Caches in place: read back in order.
  std::ofstream(folder + "html_mtt", std::ios::binary) << "sin\xA4" << folder << "node1.html#sin\xA4\n"
                                                       << "cos\xA4" << folder << "node1.html#cos\xA4\n";
  // Each temporary stream is closed at the end of its statement, so the data is on disk before the
  // load below reads it. A record is a key and a value, each ended by the separator byte.
  std::ofstream(folder + "html_mall", std::ios::binary) << "sine\xA4" << folder << "node1.html\xA4\n";
  // Only the text before the first separator is kept, so "rest" does not reach the word list. A
  // hex escape takes in all hex digits that follow it; text starting with a letter from a to f
  // here would need a split literal.
  std::ofstream(folder + "html_vall", std::ios::binary) << "first\xA4rest\nsecond\xA4\n";
  stream_capture errors(std::cerr);
  EXPECT_EQ(html_doc_folder_load(program, 2, true, false), folder);
  EXPECT_EQ(doc_index_values(doc_keyword_index(), "sin"), std::vector<std::string>{folder + "node1.html#sin"});
  EXPECT_EQ(doc_word_index().size(), 1u);
  EXPECT_EQ(doc_word_list(), (std::vector<std::string>{"first", "second"}));
  // The order of the messages is the order in which the caches are read: keywords, words, word
  // list.
  EXPECT_EQ(errors.text(), "// Read 2 entries from cache " + folder + "html_mtt\n// Read 1 entries from cache " +
                               folder + "html_mall\n// Read 2 entries from cache " + folder + "html_vall\n");

  // Asked to rebuild: written afresh, whatever was there.
  EXPECT_EQ(html_doc_folder_load(program, 2, false, true), folder);
  // The two keyword entries written above are gone, so the old cache was replaced and not read or
  // extended.
  EXPECT_EQ(read_all(folder + "html_mtt"), "");
}

TEST_F(DocIndex, StaleCacheDeletesItself) {
  const std::string folder = manual("en");
  const std::string cache = folder + "html_mtt";
  // The entry points to a page that does not exist, which is what marks the whole cache as wrong.
  std::ofstream(cache, std::ios::binary) << "gone\xA4" << folder << "missing.html#x\xA4\n";
  doc_index index;
  // Shows that a refused cache still leaves the index empty instead of keeping what it held
  // before.
  index.emplace("old", "value");
  stream_capture errors(std::cerr);
  EXPECT_FALSE(doc_cache_read_pairs(cache, index, false));
  EXPECT_TRUE(index.empty());
  EXPECT_EQ(errors.text(), "Wrong cache! " + cache + "\nCache file " + cache + " has been deleted\n");
  EXPECT_FALSE(fs::exists(cache));
}

// Caches are not written where other users could replace them.
TEST_F(DocIndex, SharedFolderGetsNoCaches) {
  if (file_is_readable("/usr/bin/pelq") || file_is_readable("/usr/local/bin/pelq"))
    GTEST_SKIP() << "an installed program decides the folder";
  const std::string folder = manual("fr");
  // Makes the folder writable for everybody, the condition under which caches are withheld. chmod
  // sets these bits exactly, whatever the umask is.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  eval_context_language(nullptr) = 1;
  stream_capture errors(std::cerr);
  // The folder is still found and returned; the permissions affect just the writing of caches.
  EXPECT_EQ(html_doc_folder_load((root_ / "bin" / "pelq").string(), 1, true, false), manual("fr"));
  EXPECT_FALSE(fs::exists(folder + "html_mtt"));
  EXPECT_EQ(errors.text(), "// Caches not written: other users may write to " + folder + "\n");
  chmod(folder.c_str(), 0755);
}

TEST_F(DocIndex, ParsesTheManualPages) {
  const std::string folder = manual("en");
  doc_index keywords, words;
  // A page whose panel links to the index is read through the index page.
  html_index_parse(folder, folder + "node1.html", keywords, words, false, false);
  EXPECT_EQ(keywords.size(), 8u);
  EXPECT_EQ(doc_index_values(keywords, "usimplify"), std::vector<std::string>{folder + "node2.html#usimplify"});
  EXPECT_EQ(doc_index_values(words, "cos"), std::vector<std::string>{folder + "node1.html#cos"});
  // The index page itself: its own index link is not followed again.
  doc_index k2, w2;
  stream_capture errors(std::cerr);
  html_index_parse(folder, folder + "node3.html", k2, w2, false, true);
  // Starting from the ordinary page or from the index page must lead to the same eight keywords.
  EXPECT_EQ(k2, keywords);
  EXPECT_EQ(errors.text(), "Using index node3.html\n");
  // The contents page: the keywords of its links and the words of the link
  // texts.
  doc_index k3, w3;
  html_index_parse(folder, folder + "index.html", k3, w3, false, false);
  EXPECT_EQ(doc_index_values(k3, "mksa"), std::vector<std::string>{folder + "node2.html#mksa"});
  EXPECT_EQ(k3.size(), 3u);
  // The last word of a link text keeps the closing tags that follow it without a blank, so they
  // are part of the key. All words of the text lead to the target of the link, here the anchor of
  // sin.
  EXPECT_EQ(doc_index_values(w3, "tangent</B></A>"), std::vector<std::string>{folder + "node1.html#sin"});
  EXPECT_EQ(doc_index_values(w3, "cosine"), std::vector<std::string>{folder + "node1.html#sin"});
  EXPECT_EQ(w3.count("sin"), 1u);  // the keyword, not a word of the text again
  // A missing page adds nothing.
  doc_index k4, w4;
  html_index_parse(folder, folder + "none.html", k4, w4, false, false);
  EXPECT_TRUE(k4.empty() && w4.empty());
}

// The position counts from 1, and 0 means no match. A manual's name counts at the end of the path,
// with or without a language suffix: a page inside a manual gives 0, so the folder has to be
// passed, not the page.
TEST(DocManual, Position) {
  EXPECT_EQ(doc_manual_position(doc_manual_names, "doc/fr/cassim_fr"), 4);
  EXPECT_EQ(doc_manual_position(doc_manual_names, "doc/fr/cassim_fr/node3.html"), 0);
  EXPECT_EQ(doc_manual_position(doc_manual_names, "casref"), 1);
  EXPECT_EQ(doc_manual_position(doc_manual_names, "x/casinter_en"), 7);
  EXPECT_EQ(doc_manual_position(doc_manual_names, ""), 0);
}

// Word searches in a temporary file holding text.
class WordSearch : public ::testing::Test {
 protected:
  // The temporary file is removed when closed. The rewind is needed both to start at the beginning
  // and because C requires a repositioning between writing and reading one stream.
  bool all(const std::string& text, const std::string& words) {
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    const bool found = file_contains_all_words(f, words);
    std::fclose(f);
    return found;
  }
  // Works like the helper above but looks for a single word.
  bool one(const std::string& text, const std::string& word) {
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    const bool found = file_contains_word(f, word);
    std::fclose(f);
    return found;
  }
};

TEST_F(WordSearch, AllWords) {
  // A searched word may be a part of a longer one, as "inte" is of "integrale".
  EXPECT_TRUE(all("integrale derivee ", "inte deri"));
  // The order of the words in the text does not matter.
  EXPECT_TRUE(all("derivee integrale ", "inte deri"));
  EXPECT_FALSE(all("integrale derivee", "inte deri"));  // the last word is not ended
  EXPECT_TRUE(all("INTEGRALE ", "integ"));
  // Character references for accented letters are reduced to the plain letter: 233 is read as e,
  // and 224 and 238 below as a and i.
  EXPECT_TRUE(all("d&#233;riv&#233;e ", "derivee"));
  EXPECT_TRUE(all("&#224;&#238; ", "ai"));
  EXPECT_TRUE(all("x&#300;y ", "x;y"));
  EXPECT_TRUE(all("a&-b ", "a-b"));   // the byte after & is taken as it is
  EXPECT_FALSE(all("a& b ", "b"));    // even a blank: "a b" is one word
  // A search holding nothing but blanks has no words and fails, instead of succeeding because no
  // word is missing.
  EXPECT_FALSE(all("anything ", "   "));
  // A null file gives false, and so does a path that cannot be opened, as the last check shows.
  EXPECT_FALSE(file_contains_all_words(nullptr, "x"));
  EXPECT_TRUE(path_contains_all_words(test_paths::project_data_folder() + "/doc/fr/casref_fr/node2.html",
                                      "unites conversion"));
  EXPECT_FALSE(path_contains_all_words(test_paths::project_data_folder() + "/doc/fr/casref_fr/none.html", "x"));
}

TEST_F(WordSearch, OneWord) {
  // The first a starts a match that the second a breaks. The second must then count as a new
  // start, or the "ab" at the end would be missed.
  EXPECT_TRUE(one("xxaab", "ab"));
  EXPECT_TRUE(one("Some Text", "TEXT"));
  EXPECT_FALSE(one("abc", "abd"));
  // An empty word is never found, although it could be said to occur in any text.
  EXPECT_FALSE(one("abc", ""));
  EXPECT_FALSE(file_contains_word(nullptr, "a"));
}

TEST(DocIdentifierChars, Class) {
  // 0xE9 lies above the ASCII range and still counts as part of a name, so accented letters in a
  // one-byte encoding do not split a word.
  for (unsigned char c : {0x5F, 0x2E, 0x7E, 0xE9, 0x61, 0x39}) EXPECT_TRUE(is_identifier_char(c));
  for (unsigned char c : {0x28, 0x2B, 0x20}) EXPECT_FALSE(is_identifier_char(c));
}

TEST(DocTranslation, KeywordsOfAText) {
  // Copies of the process-wide tables, which are emptied next so that the entries made here are
  // the only ones consulted.
  const keyword_reverse_map saved_reverse = keyword_reverse();
  const keyword_translation_map saved_translations = keyword_translations();
  keyword_reverse().clear();
  keyword_translations().clear();
  // One keyword may have several translations, told apart by the language number; both entries
  // stay under the same key.
  keyword_reverse().emplace("sin", localized_text{1, "sinus"});
  keyword_reverse().emplace("sin", localized_text{3, "seno"});
  keyword_translations()["sinus"] = "sin";
  keyword_translations()["seno"] = "sin";
  // Whole names are replaced: sin_a is a different identifier and is left alone, while the
  // separate sin after the comma becomes seno.
  EXPECT_EQ(text_translate_keywords("sin(x)+cos(sin_a, sin)", 3), "seno(x)+cos(sin_a, seno)");
  EXPECT_EQ(text_translate_keywords("sin(x)", 2), "sinus(x)");  // none in English: the first
  // The way back needs no language, since each translated name has its own entry. The longer name
  // sinusx is again left as it is.
  EXPECT_EQ(text_untranslate_keywords("sinus(x),seno(y)*sinusx"), "sin(x),sin(y)*sinusx");
  // Both tables are put back for whatever runs later in the same process.
  keyword_reverse() = saved_reverse;
  keyword_translations() = saved_translations;
}

}  // namespace
}  // namespace zarn
