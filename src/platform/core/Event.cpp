#include "platform/core/Event.h"

#include <mutex>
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

namespace {
// Both constant-initialised: hubs of other files link in during their static initialisation.
constinit HubBase* g_hubs = nullptr;
constinit std::mutex g_hubsMutex;
}  // namespace

HubBase::HubBase() {
  std::lock_guard lock(g_hubsMutex);
  next_ = g_hubs;
  if (g_hubs) g_hubs->prev_ = this;
  g_hubs = this;
}

HubBase::~HubBase() {
  std::lock_guard lock(g_hubsMutex);
  if (prev_)
    prev_->next_ = next_;
  else
    g_hubs = next_;
  if (next_) next_->prev_ = prev_;
}

void HubBase::ForEachHub(void (*fn)(void* context, const HubBase& hub), void* context) {
  std::lock_guard lock(g_hubsMutex);
  for (const HubBase* h = g_hubs; h; h = h->next_) fn(context, *h);
}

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
