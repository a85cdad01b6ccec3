#include "values/read_stream.h"

#include "values/errors.h"

namespace zarn {

gen gen_read_from_stream(std::istream&, const vecteur&, const eval_context*) {
  // Comes with the parser.
  not_yet_available("reading values from text");
}

}  // namespace zarn
