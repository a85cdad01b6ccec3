// Reading and writing RIFF WAVE sound files.
#include "files/wav_files.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "files/session_files.h"
#include "session/context.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/vecteur.h"

namespace zarn {

namespace {

// Limits writing only: wav_read_stream accepts up to 255 channels.
constexpr int max_written_channels = 4;
constexpr int default_rate = 44100;
// The reader takes the data chunk's size as a signed 32-bit number; the
// writer keeps below it, so that what it writes can be read back.
constexpr std::uint64_t max_data_bytes = 0x7fffffffu - 36;

const char* const write_failure = "Unable to open file or unable to code data";
const char* const read_failure = "File not found or unrecognized wav file format";

// Low byte first whatever the host's byte order, and bits above the low 16 are dropped: 44100
// (0xAC44) becomes the bytes 44 AC.
void put_u16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void put_u32(std::string& out, std::uint32_t v) {
  put_u16(out, v & 0xffff);
  put_u16(out, v >> 16);
}

// Guards each use of val on the writing side: header entries are tested directly, samples through
// sample_fits.
bool is_immediate(const gen& g) { return g.type == _SMALLINT_; }

// A sample that the width can hold, read as signed or as unsigned.
bool sample_fits(const gen& g, int bytes) {
  if (!is_immediate(g)) return false;
  if (bytes == 4) return true;
  const std::int64_t v = g.val;
  const int bits = 8 * bytes;
  // One byte thus takes -128 to 255; -1 and 255 both end up as the byte FF.
  return v >= -(std::int64_t(1) << (bits - 1)) && v < (std::int64_t(1) << bits);
}

// Reads n bytes as a little-endian number; false on a short read.
bool get_bytes(std::istream& in, int n, std::uint32_t& value) {
  // Four bytes are the most a caller may ask for; n is 2, 4 or a sample width of 1 to 4.
  unsigned char b[4] = {0, 0, 0, 0};
  if (!in.read(reinterpret_cast<char*>(b), n)) return false;
  value = 0;
  // Starts from the last, most significant byte: 44 AC gives 0xAC, then 0xAC44.
  for (int i = n - 1; i >= 0; --i) value = (value << 8) | b[i];
  return true;
}

// The four bytes are consumed even on a mismatch, so a caller has to give up rather than try
// another tag.
bool expect_text(std::istream& in, const char* tag) {
  char b[4];
  return in.read(b, 4) && std::string(b, 4) == tag;
}

}  // namespace

// Every check comes before the first byte is built, and the bytes go out in a single write, so a
// refused sound leaves the stream untouched.
bool wav_write_stream(std::ostream& out, const gen& sound) {
  if (sound.type != _VECT || sound.vect().empty()) return false;
  const vecteur& s = sound.vect();
  if (s[0].type != _VECT || s[0].vect().size() < 2) return false;
  const vecteur& header = s[0].vect();
  if (!is_immediate(header[0]) || !is_immediate(header[1])) return false;
  const int channels = header[0].val;
  const int bits = header[1].val;
  if (channels < 1 || channels > max_written_channels) return false;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const int width = bits / 8;
  // Lists beyond the announced channel count are ignored.
  if (s.size() < static_cast<std::size_t>(channels) + 1) return false;
  std::uint64_t rate = default_rate;
  if (header.size() >= 3) {
    if (!is_immediate(header[2]) || header[2].val <= 0) return false;
    rate = static_cast<std::uint64_t>(header[2].val);
  }
  // Stands for "no bound": 2^31 samples already exceed max_data_bytes, so if no channel lowers it
  // the sound is refused below.
  std::uint64_t n = 0x80000000u;
  if (header.size() >= 4) {
    if (!is_immediate(header[3]) || header[3].val < 0) return false;
    // In a sound that was read, this entry is the data size in bytes, which is never less than the
    // samples per channel, so it cuts nothing: 400 bytes of 16-bit stereo hold 100 samples per
    // channel.
    n = static_cast<std::uint64_t>(header[3].val);
  }
  for (int c = 1; c <= channels; ++c) {
    if (s[c].type != _VECT) return false;
    if (s[c].vect().size() < n) n = s[c].vect().size();
  }
  const std::uint64_t block = static_cast<std::uint64_t>(channels) * width;
  const std::uint64_t data = block * n;
  // The 64-bit products cannot wrap, as block is at most 16. The byte rate has its own 32-bit
  // field and needs its own test.
  if (data > max_data_bytes || rate * block > 0xffffffffu) return false;
  // Samples past n are not written and so not checked either.
  for (int c = 1; c <= channels; ++c)
    for (std::uint64_t i = 0; i < n; ++i)
      if (!sample_fits(s[c].vect()[i], width)) return false;

  std::string bytes;
  bytes.reserve(44 + data);
  bytes += "RIFF";
  // Counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the data
  // chunk's header, plus the samples.
  put_u32(bytes, static_cast<std::uint32_t>(data + 36));
  bytes += "WAVEfmt ";
  put_u32(bytes, 16);
  put_u16(bytes, 1);  // PCM
  put_u16(bytes, static_cast<std::uint32_t>(channels));
  put_u32(bytes, static_cast<std::uint32_t>(rate));
  put_u32(bytes, static_cast<std::uint32_t>(rate * block));
  put_u16(bytes, static_cast<std::uint32_t>(block));
  put_u16(bytes, static_cast<std::uint32_t>(bits));
  bytes += "data";
  put_u32(bytes, static_cast<std::uint32_t>(data));
  for (std::uint64_t i = 0; i < n; ++i)
    for (int c = 1; c <= channels; ++c) {
      // The unsigned conversion gives the two's complement pattern, so a 16-bit -2 is written as
      // FE FF.
      const std::uint32_t v = static_cast<std::uint32_t>(s[c].vect()[i].val);
      for (int k = 0; k < width; ++k) bytes += static_cast<char>((v >> (8 * k)) & 0xff);
    }
  return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

// Fields are taken strictly in file order, and result is assigned only after the last sample, so a
// failed read leaves it unchanged.
bool wav_read_stream(std::istream& in, gen& result) {
  std::uint32_t v = 0;
  if (!expect_text(in, "RIFF") || !get_bytes(in, 4, v) || !expect_text(in, "WAVE") || !expect_text(in, "fmt "))
    return false;
  if (!get_bytes(in, 4, v) || v != 16) return false;
  if (!get_bytes(in, 2, v) || v != 1) return false;
  std::uint32_t channels = 0, rate = 0, bits = 0, size = 0;
  // Zero channels must be refused here: the sample loop below would never reduce remaining and
  // would not end.
  if (!get_bytes(in, 2, channels) || channels == 0 || channels > 0xff) return false;
  // The byte rate and block size are read only to step over them; channels and bits alone decide
  // the layout.
  if (!get_bytes(in, 4, rate) || !get_bytes(in, 4, v) || !get_bytes(in, 2, v)) return false;
  // Samples of 8 to 32 bits in whole bytes: a width such as 12 bits is
  // stored in wider containers that this reader would misread.
  if (!get_bytes(in, 2, bits) || bits % 8 != 0 || bits < 8 || bits > 32) return false;
  // The data chunk must follow directly; a file with another chunk in between is refused. The size
  // limit lets it fit the int in the sound's header.
  if (!expect_text(in, "data") || !get_bytes(in, 4, size) || size > 0x7fffffffu) return false;
  const int width = static_cast<int>(bits / 8);
  // A header rate above the largest immediate integer is refused too: the
  // header holds immediate integers only.
  if (rate > 0x7fffffffu) return false;

  vecteur sound;
  sound.reserve(channels + 1);
  sound.push_back(gen_from_vecteur(vecteur{gen(static_cast<int>(channels)), gen(static_cast<int>(bits)),
                                           gen(static_cast<int>(rate)), gen(static_cast<int>(size))}));
  std::vector<vecteur> samples(channels);
  // Signed, because a size that is no multiple of the width ends below zero: 5 bytes at width 2 go
  // 5, 3, 1, -1.
  long long remaining = size;
  while (remaining > 0) {
    // The data may stop inside a block, leaving earlier channels one sample longer: 6 bytes of
    // 16-bit stereo give 2 samples and 1.
    for (std::uint32_t c = 0; c < channels && remaining > 0; ++c) {
      std::uint32_t sample = 0;
      if (!get_bytes(in, width, sample)) return false;
      remaining -= width;
      // Narrower samples have zero upper bytes and stay non-negative; only a 32-bit sample can set
      // the sign bit.
      samples[c].push_back(gen(static_cast<int>(static_cast<std::int32_t>(sample))));
    }
  }
  for (vecteur& channel : samples) sound.push_back(gen_from_vecteur(std::move(channel)));
  result = gen_from_vecteur(std::move(sound));
  return true;
}

// The whole file is built in memory first, so a refused sound never reaches replace_file_contents.
bool wav_write_file(const std::string& name, const gen& sound) {
  std::ostringstream bytes;
  if (!wav_write_stream(bytes, sound)) return false;
  return replace_file_contents(name, bytes.str());
}

bool wav_read_file(const std::string& name, gen& result) {
  std::string bytes;
  if (!read_file_contents(name, bytes)) return false;
  std::istringstream in(bytes);
  return wav_read_stream(in, result);
}

gen cmd_writewav(const gen& args, const eval_context* ctx) {
  require_not_secure_mode();
  if (args.type != _VECT || args.vect().size() != 2) raise_bad_argument_value(ctx);
  const vecteur v = args.vect();
  if (v[0].type != _STRING || v[1].type != _VECT) raise_bad_argument_value(ctx);
  if (!wav_write_file(v[0].str(), v[1])) raise_bad_argument_value_msg(write_failure);
  return gen(1);
}

gen cmd_readwav(const gen& name, const eval_context* ctx) {
  if (name.type != _STRING) raise_bad_argument_value(ctx);
  gen sound;
  if (!wav_read_file(name.str(), sound)) raise_bad_argument_value_msg(read_failure);
  return sound;
}

}  // namespace zarn
