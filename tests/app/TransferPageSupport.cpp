/*
 * Helpers that let the page tests find things in the running window. They find the host's page by
 * its tab label, and transfer cards by title or by the client state's record of their transfer.
 * They also find a card's buttons by id and the value text shown beside a label. Each lookup
 * returns the first match, or null or an empty string when none is found.
 */
#include "tests/app/TransferPageSupport.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include "app/ClientPage.h"
#include "app/Interface.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTransfer.h"
#include "tests/app/MainWindowSupport.h"
#include "widgets/WidgetActiveTransfer.h"
#include "widgets/WidgetActiveTransfers.h"

CClientPage* FindClientPage(const CInterface& window, const wxString& hostName)
{
    const wxNotebook* notebook = window.GetNotebook();
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        // Notebook pages that are not client pages, such as the status page, give null here and
        // are skipped.
        auto* clientPage = dynamic_cast<CClientPage*>(notebook->GetPage(page));
        if (clientPage && IsHostTabLabel(notebook->GetPageText(page), hostName))
            return clientPage;
    }
    return nullptr;
}

std::vector<wxString> CardTitles(const CWidgetActiveTransfers& list)
{
    std::vector<wxString> titles;
    for (const CWidgetActiveTransfer* card : list.GetTransferWidgets())
        titles.push_back(card->GetTitle());
    return titles;
}

CWidgetActiveTransfer* FindCardByTitle(const CWidgetActiveTransfers& list, const wxString& title)
{
    for (CWidgetActiveTransfer* card : list.GetTransferWidgets())
    {
        if (card->GetTitle() == title)
            return card;
    }
    return nullptr;
}

CWidgetActiveTransfer* FindCard(const CWidgetActiveTransfers& list,
                                const std::function<bool(const CPXCTransfer&)>& matches)
{
    for (CWidgetActiveTransfer* card : list.GetTransferWidgets())
    {
        CPXCTransfer record;
        // A card whose transfer the client state cannot return is skipped, never passed to the
        // predicate.
        if (CPXCClient::GetClientState()->GetTransfer(card->GetTransfer(), &record) == PXCERR_SUCCESS &&
            matches(record))
            return card;
    }
    return nullptr;
}

wxString CardStatus(const CWidgetActiveTransfer& card)
{
    return card.GetStatusText();
}

wxWindow* CardButton(const CWidgetActiveTransfer& card, CardButtonId id)
{
    // The enum's values are used as the window ids of the card's buttons; wxWidgets' FindWindow
    // gives null when no child has the id.
    return card.FindWindow(static_cast<int>(id));
}

wxString CardValue(const wxWindow& window, const wxString& label)
{
    const wxWindowList& children = window.GetChildren();
    for (auto child = children.begin(); child != children.end(); ++child)
    {
        auto* text = dynamic_cast<wxStaticText*>(*child);
        // The value is the label's next sibling in child order. A matching label with no sibling
        // after it is passed over.
        if (text && text->GetLabel() == label && std::next(child) != children.end())
            return (*std::next(child))->GetLabel();
        // The search is depth first, so a label in an earlier child's subtree wins over one in a
        // later child. An empty value looks the same as not found, and the search goes on.
        const wxString found = CardValue(**child, label);
        if (!found.empty())
            return found;
    }
    return wxString();
}

wxString DialogValue(const wxDialog& dialog, const wxString& label)
{
    const wxWindowList& children = dialog.GetChildren();
    for (auto child = children.begin(); child != children.end(); ++child)
    {
        auto* text = dynamic_cast<wxStaticText*>(*child);
        // Same sibling rule as CardValue, but only among the dialog's direct children, with no
        // descent.
        if (text && text->GetLabel() == label && std::next(child) != children.end())
            return (*std::next(child))->GetLabel();
    }
    return wxString();
}
