// Lines of the plane and of space: the line command, as the scanner's Ox
// and Oy and the other subsystems use it (geometry/lines.h).
#pragma once

#include "geometry/lines.h"
