#pragma once

#include <memory>
#include <vector>

#include <wx/datetime.h>
#include <wx/thread.h>

#include "library/client/PXCTypes.h"
#include "library/state/StateManagerJob.h"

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
    // The same when a host has connected: its due kinds are queued at once, not on the next pass, so that a
    // new page fills without waiting up to a pass.
    void RequestFirstSync(PXCHOST host);
    // Passes run so far.
    unsigned GetPassCount() const;

protected:
    ExitCode Entry() override;

private:
    void PostRequestedJobs();
    // Waits up to `ms` of real time for a connect request.
    void WaitForRequest(long ms);
    void RunOnePass();
    // Adds the host's due kinds to m_jobs; every kind not queued yet when the host has just `connected`.
    void ScheduleSynchronizations(CHost* host, const wxDateTime& now, bool connected);

    CStateManager& m_manager;
    wxDateTime m_now;                                      // taken at the start of the current pass
    std::vector<std::unique_ptr<CStateManagerJob>> m_jobs; // gathered by the scheduler, then posted at once
    mutable wxMutex m_connectLock;                         // guards m_connectHosts, m_connectedHosts and m_passes
    wxCondition m_connectRequested;                        // a host was added to m_connectHosts or m_connectedHosts
    std::vector<PXCHOST> m_connectHosts;
    std::vector<PXCHOST> m_connectedHosts;
    unsigned m_passes = 0;
};
