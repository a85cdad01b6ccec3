// Sound files in the RIFF WAVE format with uncompressed PCM samples
// (readwav, writewav).
//
// A sound is a list: the header [channels, bits, rate, size], then one list
// of integer samples per channel. The file is the 44-byte header (RIFF
// chunk, a 16-byte "fmt " chunk of format 1, the "data" chunk's header)
// followed by the samples interleaved by channel, each bits/8 bytes, least
// significant byte first.
//
// The reader gives 8-, 16- and 24-bit samples as non-negative numbers (a
// 16-bit -2 reads back as 65534) and 32-bit samples as signed numbers; the
// header's size is the byte count of the data chunk. The writer takes
// header positions 0 and 1 (channels 1 to 4, bits 8, 16, 24 or 32), 2 (the
// rate, 44100 when the header has two entries) and 3 (an upper bound on
// the samples written per channel, none when absent); the number of samples
// written per channel is the smallest of the bound and the channel lengths,
// so that a sound read can be written back as it was.
#pragma once

#include <iosfwd>
#include <string>

#include "values/gen.h"

namespace zarn {

struct eval_context;

// Writes the sound's file bytes to out; false, with nothing written, when
// the sound is refused: a header that is not a list of at least two
// entries, a channel count outside 1..4, bits other than 8, 16, 24 and 32, a
// rate or bound that is not an immediate integer > 0 (>= 0 for the bound),
// fewer channel lists than channels, a channel that is not a list, a sample
// that is not an immediate integer of the sample width (-2^(bits-1) up to
// 2^bits - 1), or more data than the format's 32-bit sizes can count.
bool wav_write_stream(std::ostream& out, const gen& sound);

// Reads a sound from in; false when the header is refused (any other
// layout than the one above, zero channels, widths outside 8 to 32 bits, a
// negative data size) or the data end before the header's size. Reads never
// go past what the stream holds and nothing is reserved from the header's
// numbers beyond what the data bring.
bool wav_read_stream(std::istream& in, gen& result);

// The file forms: the file is replaced as a whole or not at all (a refused
// sound leaves any former file alone); a file that cannot be read, or is no
// regular file, is refused.
bool wav_write_file(const std::string& name, const gen& sound);
bool wav_read_file(const std::string& name, gen& result);

// writewav(name, sound): 1. Refused in secure mode; arguments other than a
// string and a list are the bad-argument-value error; a refused sound or a
// file that cannot be written the error "Unable to open file or unable to
// code data".
gen cmd_writewav(const gen& args, const eval_context* ctx);

// readwav(name): the sound. A non-string is the bad-argument-value error; a
// file that cannot be read or is refused the error "File not found or
// unrecognized wav file format".
gen cmd_readwav(const gen& name, const eval_context* ctx);

}  // namespace zarn
