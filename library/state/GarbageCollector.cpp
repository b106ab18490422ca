#include "library/state/GarbageCollector.h"

#include <vector>

#include <wx/log.h>

#include "library/client/App.h"
#include "library/client/AppVersion.h"
#include "library/client/Host.h"
#include "library/client/LibraryClock.h"
#include "library/client/Task.h"
#include "library/client/TaskInstance.h"
#include "library/rpc/RPCProfile.h"
#include "library/state/SyncKinds.h"
#include "library/state/SyncProfile.h"

namespace
{
constexpr long LIST_ITEM_GRACE_MS = 1250;
constexpr long GRACE_MS = 250;

std::vector<CObject*> Snapshot(const CObjectList& list)
{
    std::vector<CObject*> objects;
    list.Snapshot(objects);
    return objects;
}

// Collects into `references` the handles that read(record) returns for every object of `list`.
template <class Internal, class Read>
void AddReferences(const CObjectList& list, Read read, std::unordered_set<const void*>& references)
{
    for (CObject* object : Snapshot(list))
        static_cast<Internal*>(object)->Read([&](const auto& record) { read(record, references); });
}

wxString TimeText(const wxDateTime& when)
{
    return when.Format(wxS("%H:%M:%S.%l"));
}
} // namespace

void CGarbageCollector::Collect(CHost* host)
{
    m_host = host;
    // Whole seconds, cut from the UTC clock: the local-time one takes a lock inside the toolkit.
    m_now = wxDateTime(wxLongLong(CLibraryClock::NowMs() / 1000 * 1000));
    const wxDateTime sweep = host->GetStateSweepRequest();
    const CRPCProfile* state = host->FindRPCProfile(SyncRPCName(PXCSYNC_STATE));
    m_sweepStart = wxDateTime();
    if (sweep.IsValid() && state)
    {
        // Only a get_state that started after the request can tell what the client dropped: one that started in
        // the same instant may have been answered before. Until one has, another is asked for.
        if (state->GetLastStart().IsValid() && state->GetLastStart().IsLaterThan(sweep))
            m_sweepStart = state->GetLastStart();
        else
            host->RequestStateSync();
    }
    Trim(host->GetMessages(), PXCSYNC_MESSAGES_LIMIT);
    Trim(host->GetNotifications(), PXCSYNC_NOTIFICATIONS_LIMIT);
    RecycleProjectListItems();
    RecycleTransfers();
    RecycleTaskInstances();
    RecycleTasks();
    RecycleAppVersions();
    RecycleApps();
    RecycleProjects();
    if (m_sweepStart.IsValid())
        host->EndStateSweep(sweep);
}

void CGarbageCollector::Trim(CObjectList& list, int32_t limitKind)
{
    const CSyncProfile* limit = m_host->FindSyncProfile(limitKind);
    const uint32_t keep = limit ? limit->GetInterval() : 0;
    if (keep != 0)
        list.RemoveOldest(keep);
}

void CGarbageCollector::RecycleProjectListItems()
{
    Expire(m_host->GetProjectListItems(), PXCSYNC_PROJECTLIST, LIST_ITEM_GRACE_MS,
           "CGarbageCollector::RecycleProjectListItems", nullptr);
}

void CGarbageCollector::RecycleTransfers()
{
    Expire(m_host->GetTransfers(), PXCSYNC_TRANSFERS, GRACE_MS, "CGarbageCollector::RecycleTransfers", nullptr);
}

void CGarbageCollector::RecycleTaskInstances()
{
    Expire(m_host->GetTaskInstances(), PXCSYNC_TASKINSTANCES, GRACE_MS, "CGarbageCollector::RecycleTaskInstances",
           nullptr);
    Sweep(m_host->GetTaskInstances(), "CGarbageCollector::RecycleTaskInstances", nullptr);
}

void CGarbageCollector::RecycleTasks()
{
    const AddKept addKept = [this](References& kept)
    {
        AddReferences<CTaskInstance>(
            m_host->GetTaskInstances(),
            [](const CPXCTaskInstance& r, References& refs) { refs.insert(r.GetTaskHandle()); }, kept);
    };
    Expire(m_host->GetTasks(), PXCSYNC_STATE, GRACE_MS, "CGarbageCollector::RecycleTasks", addKept);
    Sweep(m_host->GetTasks(), "CGarbageCollector::RecycleTasks", addKept);
}

void CGarbageCollector::RecycleAppVersions()
{
    const AddKept addKept = [this](References& kept)
    {
        AddReferences<CTaskInstance>(
            m_host->GetTaskInstances(),
            [](const CPXCTaskInstance& r, References& refs) { refs.insert(r.GetAppVersionHandle()); }, kept);
    };
    Expire(m_host->GetAppVersions(), PXCSYNC_STATE, GRACE_MS, "CGarbageCollector::RecycleAppVersions", addKept);
    Sweep(m_host->GetAppVersions(), "CGarbageCollector::RecycleAppVersions", addKept);
}

