/*
 * Listens for the library's task instance and project events, copies the client state's records
 * into history rows and hands them to the writer. A task event yields a row only once OutcomeOf
 * finds the instance finished; the same task sent again later yields another row with the same
 * host, project and name. A project event yields a credit sample only when SampleCredit's clock
 * for that host and project allows it. HostOf turns a host handle into the name and port that both
 * kinds of row carry.
 */
#include "app/history/HistoryRecorder.h"

#include <array>

#include "app/base/LibraryEventTable.h"
#include "app/history/HistoryWriter.h"
#include "library/client/ClientState.h"
#include "library/client/Host.h"
#include "library/client/PXCApp.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/WipeString.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"

namespace
{
// Result states of the core client.
constexpr int32_t kStateComputeError = 3;
constexpr int32_t kStateUploaded = 5;
constexpr int32_t kStateAborted = 6;

// A function, not a table at namespace scope: the event types get their numbers during static initialisation.
std::array<wxEventType, 4> Events()
{
    // The four event types handled by the event table below; the constructor registers and the
    // destructor unregisters exactly these.
    return {wxEVT_PXC_TASKINSTANCE_ADD, wxEVT_PXC_TASKINSTANCE_UPDATE, wxEVT_PXC_PROJECT_ADD, wxEVT_PXC_PROJECT_UPDATE};
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

int64_t Seconds(const wxTimeSpan& span)
{
    // Whole seconds of the span as a 64-bit count.
    return span.GetSeconds().GetValue();
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CHistoryRecorder, wxEvtHandler)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_ADD, CHistoryRecorder::OnTaskInstance)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CHistoryRecorder::OnTaskInstance)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_ADD, CHistoryRecorder::OnProject)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_UPDATE, CHistoryRecorder::OnProject)
wxEND_EVENT_TABLE()
// clang-format on

CHistoryRecorder::CHistoryRecorder(CHistoryWriter& writer) : m_writer(writer)
{
    for (wxEventType type : Events())
        CPXCClient::GetEventManager()->Register(this, type);
}

CHistoryRecorder::~CHistoryRecorder()
{
    for (wxEventType type : Events())
        CPXCClient::GetEventManager()->Unregister(this, type);
}

std::optional<EHistoryOutcome> CHistoryRecorder::OutcomeOf(const CPXCTaskInstance& instance)
{
    // Aborted and compute-error states are checked first, so they win whatever the report flags
    // say.
    if (instance.GetState() == kStateAborted)
        return EHistoryOutcome::Aborted;
    if (instance.GetState() == kStateComputeError)
        return EHistoryOutcome::Failed;
    if (!instance.IsReadyToReport() && !instance.IsServerAcknowledged())
        return std::nullopt;
    // Ready to report without its output uploaded: the upload failed (a state the library keeps as 0).
    if (instance.GetState() != kStateUploaded || instance.GetExitStatus() != 0)
        return EHistoryOutcome::Failed;
    // Only an uploaded instance with exit status 0 gets here: state 5, exit 0 and acknowledged by
    // the server gives Reported; the same not yet acknowledged gives ReadyToReport.
    return instance.IsServerAcknowledged() ? EHistoryOutcome::Reported : EHistoryOutcome::ReadyToReport;
}

