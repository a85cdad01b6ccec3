// Printing of sparse polynomials: polynome_to_string and polynome_dbgprint
// live with the record.
#pragma once

#include "poly/polynome.h"
