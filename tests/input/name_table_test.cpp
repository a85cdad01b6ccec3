// The scanner's name tables: registration, name lookup, namespaces, the
// keyword files and the folders they are read from.
#include "input/name_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "elementary/operators.h"
#include "prog/rpn_operators.h"
#include "session/context.h"
#include "session/paths.h"
#include "values/function.h"
#include "values/identifier.h"
#include "test_paths.h"
#include "test_util.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// Registers a static command object under a test name.
function_ref register_command(const char* name, int token) {
  static std::vector<std::unique_ptr<unary_function_eval>> objects;
  objects.push_back(std::make_unique<unary_function_eval>(echo, name));
  return function_ref_register(objects.back().get(), 0, token);
}

// Captures what is written to the console stream.
class console_capture {
 public:
  console_capture() : saved_(std::cout.rdbuf(text_.rdbuf())) {}
  ~console_capture() { std::cout.rdbuf(saved_); }
  std::string text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* saved_;
};

TEST(NameTableLookup, RegisteredFunctionName) {
  const function_ref sin_ref = register_command("zz_sin", 1);
  eval_context ctx;
  eval_context_lexer_last_was_identifier(&ctx) = 0;
  gen value;
  EXPECT_EQ(lexer_lookup_name("zz_sin", value, &ctx), T_UNARY_OP);
  ASSERT_EQ(value.type, _FUNCTION);
  EXPECT_EQ(value.subtype, 1);
  EXPECT_EQ(value.func(), sin_ref);
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 1);
  // The table keeps the token code in its own copy.
  EXPECT_EQ(builtin_name_table().at("zz_sin").subtype, T_UNARY_OP);
  // Names are exact.
  EXPECT_EQ(lexer_lookup_name("ZZ_SIN", value, &ctx), T_SYMBOL);
}

TEST(NameTableLookup, KeywordTokens) {
  const function_ref si_ref = register_command("zz_si", T_IF);
  register_command("zz_jusque", T_TO);
  eval_context ctx;
  eval_context_lexer_last_was_identifier(&ctx) = 1;
  gen value;
  EXPECT_EQ(lexer_lookup_name("zz_si", value, &ctx), T_IF);
  ASSERT_EQ(value.type, _FUNCTION);
  EXPECT_EQ(value.subtype, 1);
  EXPECT_EQ(value.func(), si_ref);
  EXPECT_EQ(eval_context_lexer_last_was_identifier(&ctx), 0);

  EXPECT_EQ(lexer_lookup_name("zz_jusque", value, &ctx), T_TO);
  EXPECT_EQ(value.type, _SMALLINT_);
  EXPECT_EQ(value.val, 1);
  EXPECT_EQ(value.subtype, 1);
}

TEST(NameTableLookup, OneCharacterOperators) {
  const std::vector<std::pair<std::string, const function_ref*>> cases = {
      {"*", &fn_times}, {"+", &fn_plus}, {"^", &fn_pow}, {"-", &fn_minus}, {"/", &fn_rpn_divide}};
  for (const auto& c : cases) {
    gen value;
    EXPECT_EQ(lexer_lookup_name(c.first, value, nullptr), T_UNARY_OP) << c.first;
    ASSERT_EQ(value.type, _FUNCTION) << c.first;
    EXPECT_EQ(value.subtype, 1);
    EXPECT_FALSE(c.second->is_null());
    EXPECT_EQ(value.func(), *c.second) << c.first;
  }
  EXPECT_NE(fn_rpn_divide, fn_minus);
  // Other single characters are ordinary names.
  gen value;
  EXPECT_EQ(lexer_lookup_name("q", value, nullptr), T_SYMBOL);
  EXPECT_EQ(value.type, _IDNT);
}

TEST(NameTableLookup, NewNameIsOneSharedIdentifier) {
  const std::size_t builtins = builtin_name_table().size();
  gen first, second;
  EXPECT_EQ(lexer_lookup_name("zz_fresh_name", first, nullptr), T_SYMBOL);
  EXPECT_EQ(lexer_lookup_name("zz_fresh_name", second, nullptr), T_SYMBOL);
  ASSERT_EQ(first.type, _IDNT);
  ASSERT_EQ(second.type, _IDNT);
  EXPECT_EQ(first.ref, second.ref);
  EXPECT_EQ(first.idnt().name, "zz_fresh_name");
  EXPECT_EQ(identifier_table().at("zz_fresh_name").ref, first.ref);
  EXPECT_EQ(builtin_name_table().count("zz_fresh_name"), 0u);
  EXPECT_EQ(builtin_name_table().size(), builtins);
}

