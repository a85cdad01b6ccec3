// A reader of the PNG files that rsvg-convert writes, so that tests can
// look at the pixels of a rendered drawing, and the map from the plane
// coordinates of an SVG document of the engine to its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarn {

struct rgba_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // 4 bytes a pixel, rows from the top
  const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Reads a non-interlaced PNG of 8-bit RGB, RGBA, grey or grey with alpha;
// false (with a reason in error) for anything else or a damaged file.
bool read_png(const std::string& path, rgba_image& image, std::string& error);

// Where the point (x, y) of the plane lies in the image of an SVG document
// of the engine drawn for the window x in xmin .. xmax, y in ymin .. ymax
// and scaled to the image's size (the document's viewBox with its margins,
// fitted to the page as its aspect ratio settings say).
struct svg_pixel_map {
  double xmin, xmax, ymin, ymax;
  int width, height;  // of the image, in pixels
  double page_width, page_height;  // of the document, in any unit
  void pixel(double x, double y, int& px, int& py) const;
};

}  // namespace zarn
