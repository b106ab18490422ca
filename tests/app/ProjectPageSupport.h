#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

class CPXCProject;
class CWidgetProject;
class CWidgetProjects;
class wxWindow;

// The titles of the project cards in their order.
std::vector<wxString> ProjectCardTitles(const CWidgetProjects& list);
// The first card whose project's record matches.
CWidgetProject* FindProjectCard(const CWidgetProjects& list, const std::function<bool(const CPXCProject&)>& matches);
// The project cards among the body's windows, listed or not.
size_t ProjectCardWindows(const CWidgetProjects& list);

enum class ProjectButtonId
{
    AddProject = 7001,
    ResumeProjects = 7002,
    SuspendProjects = 7003,
    Update = 7101,
    Resume = 7102,
    Suspend = 7103,
    ViewDetails = 7104,
    MoreActions = 7105,
    // The items of the more-actions menu
    NoNewTasks = 7106,
    Reset = 7107,
    Detach = 7108,
};
wxWindow* ProjectCardButton(const CWidgetProject& card, ProjectButtonId id);
// Chooses an item of the card's more-actions menu, as a click on it does; `checked` is the check item's new state.
void ChooseProjectAction(CWidgetProject& card, ProjectButtonId id, bool checked = false);
// Whether the card's more-actions menu shows the no-new-tasks item checked.
bool ProjectCardShowsNoNewTasks(const CWidgetProject& card);
