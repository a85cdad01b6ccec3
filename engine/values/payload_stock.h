// Per-thread stocks of released payloads.
//
// Short lists (argument lists, call records, pairs), symbolic nodes and big
// integers of a few limbs are built and released on every step of a loop or
// a call. Released ones are kept with their storage in stocks of the
// releasing thread and handed out again, so that building them allocates
// nothing once the stocks are warm (values/vecteur.cpp, values/bigint.cpp).
//
// - Every payload comes from the global allocator and is made ready for
//   reuse when it is stocked (count 1 on the way out, elements, argument,
//   operation and integer value released or reset), so a payload made on
//   one thread and released on another simply joins the other's stock.
// - Each stock holds at most payload_stock_size_max payloads, and only
//   small ones (a few element slots, a few limbs): what a thread keeps is a
//   few tens of kilobytes whatever it computed.
// - When the thread ends, its closer frees what the stocks hold; payloads
//   released after that (by static destructors at exit) are freed at once.
// - Under AddressSanitizer the stocks are off, so that every release is a
//   real free and a use after release is reported. Tests may turn them on
//   for their own thread to run the stocks themselves under the sanitizer.
#pragma once

#include <cstddef>

namespace zarn {

struct ref_vecteur;
struct ref_symbolic;
struct ref_mpz;

constexpr std::size_t payload_stock_size_max = 256;

// The stocks of one thread. Plain memory with a constant initialiser and no
// destructor, so that it is usable at any time of the thread's life,
// during its end included.
struct payload_stocks {
  ref_vecteur* lists[payload_stock_size_max];
  ref_symbolic* nodes[payload_stock_size_max];
  ref_mpz* integers[payload_stock_size_max];
  std::size_t list_count;
  std::size_t node_count;
  std::size_t integer_count;
  bool open;    // released payloads may be kept
  bool armed;   // the thread's closer is registered
  bool closed;  // the closer ran: the stocks stay shut
};

extern __thread payload_stocks thread_payload_stocks;

// Registers the calling thread's closer; done before a first payload is
// stocked.
void payload_stocks_arm() noexcept;
inline void payload_stocks_ensure_armed(payload_stocks& s) noexcept {
  if (!s.armed) payload_stocks_arm();
}

// Frees what the calling thread's stocks hold; they stay open or shut as
// they were.
void payload_stocks_drain() noexcept;

// Whether the calling thread keeps released payloads (on by default, off
// under AddressSanitizer).
bool payload_stocks_enabled();
// Turns the calling thread's stocks on or off; off frees what they hold.
// A thread whose closer already ran stays off.
void payload_stocks_set_enabled(bool on);

// How many payloads each stock of the calling thread holds.
struct payload_stock_counts {
  std::size_t lists, nodes, integers;
};
payload_stock_counts payload_stocks_counts();

}  // namespace zarn
