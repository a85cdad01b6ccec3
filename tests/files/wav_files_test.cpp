// The WAVE reader and writer: sounds written and read back for every width
// and channel count, the exact bytes of a small file, the refusals of both
// sides, and damaged files (every truncation, random byte changes) refused
// cleanly or read consistently.
#include "files/wav_files.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "arith/equal.h"
#include "files/file_test_folder.h"
#include "values/construct.h"
#include "values/print.h"
#include "values/vecteur.h"

namespace zarn {
namespace {

gen list(std::initializer_list<gen> items) { return gen_from_vecteur(vecteur(items)); }

gen sound_of(const vecteur& header, const std::vector<std::vector<int>>& channels) {
  vecteur s{gen_from_vecteur(header)};
  for (const auto& c : channels) {
    vecteur samples;
    for (int v : c) samples.push_back(gen(v));
    s.push_back(gen_from_vecteur(samples));
  }
  return gen_from_vecteur(s);
}

std::string encoded(const gen& sound) {
  std::ostringstream out;
  if (!wav_write_stream(out, sound)) return "refused";
  return out.str();
}

bool decoded(const std::string& bytes, gen& result) {
  std::istringstream in(bytes);
  return wav_read_stream(in, result);
}

std::string le32(std::uint32_t v) {
  std::string s;
  for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xff);
  return s;
}
std::string le16(std::uint32_t v) { return le32(v).substr(0, 2); }

// A header as a writer of another program makes it.
std::string wav_header(int format, int channels, int rate, int bits, std::uint32_t data_size,
                       const std::string& extra_chunk = "") {
  const int block = channels * bits / 8;
  return "RIFF" + le32(36 + data_size) + "WAVEfmt " + le32(16) + le16(format) + le16(channels) + le32(rate) +
         le32(rate * block) + le16(block) + le16(bits) + extra_chunk + "data" + le32(data_size);
}

// The value that a sample of the width reads back as.
int read_back(int v, int bits) {
  if (bits == 32) return v;
  return static_cast<int>(static_cast<std::uint32_t>(v) & ((std::uint32_t(1) << bits) - 1));
}

TEST(WavFiles, EveryWidthAndChannelCountReadsBackTheSamples) {
  std::mt19937 random(20240517);
  for (int bits : {8, 16, 24, 32}) {
    const std::int64_t low = bits == 32 ? INT32_MIN : -(std::int64_t(1) << (bits - 1));
    const std::int64_t high = bits == 32 ? INT32_MAX : (std::int64_t(1) << bits) - 1;
    std::uniform_int_distribution<std::int64_t> sample(low, high);
    for (int channels = 1; channels <= 4; ++channels) {
      const int length = 1 + static_cast<int>(random() % 40);
      std::vector<std::vector<int>> written(channels), expected(channels);
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i) {
          // The ends of the range and -1 first, then random samples.
          const std::int64_t v = i == 0 ? low : i == 1 ? high : i == 2 ? -1 : sample(random);
          written[c].push_back(static_cast<int>(v));
          expected[c].push_back(read_back(static_cast<int>(v), bits));
        }
      const std::string bytes = encoded(sound_of({gen(channels), gen(bits), gen(22050)}, written));
      ASSERT_NE(bytes, "refused") << bits << " " << channels;
      EXPECT_EQ(bytes.size(), 44u + static_cast<std::size_t>(channels * length * bits / 8));
      gen back;
      ASSERT_TRUE(decoded(bytes, back)) << bits << " " << channels;
      const int size = channels * length * bits / 8;
      EXPECT_TRUE(gen_equal(back, sound_of({gen(channels), gen(bits), gen(22050), gen(size)}, expected)))
          << bits << " " << channels << ": " << gen_print_default(back);
      // What was read writes back to the same bytes.
      EXPECT_EQ(encoded(back), bytes);
    }
  }
}

TEST(WavFiles, TheBytesOfASmallFile) {
  const std::string bytes = encoded(sound_of({gen(1), gen(16), gen(8000)}, {{1, -2, 3, 40000}}));
  EXPECT_EQ(bytes, wav_header(1, 1, 8000, 16, 8) + std::string("\x01\x00\xfe\xff\x03\x00\x40\x9c", 8));
  gen back;
  ASSERT_TRUE(decoded(bytes, back));
  EXPECT_EQ(gen_print_default(back), "[[1,16,8000,8],[1,65534,3,40000]]");
}

