// Stand-in until the spreadsheets are built.
#include "linalg/spreadsheet.h"

#include "values/errors.h"

namespace zarn {

void spreadsheet_recompute(vecteur&, const eval_context*) { not_yet_available("spreadsheet evaluation"); }

}  // namespace zarn
