/*
 * Keeps a process-wide set of live object addresses under one shared mutex. Add and Remove lock it
 * exclusively, while each CPin holds it shared for its whole lifetime, so a removal waits until
 * every pin is gone.
 */
#include "library/client/LiveObjects.h"

#include <mutex>
#include <unordered_set>

namespace
{
std::shared_mutex g_lock; // guards g_objects
std::unordered_set<const void*> g_objects;
} // namespace

void CLiveObjects::Add(CObject* object)
{
    std::unique_lock<std::shared_mutex> lock(g_lock);
    g_objects.insert(object);
}

void CLiveObjects::Remove(CObject* object)
{
    std::unique_lock<std::shared_mutex> lock(g_lock);
    g_objects.erase(object);
}

CLiveObjects::CPin::CPin(const void* handle) : m_lock(g_lock)
{
    if (handle && g_objects.count(handle))
        m_object = static_cast<CObject*>(const_cast<void*>(handle));
}
