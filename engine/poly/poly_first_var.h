// Degrees of sparse polynomials and the operations that see a polynome as a
// polynomial in its first variable x1 with coefficients in the others:
// coefficients of powers of x1, removing, adding and embedding variables,
// deflation and inflation of x1, derivative, antiderivative and Horner
// evaluation in x1. Exponent positions count from 0.
#pragma once

#include <vector>

#include "poly/polynome.h"

namespace zarn {

int polynome_first_degree(const polynome& p);
int polynome_degree_in_var(const polynome& p, int k);
int polynome_valuation_in_var(const polynome& p, int k);
index_t polynome_degree_vector(const polynome& p);
int polynome_total_degree(const polynome& p);
// gcd of the exponents of variable k (k < dim), 0 without terms.
int polynome_exponent_gcd(const polynome& p, int k);
// Entrywise minimum of the exponent vectors (at least one term).
index_t polynome_min_exponents(const polynome& p);

// The coefficient of the highest power of x1, same dim, first exponents 0.
polynome polynome_first_coeff(const polynome& p);
// The run of terms from it with the first exponent of *it, without that
// exponent (dim - 1); advances it past the run. Requires it != end.
polynome polynome_next_coeff(std::vector<monomial>::const_iterator& it, std::vector<monomial>::const_iterator end);

polynome polynome_drop_first_var(const polynome& p);
polynome polynome_prepend_var(const polynome& p, int e);
polynome polynome_embed(const polynome& p, int e, int n);
polynome polynome_deflate_first_var(const polynome& p, int k);
polynome polynome_inflate_first_var(const polynome& p, int k);

polynome polynome_derivative_first_var(const polynome& p);
polynome polynome_integrate_first_var(const polynome& p);
// p with x1 replaced by x: a polynome of dim - 1.
polynome polynome_horner_first_var(const polynome& p, const gen& x);

}  // namespace zarn
