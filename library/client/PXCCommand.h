#pragma once

#include <cstdint>

#include <wx/string.h>

#include "library/client/PXCTypes.h"

// A request that a window posts to the library (CClientState::PostCommand). It runs on a worker, never on the
// caller's thread, and answers with wxEVT_PXC_COMMAND_DONE.
class CPXCCommand
{
public:
    enum Kind : int32_t
    {
        SET_RUN_MODE = 1,
        SET_NETWORK_MODE,
        ABORT_TASKINSTANCE,
        SUSPEND_TASKINSTANCE,
        RESUME_TASKINSTANCE,
        ABORT_TRANSFER,
        RETRY_TRANSFER,
        UPDATE_PROJECT,
        SUSPEND_PROJECT,
        RESUME_PROJECT,
        ATTACH_PROJECT,
        LIST_PROJECTS,      // fetches the host's all-projects list into the model
        REFRESH_HOSTSTATUS, // fetches the host's status at once
        SET_GPU_MODE,
        RESUME_RUN_MODE, // the permanent mode from before a pause; see ResumeRunMode
        RESUME_GPU_MODE,
        RESUME_NETWORK_MODE,
        DETACH_PROJECT,
        RESET_PROJECT,
        NO_NEW_TASKS_PROJECT,
        ALLOW_NEW_TASKS_PROJECT,
    };

    CPXCCommand(const CPXCCommand& other) = default;
    CPXCCommand& operator=(const CPXCCommand& other) = default;
    ~CPXCCommand();

    // A mode for `seconds` (0: for good); then the client goes back to its permanent mode by itself. Setting
    // never for good keeps the permanent mode it replaces (as the host's status last reported it), for the resume.
    static CPXCCommand SetRunMode(PXCHOST host, int32_t mode, int32_t seconds = 0);
    static CPXCCommand SetGPUMode(PXCHOST host, int32_t mode, int32_t seconds = 0);
    static CPXCCommand SetNetworkMode(PXCHOST host, int32_t mode, int32_t seconds = 0);
    // Ends a pause: the permanent mode the host's status reports unless that is never, else the one it had
    // before the library set never, else "according to preferences". Ends a snooze too.
    static CPXCCommand ResumeRunMode(PXCHOST host);
    static CPXCCommand ResumeGPUMode(PXCHOST host);
    static CPXCCommand ResumeNetworkMode(PXCHOST host);
    static CPXCCommand AbortTaskInstance(PXCHOST host, PXCTASKINSTANCE taskInstance);
    // Suspends, or resumes when `suspend` is false.
    static CPXCCommand SuspendTaskInstance(PXCHOST host, PXCTASKINSTANCE taskInstance, bool suspend);
    static CPXCCommand AbortTransfer(PXCHOST host, PXCTRANSFER transfer);
    static CPXCCommand RetryTransfer(PXCHOST host, PXCTRANSFER transfer);
    static CPXCCommand UpdateProject(PXCHOST host, PXCPROJECT project);
    // Suspends, or resumes when `suspend` is false.
    static CPXCCommand SuspendProject(PXCHOST host, PXCPROJECT project, bool suspend);
    // The host leaves the project; its tasks and files are lost.
    static CPXCCommand DetachProject(PXCHOST host, PXCPROJECT project);
    // The project's tasks and files are lost; the host stays attached.
    static CPXCCommand ResetProject(PXCHOST host, PXCPROJECT project);
    // Stops asking the project for new tasks, or asks again when `allow` is true.
    static CPXCCommand AllowNewTasks(PXCHOST host, PXCPROJECT project, bool allow);
    // The account key is a secret: it goes into the request only, and every copy of the command wipes it.
    static CPXCCommand AttachProject(PXCHOST host, const wxString& masterURL, const wxString& accountKey,
                                     const wxString& projectName);
    static CPXCCommand ListProjects(PXCHOST host);
    static CPXCCommand RefreshHostStatus(PXCHOST host);

    // Who posted the command, so that the answer finds its way back; compared, never dereferenced.
    CPXCCommand& SetSender(const void* sender)
    {
        m_sender = sender;
        return *this;
    }
    const void* GetSender() const { return m_sender; }

    Kind GetKind() const { return m_kind; }
    PXCHOST GetHost() const { return m_host; }
    // The task instance, transfer or project the command names; null for the host's own commands.
    const void* GetSubject() const { return m_subject; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetDuration() const { return m_duration; }
    const wxString& GetMasterURL() const { return m_masterURL; }
    const wxString& GetAccountKey() const { return m_accountKey; }
    const wxString& GetProjectName() const { return m_projectName; }

private:
    CPXCCommand(Kind kind, PXCHOST host, const void* subject = nullptr, int32_t mode = 0, int32_t duration = 0)
        : m_kind(kind), m_host(host), m_subject(subject), m_mode(mode), m_duration(duration)
    {
    }

    Kind m_kind;
    PXCHOST m_host;
    const void* m_subject;
    int32_t m_mode;         // the run, GPU or network mode
    int32_t m_duration;     // of the mode in seconds, 0 for good
    wxString m_masterURL;   // of the project to attach
    wxString m_accountKey;  // likewise
    wxString m_projectName; // likewise; may be empty
    const void* m_sender = nullptr;
};
