/*
 * Helpers for tests of a CWidgetProjects list. They read the card titles in list order, find a
 * card by its project's record in the client state, count card windows among the body's children,
 * find a card's button by id, simulate a choice from the more-actions menu, and read whether the
 * no-new-tasks item is checked. That last one works by building a fresh actions menu.
 */
#include "tests/app/ProjectPageSupport.h"

#include <memory>

#include <wx/menu.h>

#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCProject.h"
#include "widgets/WidgetProject.h"
#include "widgets/WidgetProjects.h"

std::vector<wxString> ProjectCardTitles(const CWidgetProjects& list)
{
    std::vector<wxString> titles;
    // Titles follow the order in which GetProjectWidgets lists the cards.
    for (const CWidgetProject* card : list.GetProjectWidgets())
        titles.push_back(card->GetTitle());
    return titles;
}

CWidgetProject* FindProjectCard(const CWidgetProjects& list, const std::function<bool(const CPXCProject&)>& matches)
{
    for (CWidgetProject* card : list.GetProjectWidgets())
    {
        CPXCProject record;
        // A card whose project can no longer be looked up is skipped rather than offered to
        // `matches`.
        if (CPXCClient::GetClientState()->GetProject(card->GetProject(), &record) == PXCERR_SUCCESS && matches(record))
            return card;
    }
    return nullptr;
}

size_t ProjectCardWindows(const CWidgetProjects& list)
{
    size_t count = 0;
    // Counts every child of the body that is a card, including a removed card whose window
    // remains. Comparing this count with the listed cards exposes a stale window.
    for (const wxWindow* child : list.GetBody()->GetChildren())
        count += dynamic_cast<const CWidgetProject*>(child) != nullptr;
    return count;
}

wxWindow* ProjectCardButton(const CWidgetProject& card, ProjectButtonId id)
{
    // Searches the card and its descendants by id; returns null when no window has that id.
    return card.FindWindow(static_cast<int>(id));
}

void ChooseProjectAction(CWidgetProject& card, ProjectButtonId id, bool checked)
{
    // The item id and the check state go into a menu event handled by the card itself. This
    // follows the path of a click without showing the popup.
    wxCommandEvent event(wxEVT_MENU, int(id));
    event.SetEventObject(&card);
    event.SetInt(checked ? 1 : 0);
    card.GetEventHandler()->ProcessEvent(event);
}

bool ProjectCardShowsNoNewTasks(const CWidgetProject& card)
{
    // Built anew on each call, so the check mark reflects the project's current state. The
    // unique_ptr deletes the menu on return.
    const std::unique_ptr<wxMenu> menu = card.CreateActionsMenu();
    const wxMenuItem* item = menu->FindItem(int(ProjectButtonId::NoNewTasks));
    // A missing item reads as unchecked.
    return item && item->IsChecked();
}
