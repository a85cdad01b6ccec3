// Text for the XML documents of the export writers (MathML, SVG, HTML
// tables): escaping of user text and numbers written in the C locale.
#pragma once

#include <string>

namespace zarn {

// text made safe for XML element content and attribute values: & < > " '
// become the predefined entity references, and the control characters
// that XML 1.0 cannot carry at all (below blank, except tab, line feed and
// carriage return) become the replacement character U+FFFD. Every other
// byte is kept.
std::string xml_escape(const std::string& text);

// Replaces every line end of text by a blank, in place.
void newlines_to_blanks(std::string& text);

// A double as a number of SVG and HTML attributes: 12 significant digits in
// the C locale, shortest of fixed and scientific form (printf's %g), an
// integral value with ".0" (0.0, 1.0), so that the text is the printed form
// of the double under the default settings, whatever the context's float
// format, and always a number that an XML reader of SVG accepts. d must be
// finite.
std::string c_locale_number(double d);

}  // namespace zarn
