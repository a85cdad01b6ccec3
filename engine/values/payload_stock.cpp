#include "values/payload_stock.h"

#include "session/sanitizer.h"
#include "values/bigint.h"
#include "values/vecteur.h"

namespace zarn {

__thread payload_stocks thread_payload_stocks = {{}, {}, {}, 0, 0, 0, !address_sanitizer_build, false, false};

namespace {

// Destroyed when its thread ends (its first use registers that): shuts and
// empties the thread's stocks.
struct payload_stock_closer {
  bool registered = false;
  ~payload_stock_closer() {
    payload_stocks& s = thread_payload_stocks;
    s.closed = true;
    s.open = false;
    payload_stocks_drain();
  }
};
thread_local payload_stock_closer stock_closer;

}  // namespace

void payload_stocks_arm() noexcept {
  stock_closer.registered = true;
  thread_payload_stocks.armed = true;
}

void payload_stocks_drain() noexcept {
  payload_stocks& s = thread_payload_stocks;
  // Stocked payloads hold nothing: deleting one releases no other value.
  while (s.list_count > 0) delete s.lists[--s.list_count];
  while (s.node_count > 0) delete s.nodes[--s.node_count];
  while (s.integer_count > 0) delete s.integers[--s.integer_count];
}

bool payload_stocks_enabled() { return thread_payload_stocks.open; }

void payload_stocks_set_enabled(bool on) {
  payload_stocks& s = thread_payload_stocks;
  if (on && s.closed) return;
  s.open = on;
  if (!on) payload_stocks_drain();
}

payload_stock_counts payload_stocks_counts() {
  const payload_stocks& s = thread_payload_stocks;
  return {s.list_count, s.node_count, s.integer_count};
}

}  // namespace zarn
