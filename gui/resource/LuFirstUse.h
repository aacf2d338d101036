#pragma once

#include <atomic>

// The process-wide object held in slot, made on first use. When two threads race, the one
// that loses the exchange discards its copy and both get the winner's.
template <class T>
T* luFirstUse(std::atomic<T*>& slot)
{
    T* current = slot.load(std::memory_order_acquire);
    if (current)
        return current;
    T* fresh = new T;
    if (slot.compare_exchange_strong(current, fresh, std::memory_order_acq_rel))
        return fresh;
    delete fresh;
    return current;
}
