#pragma once

#include <wx/datetime.h>
#include <wx/thread.h>

class CHost;
class CStateManager;

// The scheduler: ten times a pass it turns connect requests into jobs and replaces workers stuck on silent
// peers; once a pass (a second) it queues the due synchronizations and a garbage collection per host, and
// frees retired objects.
class CStateManagerThread : public wxThread
{
public:
    explicit CStateManagerThread(CStateManager& manager) : wxThread(wxTHREAD_JOINABLE), m_manager(manager) {}

protected:
    ExitCode Entry() override;

private:
    void ProcessFiredEvents();
    void RunOnePass();
    void ScheduleSynchronizations(CHost* host);

    CStateManager& m_manager;
    wxDateTime m_now; // taken at the start of the current pass
};
