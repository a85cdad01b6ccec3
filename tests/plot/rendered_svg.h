// Graphic objects drawn the way a reader of the exported SVG sees them: the
// document written by the SVG writer, checked by xmllint when it is
// installed, rendered by rsvg-convert and read back as pixels.
#pragma once

#include <cstdint>
#include <string>

#include "e2e/child_process.h"
#include "export/svg.h"
#include "plot/graphic.h"
#include "png_image.h"
#include "test_util.h"

namespace zarn {

// Writes the SVG document of objects (for the current plot window) as
// folder/name.svg, has xmllint read it, renders it width_px wide into
// folder/name.png and reads the pixels and the map from plane coordinates
// to them. False when rsvg-convert is not installed. The document's text
// goes to *document when asked for.
inline bool render_svg_objects(const gen& objects, const std::string& folder, rgba_image& image,
                               svg_pixel_map& map, const std::string& name = "plot", int width_px = 800,
                               std::string* document = nullptr) {
  svg_text svg;
  svg.elements = value_to_svg(objects, svg.labels, nullptr);
  EXPECT_EQ(svg.elements.find("error"), std::string::npos) << svg.elements.substr(0, 400);
  const std::string text = svg_document(svg, 10, 10);
  if (document) *document = text;
  const std::string file = folder + "/" + name + ".svg";
  e2e::write_file(file, text);
  const std::string xmllint = program_on_path("xmllint");
  if (!xmllint.empty()) {
    EXPECT_EQ(e2e::run_program({xmllint, "--noout", "--nonet", file}, {}, folder + "/xmllint.log"), 0)
        << e2e::read_file(folder + "/xmllint.log");
  }
  const std::string rsvg = program_on_path("rsvg-convert");
  if (rsvg.empty()) return false;
  const std::string png = folder + "/" + name + ".png";
  EXPECT_EQ(e2e::run_program({rsvg, "-w", std::to_string(width_px), "-o", png, file}, {}, folder + "/rsvg.log"), 0)
      << e2e::read_file(folder + "/rsvg.log");
  std::string error;
  EXPECT_TRUE(read_png(png, image, error)) << error;
  // The page size from the document's width and height (in cm).
  const auto attribute = [&](const std::string& key) {
    const std::size_t at = text.find(key + "=\"");
    return at == std::string::npos ? 0.0 : std::stod(text.substr(at + key.size() + 2));
  };
  const plot_window_record& w = current_plot_window();
  map = svg_pixel_map{w.xmin, w.xmax, w.ymin, w.ymax, image.width, image.height, attribute("width"),
                      attribute("height")};
  return image.width > 0;
}

// Some pixel within two pixels of (x, y) is dark: opaque beyond min_alpha,
// each channel below max_channel.
inline bool dark_near(const rgba_image& image, const svg_pixel_map& map, double x, double y, int min_alpha = 100,
                      int max_channel = 128) {
  int px, py;
  map.pixel(x, y, px, py);
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      const int qx = px + dx, qy = py + dy;
      if (qx < 0 || qy < 0 || qx >= image.width || qy >= image.height) continue;
      const std::uint8_t* p = image.at(qx, qy);
      if (p[3] > min_alpha && p[0] < max_channel && p[1] < max_channel && p[2] < max_channel) return true;
    }
  return false;
}

}  // namespace zarn
