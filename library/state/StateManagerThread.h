#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/thread.h>

#include "library/client/PXCTypes.h"

class CHost;
class CStateManager;

// The scheduler: it turns connect requests into jobs as they come, ten times a pass replaces workers stuck on
// silent peers, and once a pass (a second) queues the due synchronizations, the due connect retries and a
// garbage collection per host, and frees retired objects. Passes follow the library clock.
class CStateManagerThread : public wxThread
{
public:
    explicit CStateManagerThread(CStateManager& manager)
        : wxThread(wxTHREAD_JOINABLE), m_manager(manager), m_connectRequested(m_connectLock)
    {
    }

    // Called by the event manager, on the thread that fires the request; wakes the scheduler.
    void RequestConnect(PXCHOST host);
    // Passes run so far.
    unsigned GetPassCount() const;

protected:
    ExitCode Entry() override;

private:
    void PostConnectJobs();
    // Waits up to `ms` of real time for a connect request.
    void WaitForRequest(long ms);
    void RunOnePass();
    void ScheduleSynchronizations(CHost* host);

    CStateManager& m_manager;
    wxDateTime m_now;               // taken at the start of the current pass
    mutable wxMutex m_connectLock;  // guards m_connectHosts and m_passes
    wxCondition m_connectRequested; // a host was added to m_connectHosts
    std::vector<PXCHOST> m_connectHosts;
    unsigned m_passes = 0;
};
