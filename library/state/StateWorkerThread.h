/*
 * Declares the joinable worker thread, so the manager's destructor can Wait on each worker before
 * deleting it.
 */
#pragma once

#include <wx/thread.h>

class CHost;
class CStateManager;
class CStateManagerJob;

// Runs queued jobs until it takes an end-of-worker job.
class CStateWorkerThread : public wxThread
{
public:
    explicit CStateWorkerThread(CStateManager& manager) : wxThread(wxTHREAD_JOINABLE), m_manager(manager) {}

protected:
    ExitCode Entry() override;

private:
    void RunJob(const CStateManagerJob& job);
    void Synchronize(CHost& host, const CStateManagerJob& job);

    CStateManager& m_manager;
};
