#pragma once

#include <cstdint>
#include <functional>
#include <unordered_set>

#include <wx/datetime.h>
#include <wx/object.h>

class CHost;
class CObjectList;

// One collection pass over one host: trims the message and notice lists to their limits and
// recycles the objects that the core client stopped reporting, children before parents. After a sweep was
// requested, the first get_state that started since then drops what it did not report at once.
class CGarbageCollector : public wxObject
{
public:
    void Collect(CHost* host);

private:
    using References = std::unordered_set<const void*>;
    // Collects the handles that the host's other objects still refer to.
    using AddKept = std::function<void(References&)>;

    void Trim(CObjectList& list, int32_t limitKind);
    void RecycleProjectListItems();
    void RecycleTransfers();
    void RecycleTaskInstances();
    void RecycleTasks();
    void RecycleAppVersions();
    void RecycleApps();
    void RecycleProjects();
    // Recycles the objects of `list` not confirmed since the last run of the kind's RPC and
    // not among those that `addKept` collects.
    void Expire(CObjectList& list, int32_t kind, long graceMs, const char* operation, const AddKept& addKept);
    // Recycles the objects of `list` that the sweeping get_state did not report, and not among those that
    // `addKept` collects.
    void Sweep(CObjectList& list, const char* operation, const AddKept& addKept);

    CHost* m_host = nullptr;
    wxDateTime m_now;
    wxDateTime m_sweepStart; // the start of the sweeping get_state; invalid when no sweep is due
};
