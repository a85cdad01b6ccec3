// Files a session writes through handles: fopen and open make a handle,
// fprint prints values into its file, fclose (also named close) closes it.
//
// Every handle is an entry of a table the engine owns, numbered from 1 and
// never reused: fopen's handle is a raw pointer of subtype 0 whose payload
// is the entry number (printed pointer(n,0)), open's an integer of subtype
// SMALLINT_FILE_HANDLE holding the entry number (printed as the number).
// Only open entries are acted on, so a handle that was forged, closed or
// made by another session cannot reach any other file or stream (the log,
// the standard streams, the front ends' files). Files still open when the
// process ends are closed then.
#pragma once

#include <cstddef>

#include "values/gen.h"

namespace zarn {

struct eval_context;

// fopen(name): creates or empties the file and opens it for reading and
// writing; the stream handle. Refused in secure mode; a non-string is the
// bad-argument-value error, a file that cannot be opened the error "Could
// not open file".
gen cmd_fopen(const gen& name);

// open(name): the same through a descriptor opened with O_APPEND (every
// write goes to the end of the file) and the permissions 0600 for a new
// file; the descriptor handle.
gen cmd_open(const gen& name);

// fprint(h, x1, x2, ...): prints x1, x2, ... one after the other, without
// separators or line end, into the file of h; returns 1, or 0 (and prints
// nothing) when h is no open handle. After the identifier Unquoted the
// strings are written as their characters and the other values without
// one pair of enclosing double quotes; otherwise every value as it prints.
// Refused in secure mode; not a non-empty list is the error "1st arg=open
// result, then other args"; a write that fails the error "Unable to open
// file " and the file's name. The text is in the file when fprint returns.
gen cmd_fprint(const gen& args, const eval_context* ctx);

// fclose(h) and close(h): closes the file of an open handle and returns 1;
// 0 for anything else (a closed or forged handle, any other value). A close
// that reports a failure (data that could not be written) is the error
// "Unable to close file " and the file's name; the handle is closed all the
// same. Allowed in secure mode.
gen cmd_fclose(const gen& h);

// The number of handles open now.
std::size_t open_file_handle_count();

}  // namespace zarn
