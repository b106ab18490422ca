#include "dialogs/EventLogList.h"

#include <algorithm>

#include <wx/intl.h>

#include "app/base/DisplayFormat.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCMessage.h"

namespace
{
// Shown in red.
constexpr int32_t PRIORITY_USER_ALERT = 2;
// The rows that fit on a tall screen: column widths come from them, not from thousands of rows.
constexpr size_t AUTOSIZE_SAMPLE = 100;
constexpr int AUTOSIZE_MARGIN = 16;

void FormatMessage(const CPXCMessage& record, wxString& time, wxString& project, wxString& body)
{
    time = record.GetTime().Format("%c");
    project = DecodeClientText(record.GetProjectName());
    // The core client puts the body on lines of its own; a row shows one line.
    body = DecodeClientText(record.GetBody()).Strip(wxString::both);
}
} // namespace

CEventLogList::CEventLogList(wxWindow* parent, wxWindowID id)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator,
                 "listCtrl")
{
    InsertColumn(0, _("Time"), wxLIST_FORMAT_LEFT, 130);
    InsertColumn(1, _("Project"), wxLIST_FORMAT_LEFT, 120);
    InsertColumn(2, _("Message"), wxLIST_FORMAT_LEFT, 520);
    m_alert.SetTextColour(*wxRED);
}

void CEventLogList::SetMessages(std::vector<PXCMESSAGE> messages)
{
    m_rows.clear();
    for (PXCMESSAGE message : messages)
        m_rows.emplace_back(message);
    m_listed.clear();
    m_listed.insert(messages.begin(), messages.end());
    // Also drops the selection, which would otherwise stay on the same row numbers, now other messages.
    DeleteAllItems();
    SetItemCount(long(m_rows.size()));
    AutoSizeColumns();
    if (!m_rows.empty())
        EnsureVisible(long(m_rows.size()) - 1);
    Refresh();
}

void CEventLogList::AppendMessage(PXCMESSAGE message)
{
    if (!m_listed.insert(message).second)
        return;
    m_rows.emplace_back(message);
    if (m_showPosted)
        return;
    m_showPosted = true;
    CallAfter(&CEventLogList::ShowAppended);
}

void CEventLogList::ShowAppended()
{
    m_showPosted = false;
    const long shown = GetItemCount();
    if (size_t(shown) == m_rows.size())
        return;
    const int page = GetCountPerPage();
    const bool following = shown == 0 || page <= 0 || GetTopItem() + page >= shown;
    SetItemCount(long(m_rows.size()));
    if (following)
        EnsureVisible(long(m_rows.size()) - 1);
}

void CEventLogList::RefreshMessage(PXCMESSAGE message)
{
    const long row = FindRow(message);
    if (row < 0)
        return;
    m_rows[size_t(row)].formatted = false;
    if (row < GetItemCount())
        RefreshItem(row);
}

void CEventLogList::RemoveMessage(PXCMESSAGE message)
{
    if (m_listed.count(message) == 0) // a filtered-out message: no search through every row
        return;
    const long row = FindRow(message);
    const long shown = GetItemCount();
    if (!m_removalPosted)
    {
        const long top = GetTopItem();
        const int page = GetCountPerPage();
        const bool following = shown == 0 || page <= 0 || top + page >= shown;
        m_removalAnchor = following ? nullptr : m_rows[size_t(top)].message;
        m_removalPosted = true;
        CallAfter(&CEventLogList::ShowRemoved);
    }
    if (m_removalAnchor == message)
        m_removalAnchor = row + 1 < long(m_rows.size()) ? m_rows[size_t(row) + 1].message : nullptr;
    m_rows.erase(m_rows.begin() + row);
    m_listed.erase(message);
    // The control moves the selection of the rows below up by one.
    if (row < shown)
        DeleteItem(row);
}

void CEventLogList::ShowRemoved()
{
    m_removalPosted = false;
    if (!m_removalAnchor)
        return;
    const long row = FindRow(m_removalAnchor);
    m_removalAnchor = nullptr;
    // The control keeps its top row number, so the messages in view moved up by as many rows as left above
    // them. Scrolling to a row above the view brings it in at the bottom: from the top, the row a page below
    // the anchor brings the anchor back to the top.
    const long count = GetItemCount();
    if (row < 0 || row >= count || row == GetTopItem())
        return;
    EnsureVisible(0);
    EnsureVisible(std::min(row + std::max(GetCountPerPage(), 1) - 1, count - 1));
}

wxString CEventLogList::GetSelectedText() const
{
    CClientState* state = CPXCClient::GetClientState();
    wxString text;
    text.reserve(size_t(GetSelectedItemCount()) * 256);
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
    {
        CPXCMessage record;
        if (state->GetMessage(m_rows[size_t(row)].message, &record) != PXCERR_SUCCESS)
            continue;
        wxString time, project, body;
        FormatMessage(record, time, project, body);
        text += wxString::Format("%s | %s | %s\r\n", time, project, body);
    }
    return text;
}

wxString CEventLogList::OnGetItemText(long item, long column) const
{
    const CRow& row = Formatted(item);
    switch (column)
    {
    case 0:
        return row.time;
    case 1:
        return row.project;
    default:
        return row.body;
    }
}

wxListItemAttr* CEventLogList::OnGetItemAttr(long item) const
{
    return Formatted(item).alert ? &m_alert : nullptr;
}

const CEventLogList::CRow& CEventLogList::Formatted(long item) const
{
    const CRow& row = m_rows[size_t(item)];
    if (row.formatted)
        return row;
    row.formatted = true;
    CPXCMessage record;
    if (CPXCClient::GetClientState()->GetMessage(row.message, &record) != PXCERR_SUCCESS)
        return row;
    FormatMessage(record, row.time, row.project, row.body);
    row.alert = record.GetPriority() == PRIORITY_USER_ALERT;
    return row;
}

long CEventLogList::FindRow(PXCMESSAGE message) const
{
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [message](const CRow& r) { return r.message == message; });
    return found == m_rows.end() ? -1 : long(found - m_rows.begin());
}

void CEventLogList::AutoSizeColumns()
{
    const size_t first = m_rows.size() > AUTOSIZE_SAMPLE ? m_rows.size() - AUTOSIZE_SAMPLE : 0;
    for (long column : {0L, 1L, 2L})
    {
        int width = 0;
        for (size_t row = first; row < m_rows.size(); ++row)
            width = std::max(width, GetTextExtent(OnGetItemText(long(row), column)).x);
        if (width > 0)
            SetColumnWidth(column, width + AUTOSIZE_MARGIN);
    }
}