TEST(NameTableRegistration, DuplicateNameIsRefused) {
  const function_ref first = register_command("zz_once", 1);
  static const unary_function_eval other(echo, "zz_once");
  const std::size_t size = builtin_name_table().size();
  EXPECT_FALSE(lexer_register_builtin(function_ref_from_static(&other), "zz_once", T_RETURN));
  EXPECT_EQ(builtin_name_table().size(), size);
  EXPECT_EQ(builtin_name_table().at("zz_once").func(), first);
  EXPECT_EQ(builtin_name_table().at("zz_once").subtype, T_UNARY_OP);
}

TEST(NameTableNamespaces, QualifiedNamesAndImports) {
  const function_ref f = register_command("zzns::zzf", 1);
  register_command("zzns::zzg", 1);
  register_command("zzdeep::zzmid::zzleaf", 1);
  EXPECT_EQ(namespace_members().at("zzns"), (std::vector<std::string>{"zzf", "zzg"}));
  EXPECT_EQ(namespace_members().at("zzdeep"), (std::vector<std::string>{"zzmid::zzleaf"}));

  gen value;
  EXPECT_EQ(lexer_lookup_name("zzf", value, nullptr), T_SYMBOL);
  EXPECT_EQ(qualified_names().count("zzf"), 0u) << "a lookup must not create entries";
  qualified_names()["zzf"].push_back("zzns::zzf");
  EXPECT_EQ(lexer_lookup_name("zzf", value, nullptr), T_UNARY_OP);
  EXPECT_EQ(value.func(), f);
  // An emptied import list no longer redirects.
  qualified_names()["zzf"].clear();
  EXPECT_EQ(lexer_lookup_name("zzf", value, nullptr), T_SYMBOL);
  qualified_names().erase("zzf");
}

TEST(NameTableLookup, TranslatedWords) {
  const function_ref target = register_command("zz_target", 1);
  auto& translations = keyword_translations();
  translations["zzmot"] = "zz_target";
  translations["zzautre"] = "zz_not_builtin";
  gen value;
  EXPECT_EQ(lexer_lookup_name("zzmot", value, nullptr), T_UNARY_OP);
  EXPECT_EQ(value.func(), target);
  // Not a built-in after translation: an identifier of the typed word.
  EXPECT_EQ(lexer_lookup_name("zzautre", value, nullptr), T_SYMBOL);
  ASSERT_EQ(value.type, _IDNT);
  EXPECT_EQ(value.idnt().name, "zzautre");
  EXPECT_EQ(identifier_table().count("zz_not_builtin"), 0u);
  // Kept under the typed word: the next lookup finds the same identifier.
  gen again;
  EXPECT_EQ(lexer_lookup_name("zzautre", again, nullptr), T_SYMBOL);
  EXPECT_EQ(again.ref, value.ref);
  translations.erase("zzmot");
  translations.erase("zzautre");
}

TEST(Paths, SmallHelpers) {
  const std::vector<std::pair<std::string, std::string>> slash_cases = {
      {"", ""}, {"/", "/"}, {"a", "a/"}, {"/opt/x", "/opt/x/"}, {"a/b/", "a/b/"}};
  for (const auto& c : slash_cases) {
    std::string path = c.first;
    ensure_trailing_slash(path);
    EXPECT_EQ(path, c.second) << c.first;
  }
  EXPECT_EQ(doc_folder_for_language(1), "doc/fr/");
  EXPECT_EQ(doc_folder_for_language(2), "doc/en/");
  EXPECT_EQ(doc_folder_for_language(3), "doc/es/");
  EXPECT_EQ(doc_folder_for_language(0), "doc/local/");
  EXPECT_EQ(doc_folder_for_language(4), "doc/local/");
  EXPECT_FALSE(file_is_readable(nullptr));
  EXPECT_TRUE(file_is_readable(test_paths::data_folder().c_str()));
  EXPECT_TRUE(file_is_readable((test_paths::data_folder() + "/keywords/fr/keywords").c_str()));
  EXPECT_FALSE(file_is_readable((test_paths::data_folder() + "/keywords/none").c_str()));
}

TEST(Paths, HomeFolderFromTheEnvironment) {
  {
    env_guard zarn("ZARN_HOME", "/opt/x");
    env_guard pelq("PELQ_HOME", "/opt/y/");
    EXPECT_EQ(home_folder(), "/opt/x/");
  }
  {
    env_guard zarn("ZARN_HOME", nullptr);
    env_guard pelq("PELQ_HOME", "/opt/y/");
    EXPECT_EQ(home_folder(), "/opt/y/");
  }
  env_guard zarn("ZARN_HOME", nullptr);
  env_guard pelq("PELQ_HOME", nullptr);
  EXPECT_EQ(home_folder(), "/");
}