TEST(WavFiles, TheRateDefaultsAndTheShortestChannelOrTheBoundSetsTheLength) {
  gen back;
  ASSERT_TRUE(decoded(encoded(sound_of({gen(2), gen(8)}, {{1, 2, 3, 4, 5}, {6, 7, 8}})), back));
  EXPECT_EQ(gen_print_default(back), "[[2,8,44100,6],[1,2,3],[6,7,8]]");
  ASSERT_TRUE(decoded(encoded(sound_of({gen(1), gen(8), gen(100), gen(2)}, {{1, 2, 3, 4}})), back));
  EXPECT_EQ(gen_print_default(back), "[[1,8,100,2],[1,2]]");
  // Elements after the channels are left out.
  ASSERT_TRUE(decoded(encoded(sound_of({gen(1), gen(8), gen(100)}, {{9}, {10}})), back));
  EXPECT_EQ(gen_print_default(back), "[[1,8,100,1],[9]]");
  ASSERT_TRUE(decoded(encoded(sound_of({gen(1), gen(8), gen(100)}, {{}})), back));
  EXPECT_EQ(gen_print_default(back), "[[1,8,100,0],[]]");
}

TEST(WavFiles, TheWriterRefusesWhatItCannotCode) {
  const gen one = list({gen(1)});
  const std::vector<gen> refused = {
      gen(5),
      list({}),
      list({list({gen(1)}), one}),                              // a header of one entry
      list({list({gen(5), gen(8)}), one, one, one, one, one}),  // five channels
      list({list({gen(4), gen(8)}), one, one, one}),            // fewer lists than channels
      list({list({gen(0), gen(8)}), one}),
      list({list({gen(1), gen(12)}), one}),  // no whole number of bytes
      list({list({gen(1), gen(40)}), one}),
      list({list({gen(1), gen(8), gen(0)}), one}),  // no rate
      list({list({gen(1), gen(8), gen(8000), gen(-1)}), one}),
      list({list({gen(1), gen(8), gen_from_string("x")}), one}),
      list({list({gen(1.0), gen(8)}), one}),
      list({list({gen(1), gen(8)}), gen(1)}),            // a channel that is no list
      list({list({gen(1), gen(8)}), list({gen(256)})}),  // samples that do not fit the width
      list({list({gen(1), gen(8)}), list({gen(-129)})}),
      list({list({gen(1), gen(16)}), list({gen(65536)})}),
      list({list({gen(1), gen(24)}), list({gen(1 << 24)})}),
      list({list({gen(1), gen(32)}), list({gen_from_int64(std::int64_t(1) << 32)})}),
      list({list({gen(1), gen(16)}), list({gen(0.5)})}),
      list({list({gen(1), gen(16)}), list({gen_from_string("a")})}),
      list({list({gen(4), gen(32), gen(0x7fffffff)}), one, one, one, one}),  // a byte rate beyond 32 bits
  };
  for (const gen& s : refused) EXPECT_EQ(encoded(s), "refused") << gen_print_default(s);
}

TEST(WavFiles, TheReaderRefusesOtherLayouts) {
  const std::string samples("\x01\x00\x02\x00", 4);
  gen back;
  ASSERT_TRUE(decoded(wav_header(1, 1, 8000, 16, 4) + samples, back));
  const std::vector<std::string> refused = {
      wav_header(3, 1, 8000, 16, 4) + samples,                    // floating-point samples
      wav_header(1, 1, 8000, 16, 4, "LIST" + le32(0)) + samples,  // a chunk before the data
      wav_header(1, 0, 8000, 16, 4) + samples,                    // no channel
      wav_header(1, 256, 8000, 16, 4) + samples,
      wav_header(1, 1, 8000, 12, 4) + samples,  // 12 bits in 2-byte containers
      wav_header(1, 1, 8000, 0, 4) + samples,
      wav_header(1, 1, 8000, 40, 4) + samples,
      wav_header(1, 1, 8000, 16, 0x80000000u) + samples,  // a negative size
      wav_header(1, 1, 8000, 16, 0x7fffffff) + samples,   // data cut short
      "RIFX" + wav_header(1, 1, 8000, 16, 4).substr(4) + samples,
  };
  for (const std::string& bytes : refused) EXPECT_FALSE(decoded(bytes, back)) << bytes.substr(0, 44);
  // A "fmt " chunk of 18 bytes (with an empty extension) is another layout.
  std::string longer = wav_header(1, 1, 8000, 16, 4) + samples;
  longer.replace(16, 4, le32(18));
  EXPECT_FALSE(decoded(longer, back));
  // An empty data chunk is a sound without samples.
  ASSERT_TRUE(decoded(wav_header(1, 2, 8000, 16, 0), back));
  EXPECT_EQ(gen_print_default(back), "[[2,16,8000,0],[],[]]");
}

