// All entry points of the value arithmetic, comparison and evaluation.
#pragma once

#include "arith/add.h"
#include "arith/mul.h"
#include "arith/divide.h"
#include "arith/neg.h"
#include "arith/equal.h"
#include "arith/compare.h"
#include "arith/order.h"
#include "arith/parts.h"
#include "arith/eval.h"
#include "arith/assume.h"