// A help folder made for one test: "aide_cas" and the fixture keyword
// files of French and English; no Spanish file. The work folder points at
// it while the test runs.
class KeywordFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zarn_help_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::ofstream(root_ / "aide_cas") << "help\n";
    for (const char* language : {"fr", "en"}) {
      fs::create_directories(root_ / "doc" / language);
      fs::copy_file(fs::path(test_paths::data_folder()) / "keywords" / language / "keywords",
                    root_ / "doc" / language / "keywords");
    }
    saved_work_folder_ = work_folder();
    work_folder() = folder();
    // The program's own data folders (the project's data/ among them) are
    // left out unless a test names its own.
    saved_install_folders_ = help_install_folders();
    help_install_folders().clear();
  }
  void TearDown() override {
    help_install_folders() = saved_install_folders_;
    work_folder() = saved_work_folder_;
    fs::remove_all(root_);
  }
  std::string folder() const { return root_.string() + "/"; }

  // Reads the given languages into fresh maps, keeping the console text.
  std::string read(const std::vector<int>& languages) {
    console_capture console;
    lexer_read_keyword_files(languages, translations_, reverse_);
    return console.text();
  }
  std::vector<std::pair<int, std::string>> words_of(const std::string& builtin) const {
    std::vector<std::pair<int, std::string>> out;
    auto range = reverse_.equal_range(builtin);
    for (auto it = range.first; it != range.second; ++it) out.emplace_back(it->second.language, it->second.text);
    return out;
  }

  fs::path root_;
  std::string saved_work_folder_;
  std::vector<std::string> saved_install_folders_;
  keyword_translation_map translations_;
  keyword_reverse_map reverse_;
};

TEST_F(KeywordFiles, HelpFolderChoice) {
  EXPECT_EQ(help_folder(), folder());
  // A work folder ending in bin/ finds share/zarn/ beside it.
  fs::create_directories(root_ / "bin");
  fs::create_directories(root_ / "share" / "zarn");
  work_folder() = folder() + "bin/";
  EXPECT_EQ(help_folder(), "/usr/share/zarn/");
  std::ofstream(root_ / "share" / "zarn" / "aide_cas") << "help\n";
  EXPECT_EQ(help_folder(), folder() + "share/zarn/");
  work_folder() = folder() + "nothing/";
  EXPECT_EQ(help_folder(), "/usr/share/zarn/");
}

// Without a help file in the work folder or beside it, the help folder is
// the first of the program's own data folders that holds one: the
// installed program's share/zarn/, the project's data/ for the program
// where it was built. Only when none does is it the fixed folder.
TEST_F(KeywordFiles, HelpFolderFallsBackToTheProgramsData) {
  work_folder() = folder() + "elsewhere/";
  fs::create_directories(root_ / "first");
  fs::create_directories(root_ / "second");
  std::ofstream(root_ / "second" / "aide_cas") << "help\n";
  help_install_folders() = {folder() + "first/", folder() + "second/", folder()};
  EXPECT_EQ(help_folder(), folder() + "second/");
  std::ofstream(root_ / "first" / "aide_cas") << "help\n";
  EXPECT_EQ(help_folder(), folder() + "first/");
  // The work folder still comes first.
  work_folder() = folder() + "second/";
  EXPECT_EQ(help_folder(), folder() + "second/");
  work_folder() = folder() + "elsewhere/";
  help_install_folders() = {folder() + "missing/"};
  EXPECT_EQ(help_folder(), "/usr/share/zarn/");
  // The program's own folders: share/zarn/ beside the program's folder,
  // then the project's data/ (this test program was built from it).
  ASSERT_GE(saved_install_folders_.size(), 2u);
  const std::string beside = "/../share/zarn/";
  EXPECT_EQ(saved_install_folders_[0].compare(saved_install_folders_[0].size() - beside.size(), beside.size(), beside),
            0)
      << saved_install_folders_[0];
  EXPECT_EQ(saved_install_folders_[1], test_paths::project_data_folder() + "/");
  help_install_folders() = saved_install_folders_;
  EXPECT_EQ(help_folder(), test_paths::project_data_folder() + "/");
}

