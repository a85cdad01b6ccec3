/*
 * Decodes a PNG file into four bytes per pixel and maps points of the plane to pixel positions.
 * read_png walks the chunks to take the layout from IHDR and join the IDAT data, inflates that
 * with zlib, undoes the row filters from the top row down and widens each pixel to RGBA. It writes
 * to image only after the last check has passed, so a failed read leaves the caller's image as it
 * was. svg_pixel_map::pixel shares no state with the reader.
 */
#include "png_image.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace zarn {

namespace {

// PNG stores integers with the most significant byte first: 00 00 01 02 gives 258. The casts come
// before the shifts so that a top byte of 0x80 or more does not run into the sign bit of an int.
std::uint32_t big_endian(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Picks the neighbour closest to a + b - c; ties go to a, then b, and must do so, as the encoder
// used the same order. With a = 10, b = 20, c = 12, p is 18, the distances are 8, 2 and 6, and b
// is returned.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool read_png(const std::string& path, rgba_image& image, std::string& error) {
  // A file that cannot be opened reads as empty and fails the signature test below.
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
    error = "not a PNG file";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> compressed;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence 12 bytes
  // besides the data.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = big_endian(&file[at]);
    // The loop condition keeps this subtraction from wrapping. A chunk running past the end stops
    // the walk, and the checks below judge what was gathered.
    if (length > file.size() - at - 12) break;
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    const std::uint8_t* data = &file[at + 8];
    if (type == "IHDR" && length >= 13) {
      width = static_cast<int>(big_endian(data));
      height = static_cast<int>(big_endian(data + 4));
      const int depth = data[8], colour = data[9], interlace = data[12];
      // 0 marks a colour type that is refused below, palette images among them.
      channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
      if (depth != 8 || channels == 0 || interlace != 0 || width <= 0 || height <= 0 || width > 20000 ||
          height > 20000) {
        error = "unsupported PNG layout";
        return false;
      }
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream, cut anywhere, so they are joined before
      // inflating.
      compressed.insert(compressed.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (channels == 0) {
    error = "no image header";
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  // Each row is preceded by its filter byte: 5 RGB pixels take 1 + 15 bytes.
  std::vector<std::uint8_t> raw((stride + 1) * height);
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, compressed.data(), compressed.size()) != Z_OK || raw_size != raw.size()) {
    error = "damaged image data";
    return false;
  }
  std::vector<std::uint8_t> rows(stride * height), previous(stride, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    const std::uint8_t* in_row = &raw[y * (stride + 1) + 1];
    std::uint8_t* row = &rows[y * stride];
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
      const int b = previous[i];
      const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = paeth(a, b, c); break;
        default: error = "unknown row filter"; return false;
      }
      // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
      row[i] = static_cast<std::uint8_t>(in_row[i] + predicted);
    }
    std::copy(row, row + stride, previous.begin());
  }
  image.width = width;
  image.height = height;
  // Starting from 255 leaves pixels without an alpha channel opaque.
  image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 255);
  for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p) {
    const std::uint8_t* s = &rows[p * channels];
    std::uint8_t* d = &image.pixels[p * 4];
    if (channels <= 2) {
      d[0] = d[1] = d[2] = s[0];
      if (channels == 2) d[3] = s[1];
    } else {
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
      if (channels == 4) d[3] = s[3];
    }
  }
  return true;
}

void svg_pixel_map::pixel(double x, double y, int& px, int& py) const {
  // The viewBox: the window with margins of a tenth of its size, twice
  // that on the right; the page flips y inside it.
  const double dx = xmax - xmin, dy = ymax - ymin;
  // For x in 0 .. 10 the viewBox starts at -1 and is 13 wide, so it ends at 12.
  const double vx = xmin - dx / 10, vy = ymin - dy / 10, vw = dx * 1.3, vh = dy * 1.2;
  const double page_y = ymax + ymin - y;
  // preserveAspectRatio xMidYMin meet, on an image of the page's size.
  const double sx = width / page_width, sy = height / page_height;
  const double pw = page_width, ph = page_height;
  // The smaller ratio fits the whole viewBox on the page; spare width is split evenly by offset,
  // spare height stays at the bottom.
  const double scale = std::min(pw / vw, ph / vh);
  const double offset = (pw - vw * scale) / 2;
  // floor, not the cast alone, sends -0.5 to -1, so a point just outside the image does not land
  // on pixel 0.
  px = static_cast<int>(std::floor((offset + (x - vx) * scale) * sx));
  py = static_cast<int>(std::floor(((page_y - vy) * scale) * sy));
}

}  // namespace zarn
