// End-to-end tests of the commands on files, through pelqcli run in a
// fresh work folder (its current folder, where relative names land): the
// bytes fprint writes, reading a worksheet, a Maple file translated and
// read against the same file read in Maple syntax, and sound files
// exchanged with Python's wave module when python3 is installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/child_process.h"
#include "test_paths.h"

namespace {

using e2e::read_file;
using e2e::temp_folder;
using e2e::write_file;

// Runs pelqcli on the inputs in the folder; the printed results, one a
// record of Out.txt.
std::vector<std::string> pelqcli_results(const temp_folder& work, const std::string& inputs) {
  write_file(work.slash() + "Cas.txt", inputs);
  const int code = e2e::run_program({zarn::test_paths::pelqcli_program(), work.slash(), "x"}, {},
                                    work.slash() + "console.txt", e2e::program_timeout_ms, work.slash());
  EXPECT_EQ(code, 0) << read_file(work.slash() + "console.txt");
  // Records: "// " input 0x20 0x0A 0x0D, then result 0xA4 0x20 0x0A 0x0D.
  const std::string out = read_file(work.slash() + "Out.txt");
  const std::string input_end = "\x20\x0A\x0D", result_end = "\xA4\x20\x0A\x0D";
  std::vector<std::string> results;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t start = out.find(input_end, at);
    const std::size_t stop = start == std::string::npos ? start : out.find(result_end, start);
    if (stop == std::string::npos) {
      ADD_FAILURE() << "Out.txt does not follow the record layout: " << out;
      break;
    }
    results.push_back(out.substr(start + input_end.size(), stop - start - input_end.size()));
    at = stop + result_end.size();
  }
  return results;
}

// A session archived by one run is restored by the next: the plot window,
// the assignments, a procedure recorded between debut_enregistrement and
// fin_enregistrement, and the histories.
TEST(PelqcliFiles, SessionArchiveRoundTrip) {
  temp_folder work;
  const std::string fresh_window = "xyztrange(-5.0,5.0,-2.4,2.1,-5.0,5.0,-6.0,6.0,-5.0,5.0,-5.0,5.0,1,0.0,1.0,1)";
  const std::string window = "xyztrange(-1.0,1.0,-2.0,2.0,-5.0,5.0,-6.0,6.0,-1.0,1.0,-2.0,2.0,1,0.0,1.0,1)";
  // The programs start with y in -2.4 .. 2.1 and the view in -5 .. 5.
  EXPECT_EQ(pelqcli_results(work, "archive(\"w.ar\")[1]"), (std::vector<std::string>{fresh_window}));
  const std::vector<std::string> first = pelqcli_results(
      work,
      "xyztrange([-1,1,-2,2]);sa:=[1,2];debut_enregistrement(sp);sb:=sa[1]+10;fin_enregistrement(\"sp.txt\");"
      "archive(\"pelq.ar\")[1]");
  ASSERT_EQ(first.size(), 6u);
  EXPECT_EQ(first[0], "[-1,1,-2,2]");
  EXPECT_EQ(first[5], window);
  EXPECT_EQ(read_file(work.slash() + "sp.txt"), "sp():={\n sb:=sa[1]+10;\n}\n");
  ASSERT_TRUE(e2e::file_exists(work.slash() + "pelq.ar"));
  // The second run restores it: six inputs of the first run in its
  // histories, the window, sa and the procedure sp.
  EXPECT_EQ(pelqcli_results(work, "size(archive(\"pelq.ar\")[2]);archive(\"pelq.ar\")[1];sa;sb:=0;sp();sb"),
            (std::vector<std::string>{"6", window, "[1,2]", "0", "12", "12"}));
}

// Geometry objects and a window with the axes switched off, archived by
// one run, come back in the next; a variable whose name begins with a
// blank (typed in backquotes) is internal: its assignment is not saved.
TEST(PelqcliFiles, GeometrySessionArchiveRoundTrip) {
  temp_folder work;
  const std::string window = "xyztrange(-3.0,3.0,-1.0,2.0,-5.0,5.0,-6.0,6.0,-3.0,3.0,-1.0,2.0,0,0.0,1.0,1)";
  const std::vector<std::string> first = pelqcli_results(
      work,
      "xyztrange([-3,3,-1,2]);C:=circle(1,2);L:=line(0,1+i);`  s`:=5;switch_axes(0);"
      "size(archive(\"pelq.ar\"));archive(\"pelq.ar\")[1];archive(\"pelq.ar\")[4..6]");
  ASSERT_EQ(first.size(), 8u);
  // Settings, window, two histories, C, L and the syntax mode.
  EXPECT_EQ(first[5], "7");
  EXPECT_EQ(first[6], window);
  EXPECT_EQ(first[7],
            "[(C:=pnt(pnt[circle(pnt[group[-1,3],0,2*pi]),0,\"C\"])),(L:=pnt(pnt[line[0,1+i],0,\"L\"])),pelq_mode(0)]");
  EXPECT_EQ(pelqcli_results(work, "archive(\"pelq.ar\")[1];equation(C);equation(L);VARS();`  s`"),
            (std::vector<std::string>{window, "(x-1)^2+y^2=4", "y=x", "[C,L]", "`  s`"}));
}

