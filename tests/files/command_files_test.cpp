// read and the syntax translators, on files of a temporary working folder:
// the kinds of command file, the translations left behind, the syntax mode
// afterwards, the errors, and translation checked against reading the
// original file in its own syntax.
#include "files/command_files.h"

#include <sys/stat.h>

#include <iostream>
#include <string>
#include <vector>

#include "files/file_test_folder.h"
#include "test_util.h"
#include "values/construct.h"
#include "values/print.h"

namespace zarn {
namespace {

// The message of a refused command. run() turns a caught std::runtime_error into its text, so a
// refusal is compared like any printed value.
const char* const refused = "Running in secure mode Error: Bad Argument Value";

class CommandFiles : public FileTestFolder {
 protected:
  // The syntax that the last command left in ctx_. An ordinary file leaves 0, a worksheet 1 and a
  // calculator program text 3.
  int mode() { return eval_context_syntax_mode(&ctx_); }
};

TEST_F(CommandFiles, ReadRunsTheCommandsInOrder) {
  // Each command needs the ones before it: a1 is 2, so a1+1 gives 3, and f1(5) gives 5*2 = 10. The
  // body of f1 still prints a1 by name.
  put_file("c.txt", "a1:=2;\na1+1;\nf1:=x->x*a1;\nf1(5)");
  EXPECT_EQ(run("read(\"c.txt\")"), "[2,3, (x)->x*a1,10]");
  // The commands are returned unevaluated by the reader itself.
  EXPECT_EQ(gen_print(read_file_commands(gen_from_string("c.txt"), &ctx_), &ctx_),
            "[(a1:=2),a1+1,(f1:= (x)->x*a1),f1(5)]");
  // The last command needs no semicolon, and a single command still comes back inside a list.
  put_file("one.txt", "3*4");
  EXPECT_EQ(run("read(\"one.txt\")"), "[12]");
  put_file("empty.txt", "");
  put_file("blank.txt", " \n\t\r\n");
  EXPECT_EQ(run("read(\"empty.txt\")"), "[]");
  EXPECT_EQ(run("read(\"blank.txt\")"), "[]");
  run("purge(a1,f1)");
}

TEST_F(CommandFiles, WhatCannotBeReadIsUndefAndANonStringStaysUnevaluated) {
  ASSERT_EQ(::mkdir("sub", 0700), 0);
  // Nothing writes to this FIFO, so an ordinary blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  for (const char* name : {"missing", "", "sub", "fifo", "/no/such/file"})
    EXPECT_EQ(run("read(\"" + std::string(name) + "\")"), "undef") << name;
  EXPECT_EQ(run("read(5)"), "read(5)");
  EXPECT_EQ(run("read(x)"), "read(x)");
  EXPECT_EQ(mode(), 0);
}

TEST_F(CommandFiles, SecureModeRefusesReadingAndTranslating) {
  put_file("c.txt", "1");
  secure_mode = true;
  // read(5) stays unevaluated outside secure mode, so its refusal here shows that the mode is
  // checked before the type of the argument.
  for (const char* input : {"read(\"c.txt\")", "read(5)", "ramene(\"c.txt\")", "maple2pelq(\"c.txt\",\"o.txt\")",
                            "mupad2pelq(c,o)", "maple2mupad(c,o)", "mupad2maple(c,o)"})
    EXPECT_EQ(run(input), refused) << input;
  // The translators above name their output both as a string and as an identifier, so both
  // spellings are looked for.
  EXPECT_FALSE(file_exists("o.txt"));
  EXPECT_FALSE(file_exists("o"));
}

TEST_F(CommandFiles, AWorksheetIsTranslatedAndSwitchesToMapleSyntax) {
  const std::string sheet =
      "{VERSION 3 0 \"IBM INTEL NT\" \"3.0\" }\n"
      "{EXCHG {PARA 0 \"> \" 0 \"\" {MPLTEXT\n"
      "1 0 9 \"w1:=[4,5];\" }}}\n"
      "{PARA 0 \"\" 0 \"\" {TEXT\n"
      "-1 6 \"A note\" }}\n"
      "{PARA 0 \"> \" 0 \"\" {MPLTEXT\n"
      "1 0 12 \"w1[1]+w1[2];\" }}}\n";
  put_file("sheet.mws", sheet);
  // Old contents must be replaced, not appended to: the comparison of the bytes below would show
  // any remains.
  put_file("__.map", "left from before");
  // Indices count from 1 in this syntax, so w1[1]+w1[2] is 4+5 = 9. The text region becomes a
  // string command between the two inputs.
  EXPECT_EQ(run("read(\"sheet.mws\")"), "[[4,5],\"A note\",9]");
  EXPECT_EQ(mode(), 1);
  EXPECT_EQ(file_bytes("__.map"), "w1:=[4,5];\n\"A note\";\nw1[1]+w1[2];\n");
  EXPECT_EQ(log_.str(), "Running maple text translation __.map\n");
  run("purge(w1)");
}

TEST_F(CommandFiles, OnlyAFirstLineLongerThanNineCharactersMarksAWorksheet) {
  // "{VERSION " has exactly nine characters before the line break, one too few. The file is then
  // read as an ordinary one and comes back as one string with its raw text.
  put_file("short.txt", "{VERSION \n7;");
  EXPECT_EQ(run("read(\"short.txt\")"), "[\"{VERSION \n7;\"]");
  EXPECT_EQ(mode(), 0);
  EXPECT_FALSE(file_exists("__.map"));
}

TEST_F(CommandFiles, ATranslationThatCannotBeWrittenLeavesTheSyntaxAlone) {
  // A folder in the way of "__.map": the file cannot be replaced.
  ASSERT_EQ(::mkdir("__.map", 0700), 0);
  put_file("sheet.mws", "{VERSION 3 0 \"x\" }\n{MPLTEXT\n1 0 2 \"1;\" }\n");
  EXPECT_EQ(run("read(\"sheet.mws\")"), "Unable to open file __.map Error: Bad Argument Value");
  // The mode and the log line may change only once the translation is written; otherwise later
  // input would be parsed in the syntax of a file that was never read.
  EXPECT_EQ(mode(), 0);
  EXPECT_EQ(log_.str(), "");
}

TEST_F(CommandFiles, ACalculatorProgramTextIsTranslatedAndSwitchesToCalculatorSyntax) {
  // A program name that no command has (area is the geometry command).
  put_file("myarea.89t",
           "\\START92\\\r\n\\COMMENT=\r\n\\NAME=myarea\r\n\\FILE=myarea.89f\r\n(r)\r\n\r\n\\STOP92\\\r\n");
  stream_capture errors(std::cerr);
  EXPECT_EQ(run("read(\"myarea.89t\")"), "[myarea(r)]");
  EXPECT_EQ(mode(), 3);
  // The header and the stop line are dropped, and the name from \NAME= is joined with the
  // parameter line "(r)" to make one command.
  EXPECT_EQ(file_bytes("__.ti"), ":myarea(r)\r\n");
  EXPECT_EQ(log_.str(), "Running TI89 text translation __.ti\n");
}

TEST_F(CommandFiles, AStartLineWithoutItsCarriageReturnIsAnOrdinaryFile) {
  // The marker line ends in "\n" alone here, where the test above has "\r\n".
  put_file("p.txt", "\\START92\\\n1+1;");
  // The result is not compared: what counts is that no translation was made and the syntax stayed
  // the same.
  run("read(\"p.txt\")");
  EXPECT_EQ(mode(), 0);
  EXPECT_FALSE(file_exists("__.ti"));
}

TEST_F(CommandFiles, ACalculatorVariableFileTooShortIsRefused) {
  put_file("v.92p", "**TI92P*\x01\x00main");
  EXPECT_EQ(run("read(\"v.92p\")"), "Too short for a TI archive Error: Bad Argument Value");
  EXPECT_EQ(mode(), 0);
}

// The same program read in its own syntax and, after translation into the
// own syntax, read there: both give the same values.
TEST_F(CommandFiles, TranslatedProgramsGiveTheValuesOfTheOriginals) {
  struct program {
    // 1 also selects maple2pelq below, and 2 selects mupad2pelq.
    int mode;  // the syntax of the original
    const char* text;
  };
  // The names all start with t and must also stand in the purge lists below. Indexing is the main
  // risk in translation: in mode 1, ta[1]+ta[3] is 5+7 = 12 and ta[2]^2 is 36, which only holds in
  // the target syntax if the indices are shifted.
  const std::vector<program> programs = {
      {1, "ta:=[5,6,7]; ta[1]+ta[3]; # a comment\ntb:=ta[2]^2;"},
      {1, "ts:=0: for tt in [3,4,5] do ts:=ts+tt od: ts;"},
      {1, "tf:=proc(n) local k,p; p:=1; for k from 1 to n do p:=p*k od; p end: tf(5);"},
      {1, "tm:=[[1,2],[3,4]]; tm[2][1]; tm[2,2];"},
      {1, "tl:=[x$3]; nops(tl); k^2 $ k=1..3;"},
      {1, "tg:=x->x^2+1; tg(3); diff(tg(y),y); if 3>2 then 7 else 8 fi; \"text\";"},
      {2, "ta:=[5,6,7]: ta[2]*10; for tt in ta do tt od;"},
  };
  for (const program& p : programs) {
    put_file("p.src", p.text);
    // A context of its own keeps the original's syntax out of ctx_, which must still be in mode 0
    // after the translation.
    eval_context original;
    eval_context_syntax_mode(&original) = p.mode;
    const gen direct = gen_eval(read_file_commands(gen_from_string("p.src"), &original), 1, &original);
    // The translated program has to start from unassigned names, or a value left by the direct run
    // could hide an assignment lost in translation.
    run("purge(ta,tb,ts,tt,tf,tm,tl,tg)");
    const std::string command = p.mode == 1 ? "maple2pelq" : "mupad2pelq";
    // Stops at a failure, since p.txt could still hold the previous program's translation.
    ASSERT_EQ(run(command + "(\"p.src\",\"p.txt\")"), "1") << p.text;
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(run("read(\"p.txt\")"), gen_print(direct, &ctx_)) << p.text << "\n" << file_bytes("p.txt");
    run("purge(ta,tb,ts,tt,tf,tm,tl,tg)");
  }
}

TEST_F(CommandFiles, TranslatorsWriteEachCommandInTheTargetSyntaxAndKeepTheMode) {
  put_file("in.mpl", "a:=[5,6,7]; a[2];");
  EXPECT_EQ(run("maple2pelq(\"in.mpl\",\"out.txt\")"), "1");
  // Index 2 becomes 1, as the target counts from 0; both mean the element 6.
  EXPECT_EQ(file_bytes("out.txt"), "a:=[5,6,7];\na[1];\n");
  // Identifiers name the files too; the session's syntax is unchanged.
  put_file("inp", "a[2];");
  EXPECT_EQ(run("maple2mupad(inp,outp)"), "1");
  // Between these two syntaxes the index stays as it is.
  EXPECT_EQ(file_bytes("outp"), "a[2];\n");
  EXPECT_EQ(mode(), 0);
  // A start in mode 2 tells a translator that keeps the mode from one that merely ends in 0.
  eval_context_syntax_mode(&ctx_) = 2;
  EXPECT_EQ(run("mupad2maple(inp,outp)"), "1");
  EXPECT_EQ(mode(), 2);
  eval_context_syntax_mode(&ctx_) = 0;
}

TEST_F(CommandFiles, TranslatorFailuresNameTheFileAndLeaveTheOutputAlone) {
  // Known contents show that a missing input is noticed before the output file is emptied.
  put_file("out.txt", "kept");
  EXPECT_EQ(run("maple2pelq(\"none.mpl\",\"out.txt\")"), "Unable to open file none.mpl Error: Bad Argument Value");
  EXPECT_EQ(file_bytes("out.txt"), "kept");
  put_file("in.mpl", "1;");
  EXPECT_EQ(run("maple2pelq(\"in.mpl\",\"no/such/folder/out.txt\")"),
            "Unable to open file no/such/folder/out.txt Error: Bad Argument Value");
  // 5 is no file name, so the name in the message is empty, which leaves two spaces in a row.
  EXPECT_EQ(run("maple2pelq(\"in.mpl\",5)"), "Unable to open file  Error: Bad Argument Value");
  EXPECT_EQ(run("maple2pelq(\"in.mpl\")"), "maple2pelq Bad Argument Value");
  EXPECT_EQ(mode(), 0);
}

}  // namespace
}  // namespace zarn
