/*
 * Turns a core client's refusal of a command into a message for the user, and carries failure
 * messages to the window that shows them. DescribeCommandFailure joins two halves: WhatFailed
 * picks a sentence by the command's kind and fills in the subject's name, which SubjectName reads
 * from the library's client state; WhyAndWhatToDo picks the cause and advice by the result code.
 * ReportFailure logs a message and then hands it to ShowFailure, which sends wxEVT_FAILURE_SHOW
 * into the window. IsPageCommand decides which answers a host page reports as its own.
 */
#include "app/base/FailureReport.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/window.h>

#include "app/base/DisplayFormat.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"
#include "library/client/PXCTransfer.h"
#include "library/events/PXCCommandEvent.h"

wxDEFINE_EVENT(wxEVT_FAILURE_SHOW, wxCommandEvent);

namespace
{
// The name of what the command was about, as the page showed it; the handle outlives the object for a while,
// so a task that is gone still has its name.
wxString SubjectName(const CPXCCommandEvent& answer)
{
    const CClientState* state = CPXCClient::GetClientState();
    // The subject is an opaque handle; each case below casts it to the handle type that its
    // command kind works on.
    void* subject = const_cast<void*>(answer.GetSubject());
    switch (answer.GetCommandKind())
    {
    case CPXCCommand::ABORT_TASKINSTANCE:
    case CPXCCommand::SUSPEND_TASKINSTANCE:
    case CPXCCommand::RESUME_TASKINSTANCE:
    {
        CPXCTaskInstance record;
        state->GetTaskInstance(static_cast<PXCTASKINSTANCE>(subject), &record);
        return DecodeClientText(record.GetName());
    }
    case CPXCCommand::ABORT_TRANSFER:
    case CPXCCommand::RETRY_TRANSFER:
    {
        CPXCTransfer record;
        state->GetTransfer(static_cast<PXCTRANSFER>(subject), &record);
        return DecodeClientText(record.GetName());
    }
    case CPXCCommand::UPDATE_PROJECT:
    case CPXCCommand::SUSPEND_PROJECT:
    case CPXCCommand::RESUME_PROJECT:
    case CPXCCommand::DETACH_PROJECT:
    case CPXCCommand::RESET_PROJECT:
    case CPXCCommand::NO_NEW_TASKS_PROJECT:
    case CPXCCommand::ALLOW_NEW_TASKS_PROJECT:
    {
        CPXCProject record;
        state->GetProject(static_cast<PXCPROJECT>(subject), &record);
        const wxString name = DecodeClientText(record.GetProjectName());
        // A project without a name, for example one the client has not named yet, is shown by its
        // master URL instead.
        return name.empty() ? DecodeClientText(record.GetMasterURL()) : name;
    }
    default:
        // Every other kind takes the answer's master URL; for ATTACH_PROJECT that is the address
        // WhatFailed puts into its sentence.
        return answer.GetMasterURL();
    }
}

wxString WhatFailed(const CPXCCommandEvent& answer)
{
    // Looked up for every kind, although the run-mode, list and status kinds do not put it into
    // their sentence.
    const wxString name = SubjectName(answer);
    switch (answer.GetCommandKind())
    {
    case CPXCCommand::SET_RUN_MODE:
    case CPXCCommand::RESUME_RUN_MODE:
        return _("Could not change when the host computes.");
    case CPXCCommand::SET_GPU_MODE:
    case CPXCCommand::RESUME_GPU_MODE:
        return _("Could not change when the host computes on its GPUs.");
    case CPXCCommand::SET_NETWORK_MODE:
    case CPXCCommand::RESUME_NETWORK_MODE:
        return _("Could not change when the host uses the network.");
    case CPXCCommand::ABORT_TASKINSTANCE:
        return wxString::Format(_("Could not abort task %s."), name);
    case CPXCCommand::SUSPEND_TASKINSTANCE:
        return wxString::Format(_("Could not suspend task %s."), name);
    case CPXCCommand::RESUME_TASKINSTANCE:
        return wxString::Format(_("Could not resume task %s."), name);
    case CPXCCommand::ABORT_TRANSFER:
        return wxString::Format(_("Could not abort the transfer of %s."), name);
    case CPXCCommand::RETRY_TRANSFER:
        return wxString::Format(_("Could not retry the transfer of %s."), name);
    case CPXCCommand::UPDATE_PROJECT:
        return wxString::Format(_("Could not update project %s."), name);
    case CPXCCommand::SUSPEND_PROJECT:
        return wxString::Format(_("Could not suspend project %s."), name);
    case CPXCCommand::RESUME_PROJECT:
        return wxString::Format(_("Could not resume project %s."), name);
    case CPXCCommand::DETACH_PROJECT:
        return wxString::Format(_("Could not detach from project %s."), name);
    case CPXCCommand::RESET_PROJECT:
        return wxString::Format(_("Could not reset project %s."), name);
    case CPXCCommand::NO_NEW_TASKS_PROJECT:
        return wxString::Format(_("Could not stop new tasks from project %s."), name);
    case CPXCCommand::ALLOW_NEW_TASKS_PROJECT:
        return wxString::Format(_("Could not allow new tasks from project %s."), name);
    case CPXCCommand::ATTACH_PROJECT:
        return wxString::Format(_("Could not attach to the project at %s."), name);
    case CPXCCommand::LIST_PROJECTS:
        return _("Could not fetch the list of projects.");
    case CPXCCommand::REFRESH_HOSTSTATUS:
        return _("Could not fetch the host's status.");
    }
    // Any kind not listed above leaves the switch and gets this general sentence.
    return _("A request to the host failed.");
}

wxString WhyAndWhatToDo(const CPXCCommandEvent& answer)
{
    switch (answer.GetResult())
    {
    case PXCERR_FAILURE:
        // Without a reason from the client the quoted part is left out, so no empty quotes are
        // shown.
        if (answer.GetReason().empty())
            return _("The core client refused it. The page shows the host as it is now: check it, then try again "
                     "if it is still needed.");
        return wxString::Format(_("The core client refused it: \"%s\". The page shows the host as it is now: "
                                  "check it, then try again if it is still needed."),
                                answer.GetReason());
    case PXCERR_UNAUTHORIZED:
        return _("The core client did not accept the password. Connect to it again with the right password from "
                 "the first tab.");
    case PXCERR_NOT_CONNECTED:
    // A lost connection and a socket error call for the same advice.
    case PXCERR_SOCKET_ERROR:
        return _("The host is not connected. Wait until its tab shows it connected, then try again.");
    case PXCERR_TASKINSTANCE_NOT_FOUND:
    case PXCERR_TRANSFER_NOT_FOUND:
    // The subject vanished before the command reached it, so the command has no work left to do.
    case PXCERR_PROJECT_NOT_FOUND:
        return _("It is gone from the host already: nothing is left to do.");
    default:
        // Codes without their own advice are shown by number, and the details are left to the log.
        return wxString::Format(_("Error %d. The log file tells more."), answer.GetResult());
    }
}
} // namespace

