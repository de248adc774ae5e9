#include "platform/core/Event.h"

#include <thread>

namespace engine::detail {
namespace {

struct Retired {
  void* p;
  void (*dispose)(void*);
  Retired* next;
};

std::atomic<Retired*> g_retired{nullptr};
// The thread that runs the raises: the one that started the program, until an engine starts on another.
std::atomic<std::thread::id> g_eventThread{std::this_thread::get_id()};

void Push(Retired* first, Retired* last) {
  Retired* head = g_retired.load(std::memory_order_relaxed);
  do last->next = head;
  while (!g_retired.compare_exchange_weak(head, first, std::memory_order_seq_cst, std::memory_order_relaxed));
}

}  // namespace

std::atomic<int> g_eventWriters{0};

void SetEventThread() { g_eventThread.store(std::this_thread::get_id()); }

bool OnEventThread() { return std::this_thread::get_id() == g_eventThread.load(std::memory_order_relaxed); }

void RetireEventMemory(void* p, void (*dispose)(void*)) {
  auto* r = new Retired{p, dispose, nullptr};
  Push(r, r);
}

void FreeRetiredEventMemory() {
  Retired* batch = g_retired.exchange(nullptr, std::memory_order_seq_cst);
  if (!batch) return;
  if (g_eventWriters.load(std::memory_order_seq_cst) != 0) {
    // A subscription on another thread may still be copying one of these lists: next time.
    Retired* last = batch;
    while (last->next) last = last->next;
    Push(batch, last);
    return;
  }
  while (batch) {
    Retired* next = batch->next;
    batch->dispose(batch->p);
    delete batch;
    batch = next;
  }
}

}  // namespace engine::detail
