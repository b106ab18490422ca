#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

class CClientPage;
class CInterface;
class CPXCTransfer;
class CWidgetActiveTransfer;
class CWidgetActiveTransfers;
class wxDialog;
class wxWindow;

// The host's page in the main window's notebook, or null.
CClientPage* FindClientPage(const CInterface& window, const wxString& hostName);

// The titles of the transfer cards in their order.
std::vector<wxString> CardTitles(const CWidgetActiveTransfers& list);
CWidgetActiveTransfer* FindCardByTitle(const CWidgetActiveTransfers& list, const wxString& title);
// The first card whose transfer's record matches.
CWidgetActiveTransfer* FindCard(const CWidgetActiveTransfers& list,
                                const std::function<bool(const CPXCTransfer&)>& matches);
wxString CardStatus(const CWidgetActiveTransfer& card);
// The text of the value beside a label of a card, or of any window below it.
wxString CardValue(const wxWindow& window, const wxString& label);

enum class CardButtonId
{
    Retry = 6701,
    Abort = 6702,
    ViewDetails = 6703,
};
wxWindow* CardButton(const CWidgetActiveTransfer& card, CardButtonId id);

// The text of the value beside a label of a detail dialog.
wxString DialogValue(const wxDialog& dialog, const wxString& label);
