/*
 * Builds lists and symbolic nodes and recycles their reference-counted payloads through the stocks
 * in thread_payload_stocks. The two allocation functions pop a stocked payload when they can and
 * otherwise use new; the two free functions empty a payload, then push it back or delete it.
 * Emptying can free nested payloads into the same stock, which is why the free functions check for
 * room twice. The gen builders take their payloads from this cycle, and the size checks at the end
 * let a caller refuse a huge list before building it.
 */
#include "values/vecteur.h"

#include <new>

#include "values/memory_bound.h"

#include "values/errors.h"
#include "values/memory_bound.h"
#include "values/payload_stock.h"

namespace zarn {

// Takes the half-open range [first, last) without checking it: first <= last <= v.size() must
// hold.
vecteur vecteur_from_range(const vecteur& v, std::size_t first, std::size_t last) {
  return vecteur(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last));
}

vecteur vecteur_zeros(std::size_t n) { return vecteur(n, gen_zero); }

vecteur vecteur_filled(std::size_t n, const gen& value) { return vecteur(n, value); }

vecteur vecteur_of1(const gen& a) { return vecteur{a}; }

vecteur vecteur_of2(const gen& a, const gen& b) { return vecteur{a, b}; }

vecteur* vecteur_new_of1(const gen& a) { return new vecteur{a}; }

vecteur* vecteur_new_of2(const gen& a, const gen& b) { return new vecteur{a, b}; }

vecteur vecteur_concat(const vecteur& a, const vecteur& b) {
  vecteur out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

vecteur gen_to_vecteur(const gen& g) {
  if (g.type == _VECT) return g.vect();
  return vecteur{g};
}

vecteur gen_seq_to_vecteur(const gen& g) {
  if (g.type == _VECT && g.subtype == VECT_SEQUENCE) return g.vect();
  return vecteur{g};
}

// An empty list is wrapped like a scalar, so [] becomes [[]] and the result has at least one
// element.
vecteur gen_to_vecteur_nonempty(const gen& g) {
  if (g.type == _VECT && !g.vect().empty()) return g.vect();
  return vecteur{g};
}

namespace {

// A stocked list payload keeps at most this many element slots.
constexpr std::size_t stocked_capacity_max = 8;
// Room given to a short list made anew: most argument lists fit.
constexpr std::size_t short_list_room = 4;

}  // namespace

// The returned list is empty: n only reserves room, and the caller still has to append the
// elements.
ref_vecteur* ref_vecteur_new(std::size_t n) {
  payload_stocks& s = thread_payload_stocks;
  if (n <= stocked_capacity_max && s.list_count > 0) {
    ref_vecteur* r = s.lists[--s.list_count];
    r->ref_count = 1;
    if (r->v.capacity() < n) r->v.reserve(n);
    return r;
  }
  ref_vecteur* r = new ref_vecteur();
  // A request for 3 reserves 4 slots; a request for 9 reserves at least 9, which is too many for
  // the payload to be stocked when freed.
  r->v.reserve(n <= short_list_room ? short_list_room : n);
  return r;
}

void ref_vecteur_free(ref_vecteur* r) noexcept {
  payload_stocks& s = thread_payload_stocks;
  // Capacity decides here, not size: a list that once grew to 20 slots is deleted even if it now
  // holds two elements.
  if (!s.open || r->v.capacity() > stocked_capacity_max || s.list_count == payload_stock_size_max) {
    delete r;
    return;
  }
  r->v.clear();
  // Releasing the elements may have filled the stock.
  if (s.list_count == payload_stock_size_max) {
    delete r;
    return;
  }
  payload_stocks_ensure_armed(s);
  s.lists[s.list_count++] = r;
}

ref_symbolic* ref_symbolic_new(const function_ref& op, const gen& arg) {
  payload_stocks& s = thread_payload_stocks;
  if (s.node_count == 0) return new ref_symbolic(op, arg);
  ref_symbolic* r = s.nodes[--s.node_count];
  r->ref_count = 1;
  r->s.operation = op;
  r->s.argument = arg;  // over the integer 0: no poll
  return r;
}

void ref_symbolic_free(ref_symbolic* r) noexcept {
  payload_stocks& s = thread_payload_stocks;
  if (!s.open || s.node_count == payload_stock_size_max) {
    delete r;
    return;
  }
  {
    // The argument first, then the operation, as the destructor does.
    const gen released(std::move(r->s.argument));
  }
  // The block above has already destroyed the argument. Resetting the operation as well means a
  // stocked node holds on to neither.
  r->s.operation = function_ref();
  // An argument that held other symbolic nodes may have sent them through this function, so the
  // room seen at the top can be gone.
  if (s.node_count == payload_stock_size_max) {
    delete r;
    return;
  }
  payload_stocks_ensure_armed(s);
  s.nodes[s.node_count++] = r;
}

gen gen_from_vecteur(const vecteur& v, short subtype) {
  ref_vecteur* r = ref_vecteur_new(v.size());
  gen g(_VECT, subtype, r);  // releases r if a copy fails
  vecteur_append(r->v, v);
  return g;
}

gen gen_from_vecteur(vecteur&& v, short subtype) {
  // A short list moves its elements into a stocked payload (its own
  // storage is freed by the caller); a longer one keeps its storage.
  if (v.size() <= stocked_capacity_max && thread_payload_stocks.list_count > 0) {
    ref_vecteur* r = ref_vecteur_new(v.size());
    // g owns the payload before the elements move in, so it is released if anything throws.
    gen g(_VECT, subtype, r);
    for (gen& x : v) r->v.push_back(std::move(x));
    v.clear();
    return g;
  }
  // Reached for more than 8 elements or when no list is stocked.
  return gen(_VECT, subtype, new ref_vecteur(std::move(v)));
}

symbolic_node symbolic_node_make(const function_ref& op, const gen& arg) { return symbolic_node(op, arg); }

symbolic_node symbolic_node_make2(const function_ref& op, const gen& a, const gen& b) {
  return symbolic_node(op, gen_from_vecteur(vecteur_of2(a, b), VECT_LIST));
}

gen gen_from_symbolic_node(const symbolic_node& s) { return gen(_SYMB, 0, ref_symbolic_new(s.operation, s.argument)); }

gen gen_symbolic(const function_ref& op, const gen& arg) { return gen(_SYMB, 0, ref_symbolic_new(op, arg)); }

gen gen_symbolic2(const function_ref& op, const gen& a, const gen& b) {
  // The arguments are appended straight into the payload, with no temporary vecteur as in
  // symbolic_node_make2.
  gen args = gen_new_vecteur(2, VECT_LIST);
  args.vect().push_back(a);
  args.vect().push_back(b);
  return gen(_SYMB, 0, ref_symbolic_new(op, args));
}

void check_list_size(double count, const eval_context* ctx) {
  // The limit itself is accepted. This test comes before the cast below, so an oversized count is
  // refused while still a double.
  if (count > max_list_size) raise_invalid_dimension(ctx);
  if (count > 0) memory_bound_require(static_cast<std::size_t>(count), sizeof(gen));
}

void check_matrix_size(double rows, double columns) {
  // The product is formed as a double because an integer one could wrap: 1e10 by 1e10 gives 1e20,
  // which the bound below rejects.
  const double count = rows * columns;
  if (!(count > 0)) return;
  // Past what a size can count, no memory holds it either.
  if (count >= 1.8e19) throw std::bad_alloc();
  memory_bound_require(static_cast<std::size_t>(count), sizeof(gen));
}

}  // namespace zarn
