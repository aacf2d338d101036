#pragma once

#include <atomic>

// The process-wide instance held in slot, made by create() on first use. Two threads racing
// here each make one; the loser deletes its own and both use the winner's.
template<class T, class Create>
T& luSharedInstance(std::atomic<T*>& slot, Create create)
{
    T* existing = slot.load(std::memory_order_acquire);
    if (existing)
        return *existing;
    T* created = create();
    if (slot.compare_exchange_strong(existing, created, std::memory_order_acq_rel))
        return *created;
    delete created;
    return *existing;
}