TEST_F(KeywordFiles, FrenchFileRules) {
  translations_["stale"] = "old";
  reverse_.emplace("old", localized_text{2, "stale"});
  const std::string console = read({1});
  EXPECT_EQ(console, "// Using keyword file " + folder() + "doc/fr/keywords\n");
  EXPECT_EQ(translations_.count("stale"), 0u);
  EXPECT_EQ(reverse_.count("old"), 0u);

  EXPECT_EQ(translations_.at("zzsinus"), "zz_sin");
  EXPECT_EQ(words_of("zz_cos"), (std::vector<std::pair<int, std::string>>{{1, "zzcosinus"}, {1, "zzcos2"}}));
  // Two blanks enter the empty word as well.
  EXPECT_EQ(translations_.at(""), "zz_tan");
  EXPECT_EQ(translations_.at("zztangente"), "zz_tan");
  EXPECT_EQ(words_of("zz_tan"), (std::vector<std::pair<int, std::string>>{{1, ""}, {1, "zztangente"}}));
  // A trailing blank enters the word before it and nothing after.
  EXPECT_EQ(words_of("zz_cot"), (std::vector<std::pair<int, std::string>>{{1, "zzcot"}}));
  // "#" lines, lines under four characters and single words add nothing.
  EXPECT_EQ(translations_.count("zzhash"), 0u);
  EXPECT_EQ(translations_.count("y"), 0u);
  EXPECT_EQ(reverse_.count("x"), 0u);
  EXPECT_EQ(reverse_.count("zz_solo"), 0u);
  EXPECT_EQ(translations_.at("c"), "ab");
  // A later line takes the word over; both stay in the reverse map.
  EXPECT_EQ(translations_.at("zzshared"), "zz_second");
  EXPECT_EQ(words_of("zz_first"), (std::vector<std::pair<int, std::string>>{{1, "zzshared"}}));
  EXPECT_EQ(translations_.size(), 8u);
  EXPECT_EQ(reverse_.size(), 9u);
}

TEST_F(KeywordFiles, LanguagesInOrderAndMissingFiles) {
  const std::string console = read({0, 1, 3, 2, 4});
  EXPECT_EQ(console, "// Using keyword file " + folder() + "doc/fr/keywords\n" +
                         "// Unable to find keyword file " + folder() + "doc/es/keywords\n" +
                         "// Using keyword file " + folder() + "doc/en/keywords\n");
  EXPECT_EQ(words_of("zz_sin"), (std::vector<std::pair<int, std::string>>{{1, "zzsinus"}, {2, "zzsine"}}));
  // The English file's last line has no line end: it is lost.
  EXPECT_EQ(translations_.count("zzlost"), 0u);
  EXPECT_EQ(reverse_.count("zz_lost"), 0u);
}

TEST_F(KeywordFiles, LongLineEndsTheFile) {
  fs::create_directories(root_ / "doc" / "es");
  {
    std::ofstream out(root_ / "doc" / "es" / "keywords");
    out << "zz_a zzfirst\n";
    out << "zz_b " << std::string(1017, 'w') << "\n";  // 1022 characters: kept
    out << "zz_c " << std::string(1018, 'v') << "\n";  // 1023 characters: too long
    out << "zz_d zzafter\n";
  }
  read({3});
  EXPECT_EQ(translations_.at("zzfirst"), "zz_a");
  EXPECT_EQ(translations_.at(std::string(1017, 'w')), "zz_b");
  EXPECT_EQ(reverse_.count("zz_c"), 0u);
  EXPECT_EQ(translations_.count("zzafter"), 0u);
  EXPECT_EQ(translations_.size(), 2u);

  // A huge line is refused the same way, without reading past it.
  {
    std::ofstream out(root_ / "doc" / "es" / "keywords");
    out << "zz_e " << std::string(1 << 20, 'u') << "\nzz_f zzlater\n";
  }
  read({3});
  EXPECT_TRUE(translations_.empty());
}

TEST_F(KeywordFiles, NoHelpFolderReportsEveryLanguage) {
  work_folder() = folder() + "elsewhere/";
  if (file_is_readable("/usr/share/zarn/doc/fr/keywords") || file_is_readable("/usr/share/zarn/doc/en/keywords"))
    GTEST_SKIP() << "keyword files are installed on this machine";
  const std::string console = read({1, 2});
  EXPECT_EQ(console, "// Unable to find keyword file /usr/share/zarn/doc/fr/keywords\n"
                     "// Unable to find keyword file /usr/share/zarn/doc/en/keywords\n");
  EXPECT_TRUE(translations_.empty());
  EXPECT_TRUE(reverse_.empty());
}

}  // namespace
}  // namespace zarn
