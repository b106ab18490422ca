#pragma once

#include <vector>

#include <wx/string.h>

#include "library/client/PXCTypes.h"

class wxWindow;

// What a user does to one project from its card or its details dialog.
enum class ProjectAction
{
    Detach,
    Reset,
    NoNewTasks,
    AllowNewTasks,
};

// The names of the host's tasks of the project, as the model has them now.
std::vector<wxString> ProjectTaskNames(PXCHOST host, PXCPROJECT project);
// The question asked before a detach or a reset: what goes, naming the tasks that are lost.
wxString ProjectActionQuestion(ProjectAction action, const wxString& projectName,
                               const std::vector<wxString>& taskNames);
// Asks first when tasks are lost, then sends the request without waiting; `from` is the window the user acted in,
// where a request the library cannot take shows why. A dialog that shows how its requests end passes itself as
// `sender`; otherwise the host's page shows a refusal. False when the user said no.
bool RunProjectAction(wxWindow* from, PXCHOST host, PXCPROJECT project, ProjectAction action,
                      const void* sender = nullptr);
