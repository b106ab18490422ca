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
    NoNewTasks = 7105,
    AllowNewTasks = 7106,
    Reset = 7107,
    Detach = 7108,
};
wxWindow* ProjectCardButton(const CWidgetProject& card, ProjectButtonId id);
