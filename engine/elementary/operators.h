// The operator commands and constants now live in the elementary functions'
// command table.
#pragma once

#include "elementary/commands.h"
