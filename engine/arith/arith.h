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
#include "arith/fraction.h"
#include "arith/modular.h"
#include "arith/gcd.h"
#include "arith/iquo.h"
#include "arith/index.h"
#include "arith/eval.h"
#include "arith/evalf.h"
#include "arith/assume.h"
