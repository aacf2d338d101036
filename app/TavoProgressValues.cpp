/*
 * Hands doubles from a posting thread to a window through message parameters, keeping a locked set
 * of the heap addresses still in flight. post() registers an address and sends it, take() claims
 * it, and clear() frees what nobody claimed.
 */
#include "app/TavoProgressValues.h"

TavoProgressValues& TavoProgressValues::instance()
{
    static TavoProgressValues values;
    return values;
}

bool TavoProgressValues::post(HWND window, UINT message, double value)
{
    // A null handle would post to the calling thread's queue instead.
    if (!window)
        return false;
    double* heapValue = new double(value);
    {
        // Registered before posting, since the receiver may call take() before PostMessageW even
        // returns.
        std::lock_guard<std::mutex> guard(m_lock);
        m_values.insert(heapValue);
    }
    if (PostMessageW(window, message, 0, reinterpret_cast<LPARAM>(heapValue)))
        return true;
    std::lock_guard<std::mutex> guard(m_lock);
    m_values.erase(heapValue);
    delete heapValue;
    return false;
}

bool TavoProgressValues::take(LPARAM handle, double* value)
{
    double* heapValue = reinterpret_cast<double*>(handle);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Erasing is the ownership test: a second take() of the same address finds nothing and
        // returns false.
        if (!heapValue || !m_values.erase(heapValue))
            return false;
    }
    if (value)
        *value = *heapValue;
    delete heapValue;
    return true;
}

void TavoProgressValues::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (double* heapValue : m_values)
        delete heapValue;
    m_values.clear();
}

size_t TavoProgressValues::pendingCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_values.size();
}
