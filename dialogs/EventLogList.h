#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include <wx/listctrl.h>

#include "library/client/PXCTypes.h"

class CPXCMessage;

// The event log dialog's list: a virtual report list of messages (time, project, message). It keeps the handles
// of the rows in order and formats a row only when it is first drawn, so that thousands of messages cost no
// more than the rows on screen. Rows appended in one burst of events reach the control in one go.
class CEventLogList : public wxListCtrl
{
public:
    CEventLogList(wxWindow* parent, wxWindowID id);

    // Replaces every row, scrolls to the last one and sizes the columns to the texts of the last rows.
    void SetMessages(std::vector<PXCMESSAGE> messages);
    // Shown once the events queued so far have been handled; the last row stays in view only when it was
    // in view before, so that a user who scrolled up is left where they are. A message already listed is
    // ignored: its event may have been queued before the list was filled.
    void AppendMessage(PXCMESSAGE message);
    void RefreshMessage(PXCMESSAGE message);
    // A user who scrolled up keeps the same messages in view while the oldest leave above them.
    void RemoveMessage(PXCMESSAGE message);

    // The selected rows as "time | project | message" lines ending in CR LF, in list order.
    wxString GetSelectedText() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    struct CRow
    {
        explicit CRow(PXCMESSAGE handle) : message(handle) {}

        PXCMESSAGE message;
        // Formatted on first display; empty texts for a message that is gone.
        mutable bool formatted = false;
        mutable bool alert = false;
        mutable wxString time, project, body;
    };

    const CRow& Formatted(long item) const;
    long FindRow(PXCMESSAGE message) const;
    void ShowAppended();
    void ShowRemoved();
    void AutoSizeColumns();

    // The control shows the first GetItemCount(); appended ones wait for ShowAppended. The oldest leave from
    // the front.
    std::deque<CRow> m_rows;
    std::unordered_set<PXCMESSAGE> m_listed; // the messages of m_rows
    bool m_showPosted = false;
    // The top row's message when a burst of removals began while the user read older messages, else null.
    PXCMESSAGE m_removalAnchor = nullptr;
    bool m_removalPosted = false;
    mutable wxListItemAttr m_alert;
};
