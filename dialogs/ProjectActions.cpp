/*
 * Confirms and sends the commands a user gives one project. RunProjectAction asks first only for a
 * detach or a reset. It builds the question from ProjectActionQuestion and the task names that
 * ProjectTaskNames reads from the client state. It then maps the action to a CPXCCommand through
 * Command, logs it with the LogText format filled with ProjectName, and hands both to
 * SendControlRequest without waiting for the outcome.
 */
#include "dialogs/ProjectActions.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/base/ControlRequest.h"
#include "app/base/DisplayFormat.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTaskInstance.h"

namespace
{
// A few names say which work it is; a long list would hide the question.
constexpr size_t NAMED_TASKS = 3;

// The project's display name, or its master URL when the record's name decodes to empty text.
wxString ProjectName(PXCPROJECT project)
{
    CPXCProject record;
    CPXCClient::GetClientState()->GetProject(project, &record);
    const wxString name = DecodeClientText(record.GetProjectName());
    return name.empty() ? DecodeClientText(record.GetMasterURL()) : name;
}

// At most NAMED_TASKS names are listed. Five names a..e give "Its 5 tasks on this host are lost,
// among them a, b, c."; two names give "Its 2 tasks on this host are lost: a, b.".
wxString LostTasksText(const std::vector<wxString>& names)
{
    // Kept as an int because wxPLURAL and the %d placeholder both take an int.
    const int count = static_cast<int>(names.size());
    if (count == 0)
        return _("The project has no tasks on this host, so no task is lost.");
    wxString listed;
    for (size_t i = 0; i < names.size() && i < NAMED_TASKS; ++i)
        listed += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > NAMED_TASKS)
        return wxString::Format(wxPLURAL("Its %d task on this host is lost, among them %s.",
                                         "Its %d tasks on this host are lost, among them %s.", count),
                                count, listed);
    return wxString::Format(
        wxPLURAL("Its %d task on this host is lost: %s.", "Its %d tasks on this host are lost: %s.", count), count,
        listed);
}

// The AllowNewTasks case breaks out of the switch to reach the final return, as does any value
// outside the enum.
CPXCCommand Command(PXCHOST host, PXCPROJECT project, ProjectAction action)
{
    switch (action)
    {
    case ProjectAction::Detach:
        return CPXCCommand::DetachProject(host, project);
    case ProjectAction::Reset:
        return CPXCCommand::ResetProject(host, project);
    case ProjectAction::NoNewTasks:
        return CPXCCommand::AllowNewTasks(host, project, false);
    case ProjectAction::AllowNewTasks:
        break;
    }
    return CPXCCommand::AllowNewTasks(host, project, true);
}

// The request as the log names it.
const char* LogText(ProjectAction action)
{
    switch (action)
    {
    case ProjectAction::Detach:
        return "detach from project %s";
    case ProjectAction::Reset:
        return "reset project %s";
    case ProjectAction::NoNewTasks:
        return "stop new tasks from project %s";
    case ProjectAction::AllowNewTasks:
        break;
    }
    return "allow new tasks from project %s";
}
} // namespace

// Enumerates every task instance of the host and keeps those whose record copies successfully and
// whose project handle matches, in enumeration order. One record object is reused for each copy.
std::vector<wxString> ProjectTaskNames(PXCHOST host, PXCPROJECT project)
{
    CClientState* state = CPXCClient::GetClientState();
    std::vector<PXCTASKINSTANCE> taskInstances;
    state->EnumerateTaskInstances(taskInstances, host);
    std::vector<wxString> names;
    CPXCTaskInstance record;
    for (PXCTASKINSTANCE taskInstance : taskInstances)
    {
        if (state->GetTaskInstance(taskInstance, &record) == PXCERR_SUCCESS && record.GetProjectHandle() == project)
            names.push_back(DecodeClientText(record.GetName()));
    }
    return names;
}

wxString ProjectActionQuestion(ProjectAction action, const wxString& projectName,
                               const std::vector<wxString>& taskNames)
{
    // Only Detach gets the detach wording; any other action is asked as a reset.
    if (action == ProjectAction::Detach)
        return wxString::Format(_("Detach this host from project %s?"), projectName) + "\n\n" +
               LostTasksText(taskNames) + " " +
               _("The project's files on the host are deleted. To work for the project again, add it again with "
                 "your account key.");
    return wxString::Format(_("Reset project %s?"), projectName) + "\n\n" + LostTasksText(taskNames) + " " +
           _("The project's files on the host are deleted and downloaded again; the host stays attached.");
}

bool RunProjectAction(wxWindow* from, PXCHOST host, PXCPROJECT project, ProjectAction action, const void* sender)
{
    const wxString name = ProjectName(project);
    // NoNewTasks and AllowNewTasks are sent straight away, with no question.
    if (action == ProjectAction::Detach || action == ProjectAction::Reset)
    {
        const bool detach = action == ProjectAction::Detach;
        // wxNO_DEFAULT makes No the default button, so pressing Enter cancels.
        wxMessageDialog question(from, ProjectActionQuestion(action, name, ProjectTaskNames(host, project)),
                                 detach ? _("Detach from Project") : _("Reset Project"),
                                 wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        question.SetYesNoLabels(detach ? _("&Detach") : _("&Reset"), _("&Cancel"));
        // Any answer but Yes, including closing the dialog, returns false and sends nothing.
        if (question.ShowModal() != wxID_YES)
            return false;
    }
    // LogText gives a format with one %s, filled here with the project name. The sender travels
    // with the command.
    SendControlRequest(from, Command(host, project, action).SetSender(sender), wxString::Format(LogText(action), name));
    return true;
}
