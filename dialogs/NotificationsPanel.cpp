/*
 * Provides the shared body of a notifications page: a list of one host's notices with a column of
 * buttons beside it. A derived page calls CreateList, then AddButton for each button, then
 * Initialize, which evens the button widths, fills and sorts the list, applies the button rule and
 * subscribes to the host's add, update and delete events. Each row stores its notice handle as
 * item data, so sorting, lookups and the selection find the notice again in the client state.
 */
#include "dialogs/NotificationsPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "app/base/ConfigManager.h"
#include "app/base/DisplayFormat.h"
#include "app/base/FailureReport.h"
#include "app/base/GuiServices.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/NotificationManager.h"
#include "dialogs/DlgNotification.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/events/EventTypes.h"

namespace
{
PXCNOTIFICATION ToNotification(wxUIntPtr data)
{
    // Item data holds the handle cast to an integer; this casts it back.
    return reinterpret_cast<PXCNOTIFICATION>(data);
}

int wxCALLBACK CompareNewestFirst(wxIntPtr first, wxIntPtr second, wxIntPtr)
{
    CClientState* state = CPXCClient::GetClientState();
    CPXCNotification a, b;
    state->GetNotification(ToNotification(first), &a);
    state->GetNotification(ToNotification(second), &b);
    const wxLongLong ta = a.GetCreateTime().GetValue(), tb = b.GetCreateTime().GetValue();
    // Returns -1 when the first was created later, so the newer row sorts first: times 200 and 100
    // give -1.
    return ta > tb ? -1 : ta < tb ? 1 : 0;
}
} // namespace

// ID_OPEN is bound here, so the Open button works on every page that adds it.
wxBEGIN_EVENT_TABLE(CNotificationsPanel, wxPanel)
    // The list and its Open button
    EVT_LIST_ITEM_SELECTED(wxID_ANY, CNotificationsPanel::OnSelectionChanged)
    EVT_LIST_ITEM_DESELECTED(wxID_ANY, CNotificationsPanel::OnSelectionChanged)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, CNotificationsPanel::OnActivated)
    EVT_BUTTON(ID_OPEN, CNotificationsPanel::OnOpen)
    // Library and store events of this host's notices
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_ADD, CNotificationsPanel::OnNotificationAdd)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_UPDATE, CNotificationsPanel::OnNotificationUpdate)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_DELETE, CNotificationsPanel::OnNotificationDelete)
wxEND_EVENT_TABLE()

CNotificationsPanel::CNotificationsPanel(wxWindow* parent, PXCHOST host) : m_host(host)
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
}

PXCNOTIFICATION CNotificationsPanel::GetSelectedNotification() const
{
    const long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row < 0 ? nullptr : ToNotification(m_list->GetItemData(row));
}