std::optional<CHistoryTaskRow> CHistoryRecorder::MakeTaskRow(const CHistoryHost& host, const CPXCProject& project,
                                                             const CPXCApp* app, const CPXCTaskInstance& instance)
{
    const std::optional<EHistoryOutcome> outcome = OutcomeOf(instance);
    if (!outcome)
        return std::nullopt;
    CHistoryTaskRow row;
    row.host = host;
    row.projectURL = Utf8(instance.GetProjectURL());
    row.projectName = Utf8(project.GetProjectName());
    if (app)
        row.application = Utf8(app->GetUserFriendlyName().empty() ? app->GetName() : app->GetUserFriendlyName());
    row.versionNumber = instance.GetVersionNumber();
    row.planClass = Utf8(instance.GetPlanClass());
    row.name = Utf8(instance.GetName());
    row.workunit = Utf8(instance.GetTaskName());
    row.outcome = *outcome;
    row.exitStatus = instance.GetExitStatus();
    // A task stopped while it ran has no final times yet, only its active task's.
    row.elapsedSeconds = Seconds(instance.GetFinalElapsedTime());
    if (row.elapsedSeconds == 0)
        row.elapsedSeconds = Seconds(instance.GetElapsedTime());
    row.cpuSeconds = Seconds(instance.GetFinalCPUTime());
    if (row.cpuSeconds == 0)
        row.cpuSeconds = Seconds(instance.GetCurrentCPUTime());
    row.received = instance.GetReceivedTime().GetTicks();
    row.finished = instance.GetCompletedTime().GetTicks(); // 0: the store takes the time it first sees it
    row.deadline = instance.GetReportDeadline().GetTicks();
    return row;
}

std::optional<CHistoryCreditSample> CHistoryRecorder::SampleCredit(const CHistoryHost& host, const CPXCProject& project,
                                                                   int64_t now)
{
    const std::string url = Utf8(project.GetMasterURL());
    // try_emplace stores now as the last time for a key seen for the first time, so the first
    // event for a host and project always gives a sample. The clock moves only when a sample is
    // made: after a sample at 1000, an event at 4000 gives none (3000 < 3600) and one at 4600
    // gives a sample and sets the time to 4600.
    auto [last, first] = m_lastSample.try_emplace({host.name, host.port, url}, now);
    if (!first)
    {
        if (now - last->second < kCreditSampleSeconds)
            return std::nullopt;
        last->second = now;
    }
    CHistoryCreditSample sample;
    sample.host = host;
    sample.projectURL = url;
    sample.projectName = Utf8(project.GetProjectName());
    sample.time = now;
    sample.userTotal = project.GetUserTotalCredit();
    sample.userAverage = project.GetUserAverageCredit();
    sample.hostTotal = project.GetHostTotalCredit();
    sample.hostAverage = project.GetHostAverageCredit();
    return sample;
}

bool CHistoryRecorder::HostOf(PXCHOST handle, CHistoryHost& host)
{
    const CHost* object = CClientState::FindHost(handle);
    if (!object)
        return false;
    wxString name, password;
    object->GetConnectionParameters(name, password, host.port);
    // Only the name and port are kept; the password is wiped as soon as it has been read.
    WipeString(password);
    host.name = Utf8(name);
    return true;
}

void CHistoryRecorder::OnTaskInstance(CPXCTaskInstanceEvent& event)
{
    CClientState& state = *CPXCClient::GetClientState();
    CPXCTaskInstance instance;
    CHistoryHost host;
    // OutcomeOf is checked before HostOf, so events of unfinished tasks stop before the host
    // lookup.
    if (state.GetTaskInstance(event.GetTaskInstanceHandle(), &instance) != PXCERR_SUCCESS || !OutcomeOf(instance) ||
        !HostOf(event.GetHostHandle(), host))
        return;
    CPXCProject project;
    state.GetProject(instance.GetProjectHandle(), &project);
    CPXCApp app;
    // An application the state no longer has is passed as null, which MakeTaskRow takes for an
    // empty application name.
    const bool knownApp = state.GetApp(instance.GetAppHandle(), &app) == PXCERR_SUCCESS;
    if (auto row = MakeTaskRow(host, project, knownApp ? &app : nullptr, instance))
        m_writer.Add(std::move(*row));
}

void CHistoryRecorder::OnProject(CPXCProjectEvent& event)
{
    CPXCProject project;
    CHistoryHost host;
    if (CPXCClient::GetClientState()->GetProject(event.GetProjectHandle(), &project) != PXCERR_SUCCESS ||
        !HostOf(event.GetHostHandle(), host))
        return;
    // The current wall-clock time in seconds is both the sample's time and what SampleCredit
    // compares against.
    if (auto sample = SampleCredit(host, project, wxDateTime::Now().GetTicks()))
        m_writer.Add(std::move(*sample));
}
