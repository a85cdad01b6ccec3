/*
 * Turns an equation f = 0 in three variables into graphic surface objects. The plot entry checks
 * the variables, settles the grid counts and factors f; the trace step then splits products and
 * powers recursively and tries each remaining factor as an exact plane or quadric. What is left
 * goes to marching cubes, which first samples f at every grid node with temporary bound variables,
 * then walks the cells and emits triangles where the sign changes. The constant tables below share
 * one numbering of cell corners and edges, so they can only be changed together.
 */
#include "geo3d/implicit_surfaces.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "arith/compare.h"
#include "arith/evalf.h"
#include "calculus/derive.h"
#include "calculus/subst.h"
#include "elementary/commands.h"
#include "geo3d/quadrics.h"
#include "geo3d/space_geometry.h"
#include "normal/factor.h"
#include "plot/curve_samplers.h"
#include "plot/graphic.h"
#include "plot/plot_options.h"
#include "prog/binding.h"
#include "session/context.h"
#include "session/stack_guard.h"
#include "values/construct.h"
#include "values/errors.h"
#include "values/identifier.h"
#include "values/numbers.h"

namespace zarn {

// Offsets of the cell corners in x, y, z steps. Corners 0 to 3 go round the face of low y, and 4
// to 7 repeat that ring one y step higher. The position in this list is also the bit number of the
// corner in the case index, so reordering it would invalidate the three tables that follow.
const int marching_cubes_corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                          {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};

// The two corners each cell edge joins: edges 0 to 3 lie in the low y face, 4 to 7 in the high y
// face, and 8 to 11 run along y between them. Edge 9, for instance, joins corner 1 at (1, 0, 0) to
// corner 5 at (1, 1, 0).
const int marching_cubes_edge_corners[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Indexed by the case number, whose bit m is set when corner m is negative; bit e of the entry is
// set when edge e has ends of different sign. Case 1 has corner 0 alone negative and gives 0x109,
// that is edges 0, 3 and 8, the ones meeting at corner 0. Swapping all signs cuts the same edges,
// so entry c equals entry 255 - c, and cases 0 and 255 are both 0.
const int marching_cubes_edge_table[256] = {
    0x0,   0x109, 0x203, 0x30a, 0x406, 0x50f, 0x605, 0x70c, 0x80c, 0x905, 0xa0f, 0xb06, 0xc0a, 0xd03, 0xe09, 0xf00,
    0x190, 0x99,  0x393, 0x29a, 0x596, 0x49f, 0x795, 0x69c, 0x99c, 0x895, 0xb9f, 0xa96, 0xd9a, 0xc93, 0xf99, 0xe90,
    0x230, 0x339, 0x33,  0x13a, 0x636, 0x73f, 0x435, 0x53c, 0xa3c, 0xb35, 0x83f, 0x936, 0xe3a, 0xf33, 0xc39, 0xd30,
    0x3a0, 0x2a9, 0x1a3, 0xaa,  0x7a6, 0x6af, 0x5a5, 0x4ac, 0xbac, 0xaa5, 0x9af, 0x8a6, 0xfaa, 0xea3, 0xda9, 0xca0,
    0x460, 0x569, 0x663, 0x76a, 0x66,  0x16f, 0x265, 0x36c, 0xc6c, 0xd65, 0xe6f, 0xf66, 0x86a, 0x963, 0xa69, 0xb60,
    0x5f0, 0x4f9, 0x7f3, 0x6fa, 0x1f6, 0xff,  0x3f5, 0x2fc, 0xdfc, 0xcf5, 0xfff, 0xef6, 0x9fa, 0x8f3, 0xbf9, 0xaf0,
    0x650, 0x759, 0x453, 0x55a, 0x256, 0x35f, 0x55,  0x15c, 0xe5c, 0xf55, 0xc5f, 0xd56, 0xa5a, 0xb53, 0x859, 0x950,
    0x7c0, 0x6c9, 0x5c3, 0x4ca, 0x3c6, 0x2cf, 0x1c5, 0xcc,  0xfcc, 0xec5, 0xdcf, 0xcc6, 0xbca, 0xac3, 0x9c9, 0x8c0,
    0x8c0, 0x9c9, 0xac3, 0xbca, 0xcc6, 0xdcf, 0xec5, 0xfcc, 0xcc,  0x1c5, 0x2cf, 0x3c6, 0x4ca, 0x5c3, 0x6c9, 0x7c0,
    0x950, 0x859, 0xb53, 0xa5a, 0xd56, 0xc5f, 0xf55, 0xe5c, 0x15c, 0x55,  0x35f, 0x256, 0x55a, 0x453, 0x759, 0x650,
    0xaf0, 0xbf9, 0x8f3, 0x9fa, 0xef6, 0xfff, 0xcf5, 0xdfc, 0x2fc, 0x3f5, 0xff,  0x1f6, 0x6fa, 0x7f3, 0x4f9, 0x5f0,
    0xb60, 0xa69, 0x963, 0x86a, 0xf66, 0xe6f, 0xd65, 0xc6c, 0x36c, 0x265, 0x16f, 0x66,  0x76a, 0x663, 0x569, 0x460,
    0xca0, 0xda9, 0xea3, 0xfaa, 0x8a6, 0x9af, 0xaa5, 0xbac, 0x4ac, 0x5a5, 0x6af, 0x7a6, 0xaa,  0x1a3, 0x2a9, 0x3a0,
    0xd30, 0xc39, 0xf33, 0xe3a, 0x936, 0x83f, 0xb35, 0xa3c, 0x53c, 0x435, 0x73f, 0x636, 0x13a, 0x33,  0x339, 0x230,
    0xe90, 0xf99, 0xc93, 0xd9a, 0xa96, 0xb9f, 0x895, 0x99c, 0x69c, 0x795, 0x49f, 0x596, 0x29a, 0x393, 0x99,  0x190,
    0xf00, 0xe09, 0xd03, 0xc0a, 0xb06, 0xa0f, 0x905, 0x80c, 0x70c, 0x605, 0x50f, 0x406, 0x30a, 0x203, 0x109, 0x0};

// For the same case number, the cut edges taken three at a time as triangles, with -1 ending the
// row. Case 3 (corners 0 and 1 negative) reads 1, 8, 3 and 9, 8, 1: two triangles over edges 1, 3,
// 8 and 9, which are the bits of its edge entry 0x30a. Sixteen columns leave room for at most five
// triangles and a closing -1.
const int marching_cubes_triangle_table[256][16] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 8, 3, 9, 8, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 1, 2, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 2, 10, 0, 2, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 8, 3, 2, 10, 8, 10, 9, 8, -1, -1, -1, -1, -1, -1, -1},
    {3, 11, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 11, 2, 8, 11, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 11, 2, 1, 9, 11, 9, 8, 11, -1, -1, -1, -1, -1, -1, -1},
    {3, 10, 1, 11, 10, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 10, 1, 0, 8, 10, 8, 11, 10, -1, -1, -1, -1, -1, -1, -1},
    {3, 9, 0, 3, 11, 9, 11, 10, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 8, 10, 10, 8, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 3, 0, 7, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 1, 9, 4, 7, 1, 7, 3, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 4, 7, 3, 0, 4, 1, 2, 10, -1, -1, -1, -1, -1, -1, -1},
    {9, 2, 10, 9, 0, 2, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1},
    {2, 10, 9, 2, 9, 7, 2, 7, 3, 7, 9, 4, -1, -1, -1, -1},
    {8, 4, 7, 3, 11, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 4, 7, 11, 2, 4, 2, 0, 4, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 1, 8, 4, 7, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1},
    {4, 7, 11, 9, 4, 11, 9, 11, 2, 9, 2, 1, -1, -1, -1, -1},
    {3, 10, 1, 3, 11, 10, 7, 8, 4, -1, -1, -1, -1, -1, -1, -1},
    {1, 11, 10, 1, 4, 11, 1, 0, 4, 7, 11, 4, -1, -1, -1, -1},
    {4, 7, 8, 9, 0, 11, 9, 11, 10, 11, 0, 3, -1, -1, -1, -1},
    {4, 7, 11, 4, 11, 9, 9, 11, 10, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, 0, 8, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 5, 4, 1, 5, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 5, 4, 8, 3, 5, 3, 1, 5, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 9, 5, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 1, 2, 10, 4, 9, 5, -1, -1, -1, -1, -1, -1, -1},
    {5, 2, 10, 5, 4, 2, 4, 0, 2, -1, -1, -1, -1, -1, -1, -1},
    {2, 10, 5, 3, 2, 5, 3, 5, 4, 3, 4, 8, -1, -1, -1, -1},
    {9, 5, 4, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 11, 2, 0, 8, 11, 4, 9, 5, -1, -1, -1, -1, -1, -1, -1},
    {0, 5, 4, 0, 1, 5, 2, 3, 11, -1, -1, -1, -1, -1, -1, -1},
    {2, 1, 5, 2, 5, 8, 2, 8, 11, 4, 8, 5, -1, -1, -1, -1},
    {10, 3, 11, 10, 1, 3, 9, 5, 4, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 5, 0, 8, 1, 8, 10, 1, 8, 11, 10, -1, -1, -1, -1},
    {5, 4, 0, 5, 0, 11, 5, 11, 10, 11, 0, 3, -1, -1, -1, -1},
    {5, 4, 8, 5, 8, 10, 10, 8, 11, -1, -1, -1, -1, -1, -1, -1},
    {9, 7, 8, 5, 7, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 3, 0, 9, 5, 3, 5, 7, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 7, 8, 0, 1, 7, 1, 5, 7, -1, -1, -1, -1, -1, -1, -1},
    {1, 5, 3, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 7, 8, 9, 5, 7, 10, 1, 2, -1, -1, -1, -1, -1, -1, -1},
    {10, 1, 2, 9, 5, 0, 5, 3, 0, 5, 7, 3, -1, -1, -1, -1},
    {8, 0, 2, 8, 2, 5, 8, 5, 7, 10, 5, 2, -1, -1, -1, -1},
    {2, 10, 5, 2, 5, 3, 3, 5, 7, -1, -1, -1, -1, -1, -1, -1},
    {7, 9, 5, 7, 8, 9, 3, 11, 2, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 7, 9, 7, 2, 9, 2, 0, 2, 7, 11, -1, -1, -1, -1},
    {2, 3, 11, 0, 1, 8, 1, 7, 8, 1, 5, 7, -1, -1, -1, -1},
    {11, 2, 1, 11, 1, 7, 7, 1, 5, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 8, 8, 5, 7, 10, 1, 3, 10, 3, 11, -1, -1, -1, -1},
    {5, 7, 0, 5, 0, 9, 7, 11, 0, 1, 0, 10, 11, 10, 0, -1},
    {11, 10, 0, 11, 0, 3, 10, 5, 0, 8, 0, 7, 5, 7, 0, -1},
    {11, 10, 5, 7, 11, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 6, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 1, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 8, 3, 1, 9, 8, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 5, 2, 6, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 5, 1, 2, 6, 3, 0, 8, -1, -1, -1, -1, -1, -1, -1},
    {9, 6, 5, 9, 0, 6, 0, 2, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 9, 8, 5, 8, 2, 5, 2, 6, 3, 2, 8, -1, -1, -1, -1},
    {2, 3, 11, 10, 6, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 0, 8, 11, 2, 0, 10, 6, 5, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 2, 3, 11, 5, 10, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 10, 6, 1, 9, 2, 9, 11, 2, 9, 8, 11, -1, -1, -1, -1},
    {6, 3, 11, 6, 5, 3, 5, 1, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 11, 0, 11, 5, 0, 5, 1, 5, 11, 6, -1, -1, -1, -1},
    {3, 11, 6, 0, 3, 6, 0, 6, 5, 0, 5, 9, -1, -1, -1, -1},
    {6, 5, 9, 6, 9, 11, 11, 9, 8, -1, -1, -1, -1, -1, -1, -1},
    {5, 10, 6, 4, 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 3, 0, 4, 7, 3, 6, 5, 10, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 5, 10, 6, 8, 4, 7, -1, -1, -1, -1, -1, -1, -1},
    {10, 6, 5, 1, 9, 7, 1, 7, 3, 7, 9, 4, -1, -1, -1, -1},
    {6, 1, 2, 6, 5, 1, 4, 7, 8, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 5, 5, 2, 6, 3, 0, 4, 3, 4, 7, -1, -1, -1, -1},
    {8, 4, 7, 9, 0, 5, 0, 6, 5, 0, 2, 6, -1, -1, -1, -1},
    {7, 3, 9, 7, 9, 4, 3, 2, 9, 5, 9, 6, 2, 6, 9, -1},
    {3, 11, 2, 7, 8, 4, 10, 6, 5, -1, -1, -1, -1, -1, -1, -1},
    {5, 10, 6, 4, 7, 2, 4, 2, 0, 2, 7, 11, -1, -1, -1, -1},
    {0, 1, 9, 4, 7, 8, 2, 3, 11, 5, 10, 6, -1, -1, -1, -1},
    {9, 2, 1, 9, 11, 2, 9, 4, 11, 7, 11, 4, 5, 10, 6, -1},
    {8, 4, 7, 3, 11, 5, 3, 5, 1, 5, 11, 6, -1, -1, -1, -1},
    {5, 1, 11, 5, 11, 6, 1, 0, 11, 7, 11, 4, 0, 4, 11, -1},
    {0, 5, 9, 0, 6, 5, 0, 3, 6, 11, 6, 3, 8, 4, 7, -1},
    {6, 5, 9, 6, 9, 11, 4, 7, 9, 7, 11, 9, -1, -1, -1, -1},
    {10, 4, 9, 6, 4, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 10, 6, 4, 9, 10, 0, 8, 3, -1, -1, -1, -1, -1, -1, -1},
    {10, 0, 1, 10, 6, 0, 6, 4, 0, -1, -1, -1, -1, -1, -1, -1},
    {8, 3, 1, 8, 1, 6, 8, 6, 4, 6, 1, 10, -1, -1, -1, -1},
    {1, 4, 9, 1, 2, 4, 2, 6, 4, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 1, 2, 9, 2, 4, 9, 2, 6, 4, -1, -1, -1, -1},
    {0, 2, 4, 4, 2, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 3, 2, 8, 2, 4, 4, 2, 6, -1, -1, -1, -1, -1, -1, -1},
    {10, 4, 9, 10, 6, 4, 11, 2, 3, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 2, 2, 8, 11, 4, 9, 10, 4, 10, 6, -1, -1, -1, -1},
    {3, 11, 2, 0, 1, 6, 0, 6, 4, 6, 1, 10, -1, -1, -1, -1},
    {6, 4, 1, 6, 1, 10, 4, 8, 1, 2, 1, 11, 8, 11, 1, -1},
    {9, 6, 4, 9, 3, 6, 9, 1, 3, 11, 6, 3, -1, -1, -1, -1},
    {8, 11, 1, 8, 1, 0, 11, 6, 1, 9, 1, 4, 6, 4, 1, -1},
    {3, 11, 6, 3, 6, 0, 0, 6, 4, -1, -1, -1, -1, -1, -1, -1},
    {6, 4, 8, 11, 6, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 10, 6, 7, 8, 10, 8, 9, 10, -1, -1, -1, -1, -1, -1, -1},
    {0, 7, 3, 0, 10, 7, 0, 9, 10, 6, 7, 10, -1, -1, -1, -1},
    {10, 6, 7, 1, 10, 7, 1, 7, 8, 1, 8, 0, -1, -1, -1, -1},
    {10, 6, 7, 10, 7, 1, 1, 7, 3, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 6, 1, 6, 8, 1, 8, 9, 8, 6, 7, -1, -1, -1, -1},
    {2, 6, 9, 2, 9, 1, 6, 7, 9, 0, 9, 3, 7, 3, 9, -1},
    {7, 8, 0, 7, 0, 6, 6, 0, 2, -1, -1, -1, -1, -1, -1, -1},
    {7, 3, 2, 6, 7, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 11, 10, 6, 8, 10, 8, 9, 8, 6, 7, -1, -1, -1, -1},
    {2, 0, 7, 2, 7, 11, 0, 9, 7, 6, 7, 10, 9, 10, 7, -1},
    {1, 8, 0, 1, 7, 8, 1, 10, 7, 6, 7, 10, 2, 3, 11, -1},
    {11, 2, 1, 11, 1, 7, 10, 6, 1, 6, 7, 1, -1, -1, -1, -1},
    {8, 9, 6, 8, 6, 7, 9, 1, 6, 11, 6, 3, 1, 3, 6, -1},
    {0, 9, 1, 11, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 8, 0, 7, 0, 6, 3, 11, 0, 11, 6, 0, -1, -1, -1, -1},
    {7, 11, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 6, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 8, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 9, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 1, 9, 8, 3, 1, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1},
    {10, 1, 2, 6, 11, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 3, 0, 8, 6, 11, 7, -1, -1, -1, -1, -1, -1, -1},
    {2, 9, 0, 2, 10, 9, 6, 11, 7, -1, -1, -1, -1, -1, -1, -1},
    {6, 11, 7, 2, 10, 3, 10, 8, 3, 10, 9, 8, -1, -1, -1, -1},
    {7, 2, 3, 6, 2, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 0, 8, 7, 6, 0, 6, 2, 0, -1, -1, -1, -1, -1, -1, -1},
    {2, 7, 6, 2, 3, 7, 0, 1, 9, -1, -1, -1, -1, -1, -1, -1},
    {1, 6, 2, 1, 8, 6, 1, 9, 8, 8, 7, 6, -1, -1, -1, -1},
    {10, 7, 6, 10, 1, 7, 1, 3, 7, -1, -1, -1, -1, -1, -1, -1},
    {10, 7, 6, 1, 7, 10, 1, 8, 7, 1, 0, 8, -1, -1, -1, -1},
    {0, 3, 7, 0, 7, 10, 0, 10, 9, 6, 10, 7, -1, -1, -1, -1},
    {7, 6, 10, 7, 10, 8, 8, 10, 9, -1, -1, -1, -1, -1, -1, -1},
    {6, 8, 4, 11, 8, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 6, 11, 3, 0, 6, 0, 4, 6, -1, -1, -1, -1, -1, -1, -1},
    {8, 6, 11, 8, 4, 6, 9, 0, 1, -1, -1, -1, -1, -1, -1, -1},
    {9, 4, 6, 9, 6, 3, 9, 3, 1, 11, 3, 6, -1, -1, -1, -1},
    {6, 8, 4, 6, 11, 8, 2, 10, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 3, 0, 11, 0, 6, 11, 0, 4, 6, -1, -1, -1, -1},
    {4, 11, 8, 4, 6, 11, 0, 2, 9, 2, 10, 9, -1, -1, -1, -1},
    {10, 9, 3, 10, 3, 2, 9, 4, 3, 11, 3, 6, 4, 6, 3, -1},
    {8, 2, 3, 8, 4, 2, 4, 6, 2, -1, -1, -1, -1, -1, -1, -1},
    {0, 4, 2, 4, 6, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 0, 2, 3, 4, 2, 4, 6, 4, 3, 8, -1, -1, -1, -1},
    {1, 9, 4, 1, 4, 2, 2, 4, 6, -1, -1, -1, -1, -1, -1, -1},
    {8, 1, 3, 8, 6, 1, 8, 4, 6, 6, 10, 1, -1, -1, -1, -1},
    {10, 1, 0, 10, 0, 6, 6, 0, 4, -1, -1, -1, -1, -1, -1, -1},
    {4, 6, 3, 4, 3, 8, 6, 10, 3, 0, 3, 9, 10, 9, 3, -1},
    {10, 9, 4, 6, 10, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 5, 7, 6, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 4, 9, 5, 11, 7, 6, -1, -1, -1, -1, -1, -1, -1},
    {5, 0, 1, 5, 4, 0, 7, 6, 11, -1, -1, -1, -1, -1, -1, -1},
    {11, 7, 6, 8, 3, 4, 3, 5, 4, 3, 1, 5, -1, -1, -1, -1},
    {9, 5, 4, 10, 1, 2, 7, 6, 11, -1, -1, -1, -1, -1, -1, -1},
    {6, 11, 7, 1, 2, 10, 0, 8, 3, 4, 9, 5, -1, -1, -1, -1},
    {7, 6, 11, 5, 4, 10, 4, 2, 10, 4, 0, 2, -1, -1, -1, -1},
    {3, 4, 8, 3, 5, 4, 3, 2, 5, 10, 5, 2, 11, 7, 6, -1},
    {7, 2, 3, 7, 6, 2, 5, 4, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 5, 4, 0, 8, 6, 0, 6, 2, 6, 8, 7, -1, -1, -1, -1},
    {3, 6, 2, 3, 7, 6, 1, 5, 0, 5, 4, 0, -1, -1, -1, -1},
    {6, 2, 8, 6, 8, 7, 2, 1, 8, 4, 8, 5, 1, 5, 8, -1},
    {9, 5, 4, 10, 1, 6, 1, 7, 6, 1, 3, 7, -1, -1, -1, -1},
    {1, 6, 10, 1, 7, 6, 1, 0, 7, 8, 7, 0, 9, 5, 4, -1},
    {4, 0, 10, 4, 10, 5, 0, 3, 10, 6, 10, 7, 3, 7, 10, -1},
    {7, 6, 10, 7, 10, 8, 5, 4, 10, 4, 8, 10, -1, -1, -1, -1},
    {6, 9, 5, 6, 11, 9, 11, 8, 9, -1, -1, -1, -1, -1, -1, -1},
    {3, 6, 11, 0, 6, 3, 0, 5, 6, 0, 9, 5, -1, -1, -1, -1},
    {0, 11, 8, 0, 5, 11, 0, 1, 5, 5, 6, 11, -1, -1, -1, -1},
    {6, 11, 3, 6, 3, 5, 5, 3, 1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 10, 9, 5, 11, 9, 11, 8, 11, 5, 6, -1, -1, -1, -1},
    {0, 11, 3, 0, 6, 11, 0, 9, 6, 5, 6, 9, 1, 2, 10, -1},
    {11, 8, 5, 11, 5, 6, 8, 0, 5, 10, 5, 2, 0, 2, 5, -1},
    {6, 11, 3, 6, 3, 5, 2, 10, 3, 10, 5, 3, -1, -1, -1, -1},
    {5, 8, 9, 5, 2, 8, 5, 6, 2, 3, 8, 2, -1, -1, -1, -1},
    {9, 5, 6, 9, 6, 0, 0, 6, 2, -1, -1, -1, -1, -1, -1, -1},
    {1, 5, 8, 1, 8, 0, 5, 6, 8, 3, 8, 2, 6, 2, 8, -1},
    {1, 5, 6, 2, 1, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 3, 6, 1, 6, 10, 3, 8, 6, 5, 6, 9, 8, 9, 6, -1},
    {10, 1, 0, 10, 0, 6, 9, 5, 0, 5, 6, 0, -1, -1, -1, -1},
    {0, 3, 8, 5, 6, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {10, 5, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 5, 10, 7, 5, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {11, 5, 10, 11, 7, 5, 8, 3, 0, -1, -1, -1, -1, -1, -1, -1},
    {5, 11, 7, 5, 10, 11, 1, 9, 0, -1, -1, -1, -1, -1, -1, -1},
    {10, 7, 5, 10, 11, 7, 9, 8, 1, 8, 3, 1, -1, -1, -1, -1},
    {11, 1, 2, 11, 7, 1, 7, 5, 1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 1, 2, 7, 1, 7, 5, 7, 2, 11, -1, -1, -1, -1},
    {9, 7, 5, 9, 2, 7, 9, 0, 2, 2, 11, 7, -1, -1, -1, -1},
    {7, 5, 2, 7, 2, 11, 5, 9, 2, 3, 2, 8, 9, 8, 2, -1},
    {2, 5, 10, 2, 3, 5, 3, 7, 5, -1, -1, -1, -1, -1, -1, -1},
    {8, 2, 0, 8, 5, 2, 8, 7, 5, 10, 2, 5, -1, -1, -1, -1},
    {9, 0, 1, 5, 10, 3, 5, 3, 7, 3, 10, 2, -1, -1, -1, -1},
    {9, 8, 2, 9, 2, 1, 8, 7, 2, 10, 2, 5, 7, 5, 2, -1},
    {1, 3, 5, 3, 7, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 7, 0, 7, 1, 1, 7, 5, -1, -1, -1, -1, -1, -1, -1},
    {9, 0, 3, 9, 3, 5, 5, 3, 7, -1, -1, -1, -1, -1, -1, -1},
    {9, 8, 7, 5, 9, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 8, 4, 5, 10, 8, 10, 11, 8, -1, -1, -1, -1, -1, -1, -1},
    {5, 0, 4, 5, 11, 0, 5, 10, 11, 11, 3, 0, -1, -1, -1, -1},
    {0, 1, 9, 8, 4, 10, 8, 10, 11, 10, 4, 5, -1, -1, -1, -1},
    {10, 11, 4, 10, 4, 5, 11, 3, 4, 9, 4, 1, 3, 1, 4, -1},
    {2, 5, 1, 2, 8, 5, 2, 11, 8, 4, 5, 8, -1, -1, -1, -1},
    {0, 4, 11, 0, 11, 3, 4, 5, 11, 2, 11, 1, 5, 1, 11, -1},
    {0, 2, 5, 0, 5, 9, 2, 11, 5, 4, 5, 8, 11, 8, 5, -1},
    {9, 4, 5, 2, 11, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 5, 10, 3, 5, 2, 3, 4, 5, 3, 8, 4, -1, -1, -1, -1},
    {5, 10, 2, 5, 2, 4, 4, 2, 0, -1, -1, -1, -1, -1, -1, -1},
    {3, 10, 2, 3, 5, 10, 3, 8, 5, 4, 5, 8, 0, 1, 9, -1},
    {5, 10, 2, 5, 2, 4, 1, 9, 2, 9, 4, 2, -1, -1, -1, -1},
    {8, 4, 5, 8, 5, 3, 3, 5, 1, -1, -1, -1, -1, -1, -1, -1},
    {0, 4, 5, 1, 0, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {8, 4, 5, 8, 5, 3, 9, 0, 5, 0, 3, 5, -1, -1, -1, -1},
    {9, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 11, 7, 4, 9, 11, 9, 10, 11, -1, -1, -1, -1, -1, -1, -1},
    {0, 8, 3, 4, 9, 7, 9, 11, 7, 9, 10, 11, -1, -1, -1, -1},
    {1, 10, 11, 1, 11, 4, 1, 4, 0, 7, 4, 11, -1, -1, -1, -1},
    {3, 1, 4, 3, 4, 8, 1, 10, 4, 7, 4, 11, 10, 11, 4, -1},
    {4, 11, 7, 9, 11, 4, 9, 2, 11, 9, 1, 2, -1, -1, -1, -1},
    {9, 7, 4, 9, 11, 7, 9, 1, 11, 2, 11, 1, 0, 8, 3, -1},
    {11, 7, 4, 11, 4, 2, 2, 4, 0, -1, -1, -1, -1, -1, -1, -1},
    {11, 7, 4, 11, 4, 2, 8, 3, 4, 3, 2, 4, -1, -1, -1, -1},
    {2, 9, 10, 2, 7, 9, 2, 3, 7, 7, 4, 9, -1, -1, -1, -1},
    {9, 10, 7, 9, 7, 4, 10, 2, 7, 8, 7, 0, 2, 0, 7, -1},
    {3, 7, 10, 3, 10, 2, 7, 4, 10, 1, 10, 0, 4, 0, 10, -1},
    {1, 10, 2, 8, 7, 4, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 1, 4, 1, 7, 7, 1, 3, -1, -1, -1, -1, -1, -1, -1},
    {4, 9, 1, 4, 1, 7, 0, 8, 1, 8, 7, 1, -1, -1, -1, -1},
    {4, 0, 3, 7, 4, 3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {4, 8, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {9, 10, 8, 10, 11, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 9, 3, 9, 11, 11, 9, 10, -1, -1, -1, -1, -1, -1, -1},
    {0, 1, 10, 0, 10, 8, 8, 10, 11, -1, -1, -1, -1, -1, -1, -1},
    {3, 1, 10, 11, 3, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 11, 1, 11, 9, 9, 11, 8, -1, -1, -1, -1, -1, -1, -1},
    {3, 0, 9, 3, 9, 11, 1, 2, 9, 2, 11, 9, -1, -1, -1, -1},
    {0, 2, 11, 8, 0, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {3, 2, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 8, 2, 8, 10, 10, 8, 9, -1, -1, -1, -1, -1, -1, -1},
    {9, 10, 2, 0, 9, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {2, 3, 8, 2, 8, 10, 0, 1, 8, 1, 10, 8, -1, -1, -1, -1},
    {1, 10, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 3, 8, 9, 1, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 9, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {0, 3, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

namespace {

// A coordinate of a corner: a double, or an immediate integer; anything
// else has no value (NaN).
double isosurface_coordinate(const gen& c) {
  if (c.type == _DOUBLE_) return c.dbl;
  if (c.type == _SMALLINT_) return c.val;
  // NaN passes through the interpolation, so a coordinate without a numeric value spoils that
  // coordinate of the resulting point and leaves the others intact.
  return std::nan("");
}

}  // namespace

// The point on the segment PQ where a function with values fP and fQ at its ends reaches the
// level, assuming it varies linearly between them. The result is a plain coordinate list, so the
// caller must give it the point subtype again.
vecteur isosurface_edge_point(double level, const vecteur& P, const vecteur& Q, double fP, double fQ) {
  // An absolute tolerance on function values, not on distances. An end whose value is this close
  // to the level is returned as it stands, with P tried before Q.
  constexpr double eps = 1e-5;
  if (std::fabs(level - fP) < eps) return P;
  if (std::fabs(level - fQ) < eps) return Q;
  // Protects the division below when the two values nearly agree but neither is near the level.
  // With level 0 and ends of opposite sign this is not reached, since values that close together
  // would both have passed the tests above.
  if (std::fabs(fP - fQ) < eps) return P;
  // With level 0, fP = -1 and fQ = 3, t is 1/4, so a coordinate going from 2 to 4 comes out as
  // 2.5. For a level between the two values t lies between 0 and 1 and the point stays on the
  // segment.
  const double t = (level - fP) / (fQ - fP);
  vecteur M;
  M.reserve(P.size());
  for (std::size_t k = 0; k < P.size() && k < Q.size(); ++k) {
    const double p = isosurface_coordinate(P[k]), q = isosurface_coordinate(Q[k]);
    M.push_back(gen(p + t * (q - p)));
  }
  return M;
}

namespace {

// The grid of the marching cubes obeys the count rule of the plots: each
// count 1 .. plot_max_axis_steps, at most plot_max_grid_points samples.
void check_isosurface_grid(int nx, int ny, int nz) {
  // The single counts are checked first because the surface code divides by them, so a zero must
  // be refused before any step is computed.
  plot_check_step_count(nx);
  plot_check_step_count(ny);
  plot_check_step_count(nz);
  // Counts nodes, one more than cells along each axis. Adding 1.0 makes the product a double:
  // three counts of 2000 give about 8e9 nodes, which a 32-bit int could not hold.
  if ((nx + 1.0) * (ny + 1.0) * (nz + 1.0) > plot_max_grid_points)
    raise_bad_argument_value_msg("Plot step count out of range");
}

// The three sampling identifiers bound to doubles for the life of the
// object (in a child context when there is one), released on every way out.
class isosurface_binding {
 public:
  // Binds the variables to their start values and keeps the level that the destructor needs to
  // undo it. If bind throws, the object was never constructed and the destructor does not run, so
  // leave is not called for a binding that failed.
  isosurface_binding(const vecteur& vars, const vecteur& start, const eval_context* ctx)
      : vars_(vars), ctx_(ctx), level_(zarn::bind(start, vars_, ctx_)) {}
  ~isosurface_binding() {
    // A destructor is noexcept by default, so an exception leaving it would end the program, even
    // more so while another error is already unwinding the sampling loops.
    try {
      zarn::leave(level_, vars_, ctx_);
    } catch (...) {
      // leave raises only for a variable that is not an identifier.
    }
  }
  // A copy would call leave a second time for a single bind, so copying is ruled out.
  isosurface_binding(const isosurface_binding&) = delete;
  isosurface_binding& operator=(const isosurface_binding&) = delete;
  // Sampling has to go through this context and not the one passed to the constructor, because it
  // is the one handed to bind and later to leave.
  const eval_context* context() const { return ctx_; }

 private:
  // Members are initialised in the order declared here. level_ must stay last, since its
  // initialiser calls bind with vars_ and ctx_ and both have to be ready by then.
  vecteur vars_;
  const eval_context* ctx_;
  int level_;
};

gen isosurface_point(double X, double Y, double Z) {
  return gen_from_vecteur(vecteur{gen(X), gen(Y), gen(Z)}, VECT_POINT);
}

// The marching-cubes surface of f = 0 (f not a plane or quadric).
gen marching_cubes_surface(const gen& f, const gen& x, const gen& y, const gen& z, double xmin, double xmax,
                           double ymin, double ymax, double zmin, double zmax, int nx, int ny, int nz,
                           const gen& word, const eval_context* ctx) {
  // Repeated here because the trace function can be entered without the plot function. It has to
  // come before the divisions by the counts and before the sample array is allocated.
  check_isosurface_grid(nx, ny, nz);
  // Cell sizes: a range from -5 to 5 with a count of 10 gives a step of 1 and 11 nodes, both ends
  // included.
  const double dx = (xmax - xmin) / nx, dy = (ymax - ymin) / ny, dz = (zmax - zmin) / nz;
  // f is evaluated over these three identifiers in place of x, y and z, so the loops assign to
  // them and leave the caller's variables alone.
  const gen xl = gen_from_identifier(identifier_from_string(" xloc"));
  const gen yl = gen_from_identifier(identifier_from_string(" yloc"));
  const gen zl = gen_from_identifier(identifier_from_string(" zloc"));
  // The substitution and the conversion of constants to floating point are done once, ahead of the
  // loops, and not again for every node. They also come before the binding, while the identifiers
  // still stand as names in h and have not been given the start values.
  const gen h = gen_evalf(subst_quoted(f, gen_from_vecteur(vecteur{x, y, z}), gen_from_vecteur(vecteur{xl, yl, zl}),
                                       ctx),
                          1, ctx);
  const int level = eval_context_eval_level(ctx);
  // The node counts are widened before they are multiplied, so the array size is not computed in
  // int. A grid of 10 by 10 by 10 cells needs 11 * 11 * 11 = 1331 samples.
  const std::size_t sx = static_cast<std::size_t>(nx) + 1, sy = static_cast<std::size_t>(ny) + 1,
                    sz = static_cast<std::size_t>(nz) + 1;
  std::vector<double> T(sx * sy * sz);
  // Flat index with k running fastest, in step with the innermost sampling loop. With sy = sz =
  // 11, node (1, 2, 3) is at (1 * 11 + 2) * 11 + 3 = 146.
  const auto at = [&](int i, int j, int k) -> double& {
    return T[(static_cast<std::size_t>(i) * sy + static_cast<std::size_t>(j)) * sz + static_cast<std::size_t>(k)];
  };
  {
    // The binding lives for this block alone. The triangle pass reads nothing but the stored
    // samples, so the variables are released before it starts, and also if an evaluation throws
    // midway.
    const isosurface_binding binding(vecteur{xl, yl, zl}, vecteur{gen(xmin), gen(ymin), gen(zmin)}, ctx);
    const eval_context* bound = binding.context();
    sampling_var_set_double(xmin, xl, bound);
    for (int i = 0; i <= nx; ++i) {
      // y restarts for every i, and z below for every pair (i, j). The inner loops end with their
      // variable one step past the maximum, and this reset is what brings it back to the start.
      sampling_var_set_double(ymin, yl, bound);
      for (int j = 0; j <= ny; ++j) {
        sampling_var_set_double(zmin, zl, bound);
        for (int k = 0; k <= nz; ++k) {
          const gen w = gen_evalf_double(h, level, bound);
          // No sample lies exactly on the level; a value that is no real
          // number (undefined, complex, symbolic, NaN) counts as 0.0, on
          // the non-negative side.
          double value = 0.0;
          // Both an exact zero and a missing value thus take the non-negative side in the case
          // index, and being within the tolerance of the edge interpolation they place the vertex
          // on their own corner. An edge from -4 to an undefined node, for example, is cut exactly
          // at that node.
          if (w.type == _DOUBLE_ && !std::isnan(w.dbl)) value = w.dbl == 0.0 ? 1e-200 : w.dbl;
          at(i, j, k) = value;
          // The variable is advanced by repeated addition, and the cell loops below advance X, Y
          // and Z in the same manner, so that a cell's corners follow the positions at which its
          // values were taken.
          sampling_var_add_double(dz, zl, bound);
        }
        sampling_var_add_double(dy, yl, bound);
      }
      sampling_var_add_double(dx, xl, bound);
    }
  }
  vecteur triangles;
  // These buffers are reused from cell to cell. M is refilled just for the edges cut in the
  // current cell, so its other entries are stale; that does no harm because a triangle row names
  // only edges set in the edge entry of the same case.
  vecteur corner(8);
  double values[8];
  vecteur M(12);
  double X = xmin;
  for (int i = 0; i < nx; ++i, X += dx) {
    double Y = ymin;
    for (int j = 0; j < ny; ++j, Y += dy) {
      double Z = zmin;
      for (int k = 0; k < nz; ++k, Z += dz) {
        // Builds the case number. If corner 0 is the only negative one, c is 1, the edge entry is
        // 0x109, and row 1 joins the cut points of edges 0, 8 and 3 into one triangle.
        int c = 0;
        for (int m = 0; m < 8; ++m) {
          const int* o = marching_cubes_corners[m];
          values[m] = at(i + o[0], j + o[1], k + o[2]);
          if (values[m] < 0.0) c |= 1 << m;
        }
        const int edges = marching_cubes_edge_table[c];
        // The cell lies wholly on one side (case 0 or 255). Leaving here avoids building corner
        // points for cells the surface does not cross.
        if (edges == 0) continue;
        for (int m = 0; m < 8; ++m) {
          const int* o = marching_cubes_corners[m];
          // An offset of 1 selects the far side of the cell on that axis, so corner 6 with offsets
          // (1, 1, 1) becomes (X + dx, Y + dy, Z + dz).
          corner[m] = isosurface_point(o[0] ? X + dx : X, o[1] ? Y + dy : Y, o[2] ? Z + dz : Z);
        }
        for (int e = 0; e < 12; ++e) {
          if (!(edges & (1 << e))) continue;
          const int a = marching_cubes_edge_corners[e][0], b = marching_cubes_edge_corners[e][1];
          // The ends a and b of a cut edge have different signs, so level 0 lies between their
          // values and the vertex falls on the edge. Cells sharing an edge work from the same
          // stored samples there.
          M[e] = gen_from_vecteur(isosurface_edge_point(0.0, corner[a].vect(), corner[b].vect(), values[a], values[b]),
                                  VECT_POINT);
        }
        const int* row = marching_cubes_triangle_table[c];
        // The bound stops after t = 12, the fifth triangle, so a full row is never read past its
        // end. Each triangle is stored as a closed outline of four points, the first repeated
        // last.
        for (int t = 0; t + 2 < 16 && row[t] != -1; t += 3)
          triangles.push_back(
              gen_from_vecteur(vecteur{M[row[t]], M[row[t + 1]], M[row[t + 2]], M[row[t]]}, VECT_GROUP));
      }
    }
  }
  // Describes the surface by its variables, the low and high corners of the box and the triangles
  // as faces. If no cell is crossed the face list is empty, but a surface object is still
  // returned.
  const gen V = gen_from_vecteur(vecteur{x, y, z});
  const gen D = gen_from_vecteur(vecteur{symbol_undef, V, gen_from_vecteur(vecteur{gen(xmin), gen(ymin), gen(zmin)}),
                                         gen_from_vecteur(vecteur{gen(xmax), gen(ymax), gen(zmax)}),
                                         gen_from_vecteur(std::move(triangles), VECT_POLYEDRE)},
                                 VECT_PNT);
  // The equation kept with the surface comes from f and not from h, so it is written in the
  // caller's variables and not in the sampling identifiers.
  return pnt_make(hypersurface_make(D, gen_evalf(f, 1, ctx), V), word, ctx);
}

}  // namespace

// Returns the surfaces of f = 0 as a list or a single object, and an empty list when f offers
// nothing to draw. It expects f already factored, because products and powers are recognised only
// at the top of the expression; a sum that could be factored would be treated as one function.
gen implicit_surface_trace(const gen& f, const gen& x, const gen& y, const gen& z, double xmin, double xmax,
                           double ymin, double ymax, double zmin, double zmax, int nx, int ny, int nz,
                           const vecteur& attributes, const eval_context* ctx) {
  // The function calls itself for factors and for the bases of powers, so the depth is tested on
  // every entry.
  check_stack_depth();
  // A reciprocal is never zero, and an expression whose three derivatives vanish is constant, such
  // as the factor 3 in 3 * x * y. Neither gives a surface. The zero expression is caught here too
  // and yields the empty list.
  if (gen_is_symbolic_of(f, fn_inv) ||
      (gen_is_zero(derive_wrt(f, x, ctx)) && gen_is_zero(derive_wrt(f, y, ctx)) &&
       gen_is_zero(derive_wrt(f, z, ctx))))
    return gen_from_vecteur(vecteur{});
  // A product vanishes where one of its factors does, so the factors are traced separately and
  // their surfaces joined in order. For x * (x^2 + y^2 + z^2 - 1) this lets the plane and the
  // sphere be tried as exact geometry, which the whole product would not allow.
  if (gen_is_symbolic_of(f, fn_times) && f.symb().argument.type == _VECT) {
    vecteur all;
    for (const gen& factor : f.symb().argument.vect())
      all = vecteur_concat(all, gen_to_vecteur(implicit_surface_trace(factor, x, y, z, xmin, xmax, ymin, ymax, zmin,
                                                                      zmax, nx, ny, nz, attributes, ctx)));
    return gen_from_vecteur(std::move(all));
  }
  // For a positive exponent, the zeros of the power are those of its base. The reduction matters
  // for even exponents: (x - y)^2 has no negative value, so a search for sign changes would not
  // see its surface, whereas x - y does change sign.
  if (gen_is_symbolic_of(f, fn_pow) && f.symb().argument.type == _VECT && f.symb().argument.vect().size() == 2) {
    const vecteur& be = f.symb().argument.vect();
    // With an exponent not found positive, the base's zeros are not taken as zeros of the power,
    // and nothing is drawn.
    if (!gen_is_positive_checked(be[1], ctx)) return gen_from_vecteur(vecteur{});
    return implicit_surface_trace(be[0], x, y, z, xmin, xmax, ymin, ymax, zmin, zmax, nx, ny, nz, attributes, ctx);
  }
  // Marching cubes takes a single attribute value, the first of the list, while an exact quadric
  // below receives the whole list. The test for an empty list is needed because front() on an
  // empty vector is undefined.
  const gen word = attributes.empty() ? gen(eval_context_default_graphic_attributes(ctx)) : attributes.front();
  gen exact;
  // The exact form is tried first, and the grid serves only when it is declined. exact is read
  // only after a true result.
  if (quadric_geometry(f, x, y, z, exact, true, ctx)) return pnt_with_attributes_deep(exact, attributes, ctx);
  return marching_cubes_surface(f, x, y, z, xmin, xmax, ymin, ymax, zmin, zmax, nx, ny, nz, word, ctx);
}

// Entry point for a plot. The unnamed double is accepted but has no effect on the result.
gen implicit_surface_plot(const gen& f, const gen& x, const gen& y, const gen& z, double xmin, double xmax,
                          double ymin, double ymax, double zmin, double zmax, int nx, int ny, int nz, double,
                          const vecteur& attrs, bool factored, const eval_context* ctx) {
  // The variables must arrive as bare identifiers, since f is differentiated with respect to them
  // and they are replaced by name before sampling.
  if (x.type != _IDNT || y.type != _IDNT || z.type != _IDNT) raise_bad_argument_value_msg("Variables must be free");
  // When ny or nz is missing, nx is read as a total and its truncated root serves all three axes:
  // 900 gives 30 cells each way, and 10 gives 3. An nx of 0 stays 0 and is refused by the grid
  // check that follows.
  if (ny == 0 || nz == 0) nx = ny = nz = static_cast<int>(std::sqrt(std::fabs(static_cast<double>(nx))));
  check_isosurface_grid(nx, ny, nz);
  // Factoring exposes the products and powers that the trace step splits. A caller that has
  // already factored f sets the flag to avoid doing it twice.
  const gen g = factored ? f : factor_expression(f, false, ctx);
  return implicit_surface_trace(g, x, y, z, xmin, xmax, ymin, ymax, zmin, zmax, nx, ny, nz, attrs, ctx);
}

}  // namespace zarn