// Damaged copies of a valid file: each is refused or read as a sound whose
// shape agrees with its header; none reads outside the data.
TEST(WavFiles, DamagedFilesFailCleanly) {
  std::vector<std::vector<int>> channels(3);
  for (int i = 0; i < 30; ++i)
    for (int c = 0; c < 3; ++c) channels[c].push_back((i * 7919 + c * 104729) % 65536 - 32768);
  const std::string bytes = encoded(sound_of({gen(3), gen(16), gen(11025)}, channels));
  ASSERT_NE(bytes, "refused");
  gen back;
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(decoded(bytes.substr(0, n), back)) << n;

  std::mt19937 random(7);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = bytes;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < changes; ++k) {
      // Mostly in the header, where the numbers steer the reader.
      const std::size_t at = random() % 2 ? random() % 44 : random() % damaged.size();
      damaged[at] = static_cast<char>(random() % 256);
    }
    if (random() % 4 == 0) damaged.resize(random() % damaged.size());
    if (!decoded(damaged, back)) continue;
    ASSERT_EQ(back.type, _VECT);
    const vecteur& s = back.vect();
    const vecteur& header = s[0].vect();
    const int channel_count = header[0].val, width = header[1].val / 8, size = header[3].val;
    ASSERT_EQ(s.size(), static_cast<std::size_t>(channel_count) + 1);
    ASSERT_TRUE(width >= 1 && width <= 4);
    std::size_t total = 0;
    for (int c = 1; c <= channel_count; ++c) total += s[c].vect().size();
    EXPECT_GE(total * width, static_cast<std::size_t>(size));
    EXPECT_LE(44 + total * width, damaged.size());
  }
}

class WavCommands : public FileTestFolder {};

TEST_F(WavCommands, WritewavReplacesTheFileWholeOrNotAtAll) {
  EXPECT_EQ(run("writewav(\"s.wav\",[[1,16,8000],[1,-2,3,40000]])"), "1");
  EXPECT_EQ(run("readwav(\"s.wav\")"), "[[1,16,8000,8],[1,65534,3,40000]]");
  const std::string kept = file_bytes("s.wav");
  EXPECT_EQ(run("writewav(\"s.wav\",[[1,16],[70000]])"),
            "Unable to open file or unable to code data Error: Bad Argument Value");
  EXPECT_EQ(file_bytes("s.wav"), kept);
  EXPECT_EQ(run("writewav(\"no/such/folder/s.wav\",[[1,16],[1]])"),
            "Unable to open file or unable to code data Error: Bad Argument Value");
  EXPECT_EQ(run("writewav(\"s.wav\")"), "writewav Bad Argument Value");
  EXPECT_EQ(run("writewav(5,[[1,16],[1]])"), "writewav Bad Argument Value");
  EXPECT_EQ(run("writewav(\"s.wav\",[[1,16],[1]],3)"), "writewav Bad Argument Value");
  // No temporary file is left behind by the refused writes.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
  secure_mode = true;
  EXPECT_EQ(run("writewav(\"t.wav\",[[1,16],[1]])"), "Running in secure mode Error: Bad Argument Value");
  EXPECT_FALSE(file_exists("t.wav"));
  // Reading is allowed in secure mode.
  EXPECT_EQ(run("readwav(\"s.wav\")"), "[[1,16,8000,8],[1,65534,3,40000]]");
}

TEST_F(WavCommands, ReadwavRefusesWhatIsNoSoundFile) {
  const char* const failure = "File not found or unrecognized wav file format Error: Bad Argument Value";
  ASSERT_EQ(::mkdir("sub", 0700), 0);
  put_file("text.wav", "not a sound");
  for (const char* name : {"missing.wav", "sub", "text.wav", ""})
    EXPECT_EQ(run("readwav(\"" + std::string(name) + "\")"), failure) << name;
  EXPECT_EQ(run("readwav(s)"), "readwav Bad Argument Value");
}

}  // namespace
}  // namespace zarn