TEST(PelqcliFiles, FprintWritesTheTextsAsTheyPrintOrUnquoted) {
  temp_folder work;
  const std::vector<std::string> results =
      pelqcli_results(work, "h:=fopen(\"o.txt\");fprint(h,\"a\",1);fprint(h,Unquoted,\"a\",1);fclose(h);fclose(5)");
  EXPECT_EQ(results, (std::vector<std::string>{"pointer(1,0)", "1", "1", "1", "0"}));
  EXPECT_EQ(read_file(work.slash() + "o.txt"), "\"a\"1a1");
  // Handles left open are closed at the end with everything printed.
  EXPECT_EQ(pelqcli_results(work, "h:=fopen(\"o.txt\");fprint(h,Unquoted,\"s\");k:=open(\"p.txt\");fprint(k,2)"),
            (std::vector<std::string>{"pointer(1,0)", "1", "2", "1"}));
  EXPECT_EQ(read_file(work.slash() + "o.txt"), "s");
  EXPECT_EQ(read_file(work.slash() + "p.txt"), "2");
}

TEST(PelqcliFiles, AWorksheetIsReadInMapleSyntaxWhichStaysOn) {
  temp_folder work;
  write_file(work.slash() + "w.mws",
             "{VERSION 3 0 \"IBM INTEL NT\" \"3.0\" }\n"
             "{EXCHG {PARA 0 \"> \" 0 \"\" {MPLTEXT\n1 0 9 \"a:=[4,5];\" }}}\n"
             "{EXCHG {PARA 0 \"> \" 0 \"\" {MPLTEXT\n1 0 14 \"a[1]+10*a[2];\" }}}\n");
  const std::vector<std::string> results = pelqcli_results(work, "read(\"w.mws\");maple_mode()");
  EXPECT_EQ(results, (std::vector<std::string>{"[[4,5],54]", "1"}));
  EXPECT_EQ(read_file(work.slash() + "__.map"), "a:=[4,5];\na[1]+10*a[2];\n");
  // The session's log stream is the standard error stream.
  EXPECT_NE(read_file(work.slash() + "console.txt").find("Running maple text translation __.map\n"), std::string::npos);
}

// The Maple file read in Maple syntax, and translated then read in the own
// syntax by another process: the same values.
TEST(PelqcliFiles, AMapleFileTranslatedAndReadGivesTheValuesOfTheFileReadInMapleSyntax) {
  temp_folder work;
  write_file(work.slash() + "m.mpl",
             "a:=[5,6,7]; a[1]+a[3]; # a comment\n"
             "f:=proc(n) local k,p; p:=1; for k from 1 to n do p:=p*k od; p end: f(a[2]);\n"
             "s:=0: for t in a do s:=s+t^2 od: s;\n"
             "m:=[[1,2],[3,4]]; m[2,1]-m[1][2]; g:=x->x^2+1; g(3); k^2 $ k=1..3;\n");
  const std::vector<std::string> direct = pelqcli_results(work, "maple_mode(1);r:=read(\"m.mpl\"):;maple_mode(0);r");
  ASSERT_EQ(direct.size(), 4u);
  const std::vector<std::string> translated = pelqcli_results(work, "maple2pelq(\"m.mpl\",\"m.txt\");read(\"m.txt\")");
  ASSERT_EQ(translated.size(), 2u);
  EXPECT_EQ(translated[0], "1");
  EXPECT_EQ(translated[1], direct[3]) << read_file(work.slash() + "m.txt");
  // The values themselves, so that both routes cannot agree on nonsense.
  EXPECT_NE(direct[3].find("[5,6,7],12,"), std::string::npos) << direct[3];
  EXPECT_NE(direct[3].find(",720,"), std::string::npos) << direct[3];
  EXPECT_NE(direct[3].find(",110,[[1,2],[3,4]],1,"), std::string::npos) << direct[3];
  EXPECT_NE(direct[3].find(",10,1,4,9]"), std::string::npos) << direct[3];
}

// ---------------------------------------------------------------------------
// Sound files and Python's wave module

std::string python_program() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / "python3";
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

