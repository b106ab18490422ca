/*
 * Helpers that drive the event log dialog for tests. They find its controls by window id and open
 * it through the page's event log widget, with a hook that checks the title and controls before
 * running the test's action. They pick filter entries by sending the event a user's choice sends,
 * and read the list's columns and the library's message bodies so the two can be compared.
 */
#include "tests/app/EventLogSupport.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>

#include "app/ClientPage.h"
#include "app/base/DisplayFormat.h"
#include "dialogs/EventLogList.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCMessage.h"
#include "tests/app/GuiTestHarness.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetEventLog.h"

namespace
{
// Ids looked up in the dialog; EventLogList and EventLogFilter return null when no window with
// that id has the expected type.
constexpr int ID_FILTER = 10001;
constexpr int ID_LIST = 10002;
} // namespace

CEventLogList* EventLogList(const wxDialog& dialog)
{
    return dynamic_cast<CEventLogList*>(dialog.FindWindow(ID_LIST));
}

wxComboBox* EventLogFilter(const wxDialog& dialog)
{
    return dynamic_cast<wxComboBox*>(dialog.FindWindow(ID_FILTER));
}

wxWindow* EventLogCopyButton(const wxDialog& dialog)
{
    return dialog.FindWindow(wxID_COPY);
}

void WithEventLog(const CClientPage& page, const std::function<void(wxDialog& dialog)>& action)
{
    // Counts the hook's runs, so a dialog that never opened, or opened twice, fails the check
    // after the click.
    int shown = 0;
    CModalDialogHook hook(CModalDialogHook::ShowAndRun(
        [&](wxDialog& dialog)
        {
            ++shown;
            EXPECT_EQ("Paxmere-Kestrin - Event Log", dialog.GetTitle());
            ASSERT_NE(nullptr, EventLogList(dialog));
            ASSERT_NE(nullptr, EventLogFilter(dialog));
            ASSERT_NE(nullptr, EventLogCopyButton(dialog));
            // The ASSERTs above return from this lambda only, skipping the action when a control
            // is missing.
            action(dialog);
        }));
    // The hook runs the action while the dialog is shown, so shown is 1 by the time the click
    // returns.
    ClickButton(*page.GetEventLog()->GetViewButton());
    EXPECT_EQ(1, shown);
}

bool SelectFilter(wxComboBox& filter, const wxString& entry)
{
    // Exact, case-sensitive match.
    const int index = filter.FindString(entry, true);
    if (index == wxNOT_FOUND)
        return false;
    // SetSelection alone raises no selection event, so one is built and dispatched to run the
    // dialog's filter handler.
    filter.SetSelection(index);
    wxCommandEvent selected(wxEVT_COMBOBOX, filter.GetId());
    selected.SetInt(index);
    selected.SetString(entry);
    selected.SetEventObject(&filter);
    filter.HandleWindowEvent(selected);
    return true;
}

std::vector<wxString> ColumnTexts(const CEventLogList& list, long column)
{
    std::vector<wxString> texts;
    for (long row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

std::vector<wxString> HostMessageBodies(PXCHOST host)
{
    CClientState* state = CPXCClient::GetClientState();
    std::vector<PXCMESSAGE> messages;
    // The trailing 0 is passed through as given; the order is the library's.
    state->EnumerateMessages(messages, host, 0);
    std::vector<wxString> bodies;
    for (PXCMESSAGE message : messages)
    {
        CPXCMessage record;
        // Messages the library cannot return are skipped. Bodies are decoded and stripped so they
        // compare equal to the list's texts.
        if (state->GetMessage(message, &record) == PXCERR_SUCCESS)
            bodies.push_back(DecodeClientText(record.GetBody()).Strip(wxString::both));
    }
    return bodies;
}
