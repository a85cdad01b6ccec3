#include "values/identifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "arith/equal.h"
#include "elementary/operators.h"
#include "input/lexer.h"
#include "prog/folders.h"
#include "session/context.h"
#include "values/read_stream.h"
#include "values/vecteur.h"
#include "test_util.h"

namespace zarn {
namespace {

// Saves a process-wide value and puts it back at the end of the test.
template <typename T>
class restore_on_exit {
 public:
  explicit restore_on_exit(T& slot) : slot_(slot), saved_(slot) {}
  ~restore_on_exit() { slot_ = saved_; }
  restore_on_exit(const restore_on_exit&) = delete;
  restore_on_exit& operator=(const restore_on_exit&) = delete;

 private:
  T& slot_;
  T saved_;
};

bool same_record(const gen& g, const identifier& id) { return g.type == _IDNT && g.ref == id.rec; }

// ---------------------------------------------------------------------------
// Start-up identifiers

TEST(IdentifierStartup, ConstantsHaveTheirValues) {
  ASSERT_EQ(symbol_pi.type, _IDNT);
  EXPECT_EQ(symbol_pi.idnt().name, "pi");
  ASSERT_NE(symbol_pi.idnt().value, nullptr);
  EXPECT_EQ(symbol_pi.idnt().value->type, _DOUBLE_);
  EXPECT_EQ(symbol_pi.idnt().value->dbl, 3.141592653589793);

  ASSERT_EQ(symbol_euler_gamma.type, _IDNT);
  EXPECT_EQ(symbol_euler_gamma.idnt().name, "euler_gamma");
  ASSERT_NE(symbol_euler_gamma.idnt().value, nullptr);
  EXPECT_EQ(symbol_euler_gamma.idnt().value->dbl, 0.5772156649015329);

  const struct {
    const gen* g;
    const char* name;
  } unassigned[] = {{&symbol_infinity, "infinity"}, {&symbol_undef, "undef"}, {&symbol_CST, "CST"},
                    {&symbol_PICT, "PICT"}};
  for (const auto& c : unassigned) {
    ASSERT_EQ(c.g->type, _IDNT) << c.name;
    EXPECT_EQ(c.g->subtype, 0) << c.name;
    EXPECT_EQ(c.g->idnt().name, c.name);
    EXPECT_EQ(c.g->idnt().value, nullptr) << c.name;
  }
  EXPECT_EQ(identifier_break.name(), "break");
  EXPECT_EQ(identifier_continue.name(), "continue");
  EXPECT_NE(identifier_break.rec, identifier_continue.rec);
}

TEST(IdentifierStartup, LetterVariablesInOrderAndShared) {
  const std::string expected[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "I", "j", "k", "l", "m", "n",
                                  "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "CST", "PICT"};
  ASSERT_EQ(letter_variables.size(), 29u);
  for (std::size_t k = 0; k < 29; ++k) {
    ASSERT_EQ(letter_variables[k].type, _IDNT) << k;
    EXPECT_EQ(letter_variables[k].idnt().name, expected[k]) << k;
  }
  // The list, letter_gen and default_variable denote the same records.
  for (char c = 'a'; c <= 'z'; ++c) {
    const gen& g = letter_gen(c);
    ASSERT_EQ(g.type, _IDNT);
    EXPECT_EQ(g.idnt().name, std::string(1, c));
  }
  EXPECT_EQ(letter_variables[9].ref, letter_gen('I').ref);
  EXPECT_EQ(letter_variables[0].ref, letter_gen('a').ref);
  EXPECT_EQ(letter_variables[27].ref, symbol_CST.ref);
  EXPECT_EQ(default_variable.ref, letter_gen('x').ref);
  EXPECT_EQ(default_variable.idnt().name, "x");
  EXPECT_THROW(letter_gen('A'), std::runtime_error);
}

TEST(IdentifierStartup, UndefAndInfinityByRecordIdentity) {
  // A second identifier with the same name is another record.
  const gen other_undef = gen_from_identifier(identifier_from_string("undef"));
  const gen other_infinity = gen_from_identifier(identifier_from_string("infinity"));
  EXPECT_TRUE(gen_is_undef(symbol_undef));
  EXPECT_FALSE(gen_is_undef(other_undef));
  EXPECT_FALSE(gen_is_undef(symbol_infinity));
  EXPECT_FALSE(gen_is_undef(gen(0)));
  EXPECT_TRUE(gen_is_infinity_symbol(symbol_infinity));
  EXPECT_FALSE(gen_is_infinity_symbol(other_infinity));
  EXPECT_FALSE(gen_is_infinity_symbol(plus_infinity));

  EXPECT_TRUE(gen_is_inf(symbol_infinity));
  EXPECT_TRUE(gen_is_inf(plus_infinity));
  EXPECT_TRUE(gen_is_inf(minus_infinity));
  EXPECT_TRUE(gen_is_inf(gen_symbolic(fn_minus, minus_infinity)));
  EXPECT_FALSE(gen_is_inf(other_infinity));
  EXPECT_FALSE(gen_is_inf(symbol_undef));
  EXPECT_FALSE(gen_is_inf(gen_symbolic(fn_minus, default_variable)));
  EXPECT_FALSE(gen_is_inf(gen(1.5)));
}

// ---------------------------------------------------------------------------
// Printing

TEST(IdentifierPrint, FourSyntaxModes) {
  restore_on_exit<int> keep_mode(eval_context_syntax_mode(nullptr));
  const identifier pi = gen_identifier(symbol_pi);
  const identifier i = gen_identifier(letter_gen('i'));
  const identifier big_i = gen_identifier(letter_gen('I'));
  const identifier x = gen_identifier(default_variable);
  const identifier other_pi = identifier_from_string("pi");
  const identifier blank = identifier_from_string("a b");
  const struct {
    const identifier* id;
    int mode;
    const char* text;
  } cases[] = {
      {&pi, 0, "pi"},       {&pi, 1, "Pi"},       {&pi, 2, "PI"},       {&pi, 3, "pi"},
      {&other_pi, 1, "`pi`"}, {&other_pi, 2, "`pi`"}, {&i, 0, "i_i"},       {&i, 1, "i"},
      {&i, 3, "i"},         {&big_i, 0, "I"},     {&big_i, 1, "i_i"},   {&big_i, 2, "i_i"},
      {&big_i, 3, "i_i"},   {&x, 2, "x"},         {&blank, 0, "`a b`"}, {&blank, 3, "`a b`"},
  };
  // An identifier named pi that is not the constant is backquoted: bare,
  // pi reads as the constant in every mode.
  for (const auto& c : cases) {
    eval_context_syntax_mode(nullptr) = c.mode;
    EXPECT_EQ(identifier_print(*c.id, nullptr), c.text) << c.id->name() << " mode " << c.mode;
  }
  // A context's own mode wins over the process-wide one.
  eval_context ctx;
  ctx.settings->syntax_mode = 1;
  eval_context_syntax_mode(nullptr) = 0;
  EXPECT_EQ(identifier_print(pi, &ctx), "Pi");
  EXPECT_EQ(identifier_print(big_i, &ctx), "i_i");
  EXPECT_EQ(identifier_print(i, &ctx), "i");
}

TEST(IdentifierPrint, NullAnonymousAndStream) {
  EXPECT_EQ(identifier_print(identifier(), nullptr), "null__IDNT");

  const identifier anon = identifier_anonymous();
  const std::string& name = anon.name();
  ASSERT_GE(name.size(), 2u);
  EXPECT_EQ(name[0], ' ');
  const long number = std::strtol(name.c_str() + 1, nullptr, 10);
  EXPECT_EQ(std::to_string(number), name.substr(1));
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 32767);
  EXPECT_EQ(identifier_print(anon, nullptr), "`" + name + "`");

  std::ostringstream out;
  identifier_print_stream(out, anon) << "|";
  identifier_print_stream(out, gen_identifier(symbol_pi));
  EXPECT_EQ(out.str(), "`" + name + "`|pi");
}

// ---------------------------------------------------------------------------
// Handles and sharing

TEST(IdentifierHandle, NullCopiesAndAssignments) {
  const identifier null_id;
  identifier copy(null_id);
  EXPECT_TRUE(copy.is_null());
  identifier named = identifier_from_string("handle_n");
  named = copy;  // releases the record it held (the sanitizer checks the free)
  EXPECT_TRUE(named.is_null());
  copy = identifier_from_string("handle_m");
  EXPECT_EQ(copy.name(), "handle_m");
  EXPECT_EQ(copy.rec->ref_count, 1);
  const identifier& alias = copy;
  copy = alias;  // self-assignment
  EXPECT_EQ(copy.rec->ref_count, 1);
  EXPECT_EQ(copy.name(), "handle_m");

  EXPECT_EQ(error_text([] { identifier_eval(identifier(), 1, gen(0), nullptr); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] {
              identifier n;
              identifier_push_local(n, 1, gen(1));
            }),
            "Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_from_identifier(identifier()); }), "Bad Argument Type");
  EXPECT_EQ(error_text([] { gen_identifier(gen(3)); }), "Bad Argument Type");
}

TEST(IdentifierHandle, RecordSharedByHandlesAndGens) {
  identifier id = identifier_from_cstring("shared_t");
  identifier_record* rec = id.rec;
  EXPECT_EQ(rec->ref_count, 1);
  EXPECT_EQ(rec->value, nullptr);
  EXPECT_EQ(rec->quoted, 0);
  EXPECT_TRUE(rec->local_values.empty());
  {
    gen g = gen_from_identifier(id);
    EXPECT_EQ(g.subtype, 0);
    EXPECT_EQ(g.ref_count(), 2);
    identifier h = gen_identifier(g);
    EXPECT_EQ(h.rec, rec);
    EXPECT_EQ(rec->ref_count, 3);
    {
      gen g2(g);
      identifier h2 = h;
      EXPECT_EQ(rec->ref_count, 5);
    }
    EXPECT_EQ(rec->ref_count, 3);
    // The gen alone keeps the record alive.
    id = identifier();
    h = identifier();
    EXPECT_EQ(g.ref_count(), 1);
    EXPECT_EQ(g.idnt().name, "shared_t");
  }

  const identifier valued = identifier_with_value("shared_v", gen(7));
  ASSERT_NE(valued.rec->value, nullptr);
  EXPECT_EQ(valued.rec->value->val, 7);
  identifier target = valued;
  identifier_unassign(target);
  EXPECT_EQ(valued.rec->value, nullptr);  // the record is shared
}

// ---------------------------------------------------------------------------
// Context-free local bindings

TEST(IdentifierLocal, BindingVisibleBelowLevelAndErasedLazily) {
  restore_on_exit<int> keep_level(local_binding_level);
  restore_on_exit<bool> keep_lookup(eval_context_local_values_lookup(nullptr));
  eval_context_local_values_lookup(nullptr) = true;
  identifier id = identifier_from_string("loc_y");
  const gen u = gen_from_identifier(id);

  identifier_push_local(id, 3, gen(42));
  local_binding_level = 4;
  gen r = identifier_eval(id, 1, u, nullptr);
  EXPECT_EQ(r.type, _SMALLINT_);
  EXPECT_EQ(r.val, 42);
  EXPECT_EQ(identifier_eval(id, -1, u, nullptr).val, 42);  // value without evaluation
  EXPECT_EQ(identifier_eval(id, 0, u, nullptr).ref, u.ref);  // level 0: unchanged

  // An inner binding hides the outer one while its level is active.
  identifier_push_local(id, 4, gen(7));
  local_binding_level = 5;
  EXPECT_EQ(identifier_eval(id, 1, u, nullptr).val, 7);
  EXPECT_EQ(identifier_local_value(id, 0, false).val, 7);
  EXPECT_EQ(id.rec->local_values.size(), 4u);

  // Back at level 4 the inner binding is stale: erased at the next lookup.
  local_binding_level = 4;
  EXPECT_EQ(identifier_eval(id, -1, u, nullptr).ref, u.ref);  // stale: no value, nothing erased
  EXPECT_EQ(id.rec->local_values.size(), 4u);
  EXPECT_EQ(identifier_eval(id, 1, u, nullptr).val, 42);
  EXPECT_EQ(id.rec->local_values.size(), 2u);

  // Back at level 3 every binding is stale: the identifier is unbound.
  local_binding_level = 3;
  r = identifier_eval(id, 1, u, nullptr);
  EXPECT_TRUE(same_record(r, id));
  EXPECT_EQ(r.subtype, 0);
  EXPECT_TRUE(id.rec->local_values.empty());
}

TEST(IdentifierLocal, EmptiedStackGivesTheIdentifierNotZero) {
  restore_on_exit<int> keep_level(local_binding_level);
  identifier id = identifier_from_string("loc_z");
  for (bool evaluate : {false, true}) {
    identifier_push_local(id, 2, gen(5));
    local_binding_level = 2;
    const gen r = identifier_local_value(id, 1, evaluate);
    EXPECT_TRUE(same_record(r, id)) << evaluate;
    EXPECT_TRUE(id.rec->local_values.empty());
  }
  // Nothing bound at all: the identifier too.
  EXPECT_TRUE(same_record(identifier_local_value(id, 1, true), id));
}

TEST(IdentifierLocal, EmptiedStackFallsBackToGlobalResolution) {
  restore_on_exit<int> keep_level(local_binding_level);
  restore_on_exit<bool> keep_lookup(eval_context_local_values_lookup(nullptr));
  eval_context_local_values_lookup(nullptr) = true;
  identifier id = identifier_from_string("loc_q");
  const gen u = gen_from_identifier(id);
  id.rec->quoted = 1;
  identifier_push_local(id, 1, gen(9));
  local_binding_level = 2;
  gen result(0);
  // A visible binding wins over the quoted flag...
  EXPECT_TRUE(identifier_value_eval(id, 0, u, result, nullptr));
  EXPECT_EQ(result.val, 9);
  // ...once it is stale the identifier is resolved as an unbound one, and
  // the quoted flag is reached (the global value would be next).
  local_binding_level = 1;
  EXPECT_FALSE(identifier_value_eval(id, 0, u, result, nullptr));
}

TEST(IdentifierLocal, BindingsIgnoredWhenTheSettingIsOff) {
  restore_on_exit<int> keep_level(local_binding_level);
  restore_on_exit<bool> keep_lookup(eval_context_local_values_lookup(nullptr));
  identifier id = identifier_from_string("loc_off");
  const gen u = gen_from_identifier(id);
  identifier_push_local(id, 0, gen(11));
  local_binding_level = 1;
  eval_context_local_values_lookup(nullptr) = false;
  const gen r = identifier_eval(id, 1, u, nullptr);
  EXPECT_TRUE(same_record(r, id));
  EXPECT_EQ(r.subtype, IDNT_GLOBAL);
  EXPECT_EQ(id.rec->local_values.size(), 2u);
}

// ---------------------------------------------------------------------------
// Resolution without a context

TEST(IdentifierEval, UnassignedMarkedGlobalOnlyWhenLocalLookupIsOff) {
  restore_on_exit<bool> keep_lookup(eval_context_local_values_lookup(nullptr));
  identifier id = identifier_from_string("glob_w");
  const gen u = gen_from_identifier(id);
  for (bool lookup : {false, true}) {
    eval_context_local_values_lookup(nullptr) = lookup;
    const gen r = identifier_eval(id, 1, u, nullptr);
    EXPECT_TRUE(same_record(r, id));
    EXPECT_EQ(r.subtype, lookup ? 0 : IDNT_GLOBAL) << lookup;
    EXPECT_EQ(u.subtype, 0);  // the operand is not changed
  }
}

TEST(IdentifierEval, QuotedStaysUnevaluatedWithoutContext) {
  identifier id = identifier_with_value("quoted_k", gen(5));
  const gen u = gen_from_identifier(id);
  id.rec->quoted = 1;
  gen result(-3);
  EXPECT_FALSE(identifier_value_eval(id, 1, u, result, nullptr));
  const gen r = identifier_eval(id, 2, u, nullptr);
  EXPECT_TRUE(same_record(r, id));
  EXPECT_EQ(r.subtype, 0);
  EXPECT_EQ(id.rec->value->val, 5);
}

TEST(IdentifierEval, FolderHidesGlobalValues) {
  restore_on_exit<gen> keep_folder(current_folder);
  identifier id = identifier_with_value("fold_v", gen(5));
  const gen u = gen_from_identifier(id);
  // A folder is an identifier whose value is a list of [name, value] pairs.
  current_folder = gen_from_identifier(identifier_with_value("fold_f", gen_from_vecteur(vecteur(), VECT_FOLDER)));
  gen result(0);
  EXPECT_FALSE(identifier_value_eval(id, 1, u, result, nullptr));
  EXPECT_EQ(result.ref, u.ref);

  // An identifier whose value is not a list is no folder.
  current_folder = gen_from_identifier(identifier_with_value("fold_g", gen(3)));
  identifier plain = identifier_from_string("fold_p");
  const gen pu = gen_from_identifier(plain);
  EXPECT_TRUE(identifier_value_eval(plain, 1, pu, result, nullptr));
  EXPECT_TRUE(same_record(result, plain));
}

TEST(IdentifierEval, PairListLookupWithoutMatch) {
  const gen key = gen_from_identifier(identifier_from_string("pl_k"));
  EXPECT_EQ(pair_list_lookup(vecteur(), key).ref, key.ref);
  // Entries that are not two-element lists are skipped.
  const vecteur odd = {gen(1), gen_from_vecteur(vecteur{gen(1)}),
                       gen_from_vecteur(vecteur{gen(1), gen(2), gen(3)})};
  EXPECT_EQ(pair_list_lookup(odd, key).ref, key.ref);
}

// Variables kept as files are read only for plain names, only outside the
// secure mode, and a missing file leaves the identifier itself.
TEST(IdentifierEval, VariableFiles) {
  restore_on_exit<bool> keep_secure(secure_mode);
  restore_on_exit<bool> keep_files(eval_context_variables_as_files(nullptr));
  restore_on_exit<int> keep_front(front_end_flag);
  char cwd_buffer[PATH_MAX];
  ASSERT_NE(getcwd(cwd_buffer, sizeof cwd_buffer), nullptr);
  const std::string saved_cwd = cwd_buffer;
  char dir_template[] = "/tmp/zarn_idnt_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::filesystem::path root = dir_template;
  std::filesystem::create_directories(root / "work" / "sub");
  for (const auto& p : {root / "vf.cas", root / "work" / "sub" / "vf.cas", root / "work" / "vf.cas",
                        root / "work" / "a b.cas"})
    std::ofstream(p) << "12\n";
  ASSERT_EQ(chdir((root / "work").c_str()), 0);

  auto stays_itself = [](const std::string& name) {
    identifier id = identifier_from_string(name);
    const gen u = gen_from_identifier(id);
    try {
      const gen r = identifier_eval(id, 1, u, nullptr);
      return same_record(r, id) && id.rec->value == nullptr;
    } catch (const std::runtime_error&) {
      return false;  // the file was read
    }
  };

  secure_mode = false;
  eval_context_variables_as_files(nullptr) = true;
  EXPECT_FALSE(stays_itself("vf"));  // a plain name: the file is read
  EXPECT_TRUE(stays_itself("../vf"));
  EXPECT_TRUE(stays_itself("sub/vf"));
  EXPECT_TRUE(stays_itself("a b"));
  EXPECT_TRUE(stays_itself("missing"));
  secure_mode = true;
  EXPECT_TRUE(stays_itself("vf"));
  secure_mode = false;
  eval_context_variables_as_files(nullptr) = false;
  EXPECT_TRUE(stays_itself("vf"));

  ASSERT_EQ(chdir(saved_cwd.c_str()), 0);
  std::filesystem::remove_all(root);
}

// A fresh folder made the current one for the life of the guard, with the
// variables-as-files setting on outside the secure mode.
class variable_file_folder {
 public:
  variable_file_folder()
      : keep_secure_(secure_mode), keep_files_(eval_context_variables_as_files(nullptr)), keep_front_(front_end_flag) {
    char cwd_buffer[PATH_MAX];
    if (getcwd(cwd_buffer, sizeof cwd_buffer)) saved_cwd_ = cwd_buffer;
    char dir_template[] = "/tmp/zarn_vfile_XXXXXX";
    if (mkdtemp(dir_template)) root_ = dir_template;
    ok_ = !saved_cwd_.empty() && !root_.empty() && chdir(root_.c_str()) == 0;
    secure_mode = false;
    eval_context_variables_as_files(nullptr) = true;
    front_end_flag = 0;
  }
  ~variable_file_folder() {
    if (!saved_cwd_.empty() && chdir(saved_cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << saved_cwd_;
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }
  const std::filesystem::path& root() const { return root_; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

 private:
  restore_on_exit<bool> keep_secure_;
  restore_on_exit<bool> keep_files_;
  restore_on_exit<int> keep_front_;
  std::string saved_cwd_;
  std::filesystem::path root_;
  bool ok_ = false;
};

// The value a fresh identifier of that name gets from its file, or null
// when it stays itself.
std::optional<gen> value_from_file(const std::string& name) {
  identifier id = identifier_from_string(name);
  const gen r = identifier_eval(id, 1, gen_from_identifier(id), nullptr);
  if (same_record(r, id) && id.rec->value == nullptr) return std::nullopt;
  return r;
}

// Values printed into a variable's file come back as themselves: the text
// the store writes is what the reader parses.
TEST(IdentifierEval, VariableFilesRoundTrip) {
  const variable_file_folder folder;
  ASSERT_TRUE(folder.ok());
  const char* values[] = {"[1,2/3,-4.5]", "x^2+3*x*y-1/7", "\"a \\\"quoted\\\" text\"", "sin(x)/(1+exp(-x))",
                          "(t)->t^2+1", "[[1,2],[3,4]]", "123456789012345678901234567890"};
  for (const char* text : values) {
    const gen value = gen_eval(gen_from_text(text, nullptr), 1, nullptr);
    folder.write("rt.cas", gen_print(value, nullptr) + "\n");
    const std::optional<gen> read = value_from_file("rt");
    ASSERT_TRUE(read.has_value()) << text;
    // Read at level 1, the value is as parsed: evaluated, it is the value
    // stored.
    EXPECT_TRUE(gen_equal(gen_eval(*read, 1, nullptr), value)) << text << " read back as " << gen_print(*read, nullptr);
  }
  // The file a store writes reads back as the value stored.
  const restore_on_exit<int> keep_gui(no_gui_flag);
  no_gui_flag = 1;  // no graphical front end to tell of the store
  const gen stored = gen_eval(gen_from_text("rtw:=[1,2/3,x^2-y,\"s\"]", nullptr), 1, nullptr);
  ASSERT_TRUE(std::filesystem::exists(folder.root() / "rtw.cas"));
  const std::optional<gen> written = value_from_file("rtw");
  ASSERT_TRUE(written.has_value());
  EXPECT_TRUE(gen_equal(gen_eval(*written, 1, nullptr), stored)) << gen_print(*written, nullptr);
  gen_eval(gen_from_text("purge(rtw)", nullptr), 1, nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder.root() / "rtw.cas"));
  // A backslash before a line end joins the two lines.
  folder.write("rt.cas", "12\\\n34\n");
  EXPECT_EQ(text(value_from_file("rt").value_or(gen(0))), "1234");
  // The stream reader gives the names of the variables their identifiers.
  const gen letter_y = letter_variables[static_cast<std::size_t>('y' - 'a' + 1)];
  std::istringstream in("y+1");
  const gen read = gen_read_from_stream(in, letter_variables, nullptr);
  ASSERT_EQ(read.type, _SYMB);
  bool found = false;
  for (const gen& term : read.symb().argument.vect()) found = found || (term.type == _IDNT && term.ref == letter_y.ref);
  EXPECT_TRUE(found);
}

// A file that is not a well-formed value of reasonable size in a regular
// file of the folder is refused as a whole: the identifier stays itself,
// nothing is raised, and the input mode stays as it was.
TEST(IdentifierEval, VariableFilesRefuseDamagedOrHostileFiles) {
  const variable_file_folder folder;
  ASSERT_TRUE(folder.ok());
  const std::string damaged[] = {"1+*(", "[1,2", "", "  \n\t", std::string("12\0" "34", 5), "f(x:=", ")"};
  for (const std::string& bytes : damaged) {
    folder.write("bad.cas", bytes);
    EXPECT_FALSE(value_from_file("bad").has_value()) << "[" << bytes << "]";
  }
  // Larger than the limit (a sparse file: no disk is used).
  folder.write("big.cas", "1");
  ASSERT_EQ(truncate((folder.root() / "big.cas").c_str(), static_cast<off_t>(variable_file_size_limit) + 1), 0);
  EXPECT_FALSE(value_from_file("big").has_value());
  // A link named like the variable is not followed, wherever it points.
  folder.write("target.txt", "42\n");
  std::filesystem::create_symlink(folder.root() / "target.txt", folder.root() / "link.cas");
  EXPECT_FALSE(value_from_file("link").has_value());
  // A pipe would wait for a writer; a folder is no file.
  ASSERT_EQ(mkfifo((folder.root() / "pipe.cas").c_str(), 0600), 0);
  EXPECT_FALSE(value_from_file("pipe").has_value());
  std::filesystem::create_directory(folder.root() / "dir.cas");
  EXPECT_FALSE(value_from_file("dir").has_value());
  // Reading a value does not switch the user's input mode.
  const bool rpn_before = rpn_mode;
  folder.write("mode.cas", "rpn()\n");
  value_from_file("mode");
  EXPECT_EQ(rpn_mode, rpn_before);
  // The same folder still serves good files.
  folder.write("good.cas", "7/3\n");
  EXPECT_EQ(text(value_from_file("good").value_or(gen(0))), "7/3");
}

// ---------------------------------------------------------------------------
// Resolution with a context

TEST(IdentifierEval, ContextTablesOnly) {
  eval_context top;
  eval_context child(&top);
  identifier id = identifier_with_value("ctx_v", gen(5));
  const gen u = gen_from_identifier(id);
  identifier_push_local(id, -10, gen(6));  // visible without a context

  // Level < 0: the context's own table only, the stored value unevaluated.
  EXPECT_EQ(identifier_eval(id, -1, u, &top).ref, u.ref);
  top.symbols["ctx_v"] = gen(9);
  EXPECT_EQ(identifier_eval(id, -1, u, &top).val, 9);
  EXPECT_EQ(identifier_eval(id, -1, u, &child).ref, u.ref);
  child.symbols["ctx_v"] = gen(11);
  EXPECT_EQ(identifier_eval(id, -1, u, &child).val, 11);
  EXPECT_EQ(identifier_eval(id, 0, u, &child).ref, u.ref);

  // A name in no table of the chain stays itself: the identifier's own
  // global value, local bindings and quoted flag do not count here.
  identifier other = identifier_with_value("ctx_w", gen(5));
  const gen w = gen_from_identifier(other);
  identifier_push_local(other, -10, gen(6));
  top.quoted_names = nullptr;
  gen result(0);
  EXPECT_FALSE(identifier_value_eval(other, 1, w, result, &child));
  const gen r = identifier_eval(other, 1, w, &child);
  EXPECT_TRUE(same_record(r, other));
  EXPECT_EQ(r.subtype, 0);
  vecteur no_quoted;
  top.quoted_names = &no_quoted;
  EXPECT_FALSE(identifier_value_eval(other, 1, w, result, &top));
  top.quoted_names = nullptr;
}

// ---------------------------------------------------------------------------
// Global marking

TEST(IdentifierGlobal, MarkingCopies) {
  const gen x = default_variable;
  const gen marked = identifier_mark_global(x);
  EXPECT_EQ(marked.subtype, IDNT_GLOBAL);
  EXPECT_EQ(marked.ref, x.ref);
  EXPECT_EQ(x.subtype, 0);
  EXPECT_EQ(identifier_mark_global(gen(4)).val, 4);
  EXPECT_EQ(identifier_mark_global(gen(2.5)).dbl, 2.5);

  // A node is rebuilt around its marked argument; the original is kept.
  const gen node = gen_symbolic(fn_minus, x);
  const gen marked_node = identifier_mark_global(node);
  ASSERT_EQ(marked_node.type, _SYMB);
  EXPECT_NE(marked_node.ref, node.ref);
  EXPECT_TRUE(marked_node.symb().operation == fn_minus);
  EXPECT_EQ(marked_node.symb().argument.subtype, IDNT_GLOBAL);
  EXPECT_EQ(node.symb().argument.subtype, 0);

  // Lists element by element, nested ones too, keeping their subtypes.
  const gen inner = gen_from_vecteur(vecteur{letter_gen('y')}, VECT_SET);
  const gen list = gen_from_vecteur(vecteur{x, gen(3), inner, node}, VECT_SEQUENCE);
  const gen marked_list = identifier_mark_global(list);
  ASSERT_EQ(marked_list.type, _VECT);
  EXPECT_EQ(marked_list.subtype, VECT_SEQUENCE);
  const vecteur& m = marked_list.vect();
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].subtype, IDNT_GLOBAL);
  EXPECT_EQ(m[1].val, 3);
  ASSERT_EQ(m[2].type, _VECT);
  EXPECT_EQ(m[2].subtype, VECT_SET);
  EXPECT_EQ(m[2].vect()[0].subtype, IDNT_GLOBAL);
  EXPECT_EQ(m[3].symb().argument.subtype, IDNT_GLOBAL);
  EXPECT_EQ(list.vect()[0].subtype, 0);
  EXPECT_EQ(inner.vect()[0].subtype, 0);
}

TEST(IdentifierGlobal, GlobalEvalOfPlainValuesAndSettingRestored) {
  restore_on_exit<bool> keep_lookup(eval_context_local_values_lookup(nullptr));
  eval_context_local_values_lookup(nullptr) = true;
  EXPECT_EQ(identifier_global_eval(gen(8), 3).val, 8);
  EXPECT_EQ(identifier_global_eval(gen(0.25), 3).dbl, 0.25);
  EXPECT_EQ(identifier_global_eval_resolved(gen(-2), 3).val, -2);
  // The setting is switched off during the evaluation and comes back even
  // when the evaluation fails.
  for (auto f : {identifier_global_eval, identifier_global_eval_resolved}) {
    try {
      f(gen_symbolic(fn_minus, default_variable), 2);
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(eval_context_local_values_lookup(nullptr));
  }
}

}  // namespace
}  // namespace zarn