void ShowFailure(wxWindow* where, const wxString& message)
{
    // Without a window nothing is shown; ReportFailure has logged the message by then.
    if (!where)
        return;
    // HandleWindowEvent lets the command event travel from `where` up through its parents until a
    // handler takes it.
    wxCommandEvent event(wxEVT_FAILURE_SHOW, where->GetId());
    event.SetEventObject(where);
    event.SetString(message);
    where->HandleWindowEvent(event);
}

void ReportFailure(wxWindow* where, const wxString& message)
{
    // Passing the message through "%s" logs a message containing percent signs as it is.
    wxLogWarning("%s", message);
    ShowFailure(where, message);
}

wxString DescribeCommandFailure(const CPXCCommandEvent& answer)
{
    // For example a suspend refused while disconnected reads "Could not suspend task X. The host
    // is not connected. Wait until…".
    return WhatFailed(answer) + " " + WhyAndWhatToDo(answer);
}

bool IsPageCommand(const CPXCCommandEvent& answer)
{
    // A window that named itself the sender reports the answer itself, so the page must not show
    // it a second time.
    if (answer.GetSender() != nullptr)
        return false;
    switch (answer.GetCommandKind())
    {
    case CPXCCommand::ATTACH_PROJECT:
    case CPXCCommand::LIST_PROJECTS:
    case CPXCCommand::REFRESH_HOSTSTATUS:
        return false;
    default:
        return true;
    }
}
