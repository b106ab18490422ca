#pragma once

#include <shared_mutex>

class CObject;

// The set of internal objects that exist (in a list or awaiting deletion). A handle is
// looked up here before it is dereferenced, so a stale handle never reads freed memory.
class CLiveObjects
{
public:
    static void Add(CObject* object);
    static void Remove(CObject* object);

    // Keeps the designated object from being freed while the pin lives. Never create or
    // delete an internal object while holding a pin: that needs the set's exclusive lock.
    class CPin
    {
    public:
        explicit CPin(const void* handle);
        template <class T> T* As() const { return m_object ? dynamic_cast<T*>(m_object) : nullptr; }

    private:
        std::shared_lock<std::shared_mutex> m_lock;
        CObject* m_object = nullptr;
    };
};