void CGarbageCollector::RecycleApps()
{
    const AddKept addKept = [this](References& kept)
    {
        auto app = [](const auto& r, References& refs) { refs.insert(r.GetAppHandle()); };
        AddReferences<CAppVersion>(m_host->GetAppVersions(), app, kept);
        AddReferences<CTask>(m_host->GetTasks(), app, kept);
        AddReferences<CTaskInstance>(m_host->GetTaskInstances(), app, kept);
    };
    Expire(m_host->GetApps(), PXCSYNC_STATE, GRACE_MS, "CGarbageCollector::RecycleApps", addKept);
    Sweep(m_host->GetApps(), "CGarbageCollector::RecycleApps", addKept);
}

void CGarbageCollector::RecycleProjects()
{
    const AddKept addKept = [this](References& kept)
    {
        auto project = [](const auto& r, References& refs) { refs.insert(r.GetProjectHandle()); };
        AddReferences<CApp>(m_host->GetApps(), project, kept);
        AddReferences<CAppVersion>(m_host->GetAppVersions(), project, kept);
        AddReferences<CTask>(m_host->GetTasks(), project, kept);
        AddReferences<CTaskInstance>(m_host->GetTaskInstances(), project, kept);
    };
    Expire(m_host->GetProjects(), PXCSYNC_STATE, GRACE_MS, "CGarbageCollector::RecycleProjects", addKept);
    Sweep(m_host->GetProjects(), "CGarbageCollector::RecycleProjects", addKept);
}

void CGarbageCollector::Expire(CObjectList& list, int32_t kind, long graceMs, const char* operation,
                               const AddKept& addKept)
{
    const CSyncProfile* sync = m_host->FindSyncProfile(kind);
    const uint32_t interval = sync ? sync->GetInterval() : 0;
    if (interval == 0)
        return;
    const CRPCProfile* rpc = m_host->FindRPCProfile(SyncRPCName(kind));
    if (!rpc)
        return;
    // The profile records only exchanges whose reply was merged whole: a refused or cut one confirmed nothing.
    const wxDateTime completed = rpc->GetLastStart();
    if (!completed.IsValid())
        return;

    const wxTimeSpan life = wxTimeSpan::Seconds(interval) + wxTimeSpan::Milliseconds(graceMs);
    // An object expires once both now and the confirmation are past its stamp plus its life. When a look after
    // the confirmation found nothing left to expire, nothing can until the next confirmation: stamps only move
    // on, and objects added since were stamped after it.
    const int64_t confirmedMs = completed.GetValue().GetValue();
    const int64_t lifeMs = life.GetMilliseconds().GetValue();
    if (list.IsExpiryChecked(confirmedMs, lifeMs))
        return;
    bool anyKept = false;
    // The references are gathered only when something has expired: on most passes nothing has.
    bool gathered = !addKept;
    References kept;
    for (CObject* object : Snapshot(list))
    {
        const wxDateTime lastUpdated = object->GetLastUpdated();
        if (!lastUpdated.IsValid())
            continue;
        const wxDateTime expiration = lastUpdated + life;
        if (!expiration.IsEarlierThan(m_now) || !expiration.IsEarlierThan(completed))
            continue;
        if (!gathered)
        {
            addKept(kept);
            gathered = true;
        }
        if (kept.count(object))
        {
            anyKept = true; // may expire once the references are gone
            continue;
        }
        wxLogTrace(wxS("Function Status"),
                   wxS("%s - Recycle '%p', dtNow: '%s', dtExpirationDate: '%s', dtRPCCompletedDate: '%s'"), operation,
                   static_cast<void*>(object), TimeText(m_now), TimeText(expiration), TimeText(completed));
        list.Remove(object);
    }
    if (!anyKept && !m_now.IsEarlierThan(completed))
        list.SetExpiryChecked(confirmedMs, lifeMs);
}

void CGarbageCollector::Sweep(CObjectList& list, const char* operation, const AddKept& addKept)
{
    if (!m_sweepStart.IsValid())
        return;
    References kept;
    if (addKept)
        addKept(kept);
    // What the reply reported was stamped while it was merged, after the exchange started.
    for (CObject* object : Snapshot(list))
    {
        const wxDateTime lastUpdated = object->GetLastUpdated();
        if (!lastUpdated.IsValid() || !lastUpdated.IsEarlierThan(m_sweepStart) || kept.count(object))
            continue;
        wxLogTrace(wxS("Function Status"), wxS("%s - Swept '%p', dtLastUpdated: '%s', dtRPCStartedDate: '%s'"),
                   operation, static_cast<void*>(object), TimeText(lastUpdated), TimeText(m_sweepStart));
        list.Remove(object);
    }
}
