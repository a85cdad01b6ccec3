// The configuration file "pelq.rc" and the texts that reproduce the
// current settings.
//
// A configuration file holds commands in the command language. Only
// settings commands are performed: cas_setup, pelq_mode and maple_mode,
// Digits, epsilon, proba_epsilon, approx_mode, complex_variables,
// complex_mode, angle_radian, all_trig_solutions, threads,
// integer_format, scientific_format, ntl_on, threads_allowed and
// mpzclass_allowed, with constant arguments (numbers, arithmetic on
// numbers and lists of those). Anything else is skipped and reported on
// the standard error stream, so a configuration file cannot run commands.
// Neither program loads a configuration.
#pragma once

#include <string>

#include "values/gen.h"

namespace zarn {

// Reads the commands of the file at path and performs its settings
// commands at evaluation level 1 in ctx. An unreadable file is skipped
// (told with verbose). An error of a command ends the reading of the file
// and passes to the caller. Log lines go to the standard error stream:
// with verbose "// Reading config file ", the commands (also when
// debug_infolevel is set) and "// User configuration done".
void read_configuration_file(const std::string& path, const eval_context* ctx, bool verbose);

// Reads the work folder's "pelq.rc" (when there is a work folder), then the
// one of the home folder (unless that is the root "/"), so that the home
// folder's file has the last word. An error in a file is reported as
// "Error in config file pelq.rc " and its message, and ends the loading.
void load_configuration(const eval_context* ctx, bool verbose);

// "cas_setup(...),pelq_mode(m)" with the session setup list and the syntax
// mode of ctx: evaluating it restores these settings. The items are
// written in the own syntax with decimal integers and 14 significant
// digits whatever the number formats of ctx, so that they read back as the
// same values.
std::string session_setup_text(const eval_context* ctx);
// The graphic-window command that restores the window ranges and display
// options.
std::string window_setup_text();

}  // namespace zarn