void CNotificationsPanel::CreateList(wxWindowID id)
{
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    // Row 0 and column 0 grow, so the list takes the extra space while the button column keeps its
    // width.
    grid->AddGrowableRow(0);
    grid->AddGrowableCol(0);
    SetSizer(grid);
    m_list = new wxListCtrl(this, id, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL,
                            wxDefaultValidator, "listCtrl");
    // Its best width is the sum of its columns, which would hold the dialog wider than the user left it.
    m_list->SetMinSize(wxSize(300, 150));
    grid->Add(m_list, 0, wxEXPAND | wxALL, 5);
    m_buttonSizer = new wxBoxSizer(wxVERTICAL);
    grid->Add(m_buttonSizer, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

wxButton* CNotificationsPanel::AddButton(wxWindowID id, const wxString& label)
{
    auto* button = new wxButton(this, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    m_buttonSizer->Add(button, 0, wxEXPAND | wxALL, 5);
    m_buttons.push_back(button);
    return button;
}

void CNotificationsPanel::Initialize()
{
    int width = 0;
    for (wxButton* button : m_buttons)
        width = std::max(width, button->GetBestSize().GetWidth());
    // Example: best widths 80 and 110 give both buttons a minimum width of 110, so the column is
    // even.
    for (wxButton* button : m_buttons)
        button->SetMinSize(wxSize(width, -1));

    m_list->InsertColumn(0, _("Time"), wxLIST_FORMAT_LEFT, 130);
    m_list->InsertColumn(1, _("Project"), wxLIST_FORMAT_LEFT, 120);
    m_list->InsertColumn(2, _("Subject"), wxLIST_FORMAT_LEFT, 345);
    FillList();
    ApplyButtonRule();

    m_subscription.Subscribe(
        this, {wxEVT_PXC_NOTIFICATION_ADD, wxEVT_PXC_NOTIFICATION_UPDATE, wxEVT_PXC_NOTIFICATION_DELETE}, m_host);
}

void CNotificationsPanel::StyleRow(long, const CPXCNotification&) {}

void CNotificationsPanel::FillList()
{
    m_list->DeleteAllItems();
    CClientState* state = CPXCClient::GetClientState();
    std::vector<PXCNOTIFICATION> notices;
    state->EnumerateNotifications(notices, m_host, 0);
    for (PXCNOTIFICATION handle : notices)
    {
        CPXCNotification notice;
        if (state->GetNotification(handle, &notice) == PXCERR_SUCCESS && Takes(notice))
            InsertRow(handle, notice);
    }
    // With no rows there is nothing to size or select, and row 0 does not exist.
    if (m_list->GetItemCount() == 0)
        return;
    // The project column is not auto-sized; only WidenColumns grows it, from each row's text.
    for (int column : {0, 2})
    {
        // Fitted to its texts, but no narrower than its heading: the client's own notices have no subject.
        m_list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        const int heading = m_list->GetColumnWidth(column);
        // Example: the heading needs 60 and the texts 40; AUTOSIZE gives 40, which is below 60, so
        // 60 is kept.
        m_list->SetColumnWidth(column, wxLIST_AUTOSIZE);
        if (m_list->GetColumnWidth(column) < heading)
            m_list->SetColumnWidth(column, heading);
    }
    // Auto-sizing measured in the list's font, so each row is widened again in its own font.
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        WidenColumns(row);
    SortRows();
    // Selects and focuses the top row, which after sorting is the newest notice.
    m_list->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

long CNotificationsPanel::InsertRow(PXCNOTIFICATION handle, const CPXCNotification& notice)
{
    // New rows go to the top; OnNotificationUpdate sorts after inserting, while OnNotificationAdd
    // leaves the row there.
    const long row = m_list->InsertItem(0, wxEmptyString);
    m_list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(handle));
    FillRow(row, notice);
    return row;
}

void CNotificationsPanel::FillRow(long row, const CPXCNotification& notice)
{
    m_list->SetItem(row, 0, notice.GetCreateTime().Format("%c", wxDateTime::Local));
    m_list->SetItem(row, 1, DecodeClientText(notice.GetProjectName()));
    m_list->SetItem(row, 2, DecodeClientText(notice.GetTitle()));
    // Styled before widening, so WidenColumns measures the text in the row's own font.
    StyleRow(row, notice);
    WidenColumns(row);
}

void CNotificationsPanel::WidenColumns(long row)
{
    // The toolkit sizes a column by the list's font, which clips the bold rows; and a project's whole name
    // matters more than a fixed width.
    constexpr int MARGIN = 16;
    wxFont font = m_list->GetItemFont(row);
    // A row with no font of its own, as on pages that keep the default StyleRow, is measured in
    // the list's font.
    if (!font.IsOk())
        font = m_list->GetFont();
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
    {
        int width = 0;
        m_list->GetTextExtent(m_list->GetItemText(row, column), &width, nullptr, nullptr, nullptr, &font);
        // Columns only grow here: text of 200 px plus the 16 margin exceeds a 130 column, which
        // becomes 216.
        if (width + MARGIN > m_list->GetColumnWidth(column))
            m_list->SetColumnWidth(column, width + MARGIN);
    }
}

void CNotificationsPanel::SortRows()
{
    m_list->SortItems(CompareNewestFirst, 0);
}

long CNotificationsPanel::FindRow(PXCNOTIFICATION handle) const
{
    // Searches from the start for the row whose data is the handle; returns -1 when no row has it.
    return m_list->FindItem(-1, reinterpret_cast<wxUIntPtr>(handle));
}

void CNotificationsPanel::OnNotificationAdd(CPXCNotificationEvent& event)
{
    CPXCNotification notice;
    // A handle the client state can no longer resolve adds no row.
    if (CPXCClient::GetClientState()->GetNotification(event.GetNotificationHandle(), &notice) != PXCERR_SUCCESS)
        return;
    // A new notice's UPDATE comes before its ADD and may have brought its row already.
    if (Takes(notice) && FindRow(event.GetNotificationHandle()) < 0)
        InsertRow(event.GetNotificationHandle(), notice);
}

void CNotificationsPanel::OnNotificationUpdate(CPXCNotificationEvent& event)
{
    const PXCNOTIFICATION handle = event.GetNotificationHandle();
    CPXCNotification notice;
    if (CPXCClient::GetClientState()->GetNotification(handle, &notice) != PXCERR_SUCCESS)
        return;
    // A listed notice this page still takes is refilled; a listed one it no longer takes, such as
    // one just marked deleted on the inbox, is removed; an unlisted one it now takes is inserted
    // and the list resorted.
    const long row = FindRow(handle);
    if (row >= 0)
    {
        if (Takes(notice))
            FillRow(row, notice);
        else
            m_list->DeleteItem(row);
    }
    else if (Takes(notice))
    {
        InsertRow(handle, notice);
        SortRows();
    }
    // Runs in every case, since a changed read flag on the selected notice changes which buttons
    // show.
    ApplyButtonRule();
}

void CNotificationsPanel::OnNotificationDelete(CPXCNotificationEvent& event)
{
    const long row = FindRow(event.GetNotificationHandle());
    if (row >= 0)
    {
        m_list->DeleteItem(row);
        ApplyButtonRule();
    }
}

void CNotificationsPanel::OnSelectionChanged(wxListEvent&)
{
    ApplyButtonRule();
}

void CNotificationsPanel::OnActivated(wxListEvent&)
{
    Open();
}

void CNotificationsPanel::OnOpen(wxCommandEvent&)
{
    Open();
}

void CNotificationsPanel::TellIfUnsaved(bool saved)
{
    // When the manager reports the mark unsaved, the message names the settings file path.
    if (!saved)
        ReportFailure(this, wxString::Format(_("The mark could not be saved in %s: it holds only until Paxmere-Kestrin "
                                               "ends. Check that you may write that file and its folder."),
                                             CConfigManager::GetSettingsFilePath()));
}

void CNotificationsPanel::Open()
{
    const PXCNOTIFICATION handle = GetSelectedNotification();
    CPXCNotification notice;
    if (!handle || CPXCClient::GetClientState()->GetNotification(handle, &notice) != PXCERR_SUCCESS)
        return;
    // The notice is marked read before the dialog opens, and an unsaved mark is reported first.
    TellIfUnsaved(CGuiServices::Get().GetNotificationManager()->MarkNotificationRead(notice, true));
    CDlgNotification dialog(m_host, handle);
    dialog.ShowModal();
}
