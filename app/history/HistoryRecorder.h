#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include <wx/event.h>

#include "app/history/HistoryRecords.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CHistoryWriter;
class CPXCApp;
class CPXCProject;
class CPXCTaskInstance;

// Turns the library's records into history rows: every finished task instance of every host, and each
// project's credit totals at most once an hour per host. Created on the GUI thread, after the library;
// it only copies records out and queues rows, the writer's thread does the rest.
class CHistoryRecorder : public wxEvtHandler
{
public:
    static constexpr int64_t kCreditSampleSeconds = 3600;

    // Registers for the task instance and project events of every host.
    explicit CHistoryRecorder(CHistoryWriter& writer);
    ~CHistoryRecorder() override;
    CHistoryRecorder(const CHistoryRecorder&) = delete;
    CHistoryRecorder& operator=(const CHistoryRecorder&) = delete;

    // Nothing while the task instance is still to run, compute or upload.
    static std::optional<EHistoryOutcome> OutcomeOf(const CPXCTaskInstance& instance);
    // `app` may be null when the library no longer knows the application.
    static std::optional<CHistoryTaskRow> MakeTaskRow(const CHistoryHost& host, const CPXCProject& project,
                                                      const CPXCApp* app, const CPXCTaskInstance& instance);
    // A sample when the last one of this host and project is an hour old or more, or there is none.
    std::optional<CHistoryCreditSample> SampleCredit(const CHistoryHost& host, const CPXCProject& project, int64_t now);

private:
    static bool HostOf(PXCHOST handle, CHistoryHost& host);
    void OnTaskInstance(CPXCTaskInstanceEvent& event);
    void OnProject(CPXCProjectEvent& event);

    CHistoryWriter& m_writer;
    std::map<std::tuple<std::string, int32_t, std::string>, int64_t> m_lastSample; // host, port, project URL
    wxDECLARE_EVENT_TABLE();
};