// Runs the Python program in the folder; its output.
std::string run_python(const std::string& python, const temp_folder& work, const std::string& program) {
  write_file(work.slash() + "check.py", program);
  const int code = e2e::run_program({python, work.slash() + "check.py"}, {}, work.slash() + "python.txt",
                                    e2e::program_timeout_ms, work.slash());
  const std::string output = read_file(work.slash() + "python.txt");
  EXPECT_EQ(code, 0) << output;
  return output;
}

// The sample of channel c at index i: every byte pattern of the width
// comes by, negative samples included.
std::int64_t test_sample(int bits, int c, int i) {
  const std::int64_t span = std::int64_t(1) << bits;
  const std::int64_t v = (i * 2654435761LL + c * 40503LL + 12345) % span;
  return v - span / 2;
}

std::string hex_of(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

TEST(PelqcliFiles, PythonWaveReadsWritewavFiles) {
  const std::string python = python_program();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  temp_folder work;
  const int frames = 37;
  std::string inputs, checks, expected;
  for (int bits = 8; bits <= 32; bits += 8)
    for (int channels = 1; channels <= 4; ++channels) {
      const std::string name = "w" + std::to_string(bits) + "_" + std::to_string(channels) + ".wav";
      std::string sound = "[[" + std::to_string(channels) + "," + std::to_string(bits) + ",11025]";
      std::string data;
      for (int c = 0; c < channels; ++c) {
        sound += ",[";
        for (int i = 0; i < frames; ++i) sound += (i ? "," : "") + std::to_string(test_sample(bits, c, i));
        sound += "]";
      }
      sound += "]";
      for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
          const std::uint64_t v = static_cast<std::uint64_t>(test_sample(bits, c, i));
          for (int k = 0; k < bits / 8; ++k) data += static_cast<char>((v >> (8 * k)) & 0xff);
        }
      inputs += "writewav(\"" + name + "\"," + sound + ");";
      checks += "show('" + name + "')\n";
      expected += name + " " + std::to_string(channels) + " " + std::to_string(bits / 8) + " 11025 " +
                  std::to_string(frames) + " " + hex_of(data) + "\n";
    }
  inputs.pop_back();
  const std::vector<std::string> results = pelqcli_results(work, inputs);
  EXPECT_EQ(results, std::vector<std::string>(16, "1"));
  const std::string output = run_python(python, work,
                                        "import wave\n"
                                        "def show(name):\n"
                                        "    with wave.open(name, 'rb') as w:\n"
                                        "        print(name, w.getnchannels(), w.getsampwidth(), w.getframerate(),\n"
                                        "              w.getnframes(), w.readframes(w.getnframes()).hex())\n" +
                                            checks);
  EXPECT_EQ(output, expected);
}

TEST(PelqcliFiles, ReadwavReadsPythonWaveFiles) {
  const std::string python = python_program();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  temp_folder work;
  const int frames = 23;
  std::string writes, inputs;
  std::vector<std::string> expected;
  for (int width = 1; width <= 4; ++width)
    for (int channels = 1; channels <= 4; ++channels) {
      const std::string name = "p" + std::to_string(width) + "_" + std::to_string(channels) + ".wav";
      std::string data;
      for (int i = 0; i < frames * channels * width; ++i) data += static_cast<char>((i * 151 + width * 7) % 256);
      writes += "put('" + name + "', " + std::to_string(channels) + ", " + std::to_string(width) + ", bytes.fromhex('" +
                hex_of(data) + "'))\n";
      inputs += "readwav(\"" + name + "\");";
      // Samples as readwav gives them: 8 to 24 bits non-negative, 32 bits
      // signed.
      std::vector<std::string> lists(channels);
      std::size_t at = 0;
      for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
          std::uint32_t v = 0;
          for (int k = 0; k < width; ++k)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at++])) << (8 * k);
          const std::int64_t sample = width == 4 ? static_cast<std::int32_t>(v) : static_cast<std::int64_t>(v);
          lists[c] += (i ? "," : "") + std::to_string(sample);
        }
      std::string sound = "[[" + std::to_string(channels) + "," + std::to_string(8 * width) + ",22050," +
                          std::to_string(data.size()) + "]";
      for (const std::string& l : lists) sound += ",[" + l + "]";
      expected.push_back(sound + "]");
    }
  inputs.pop_back();
  run_python(python, work,
             "import wave\n"
             "def put(name, channels, width, data):\n"
             "    with wave.open(name, 'wb') as w:\n"
             "        w.setnchannels(channels)\n"
             "        w.setsampwidth(width)\n"
             "        w.setframerate(22050)\n"
             "        w.writeframes(data)\n" +
                 writes);
  EXPECT_EQ(pelqcli_results(work, inputs), expected);
}

}  // namespace
