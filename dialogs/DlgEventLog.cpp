/*
 * Shows one host's messages in a resizable dialog, with a project filter and a button that copies
 * the selected rows to the clipboard. The constructor builds the controls, subscribes to the
 * host's project and message events, then fills the filter combo box from the client state's
 * projects and the list from its messages. Each project entry carries its handle as client data.
 * GetFilter turns the current selection back into that project's name and master URL, and Passes
 * uses them to decide which messages the list holds. After that, message events append, refresh or
 * remove single rows, project events add or drop filter entries, and the window's place and size
 * are saved when the dialog is destroyed.
 */
#include "dialogs/DlgEventLog.h"

#include <vector>
#include <vector>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/base/DisplayFormat.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/PlacementKeeper.h"
#include "app/base/WindowGeometry.h"
#include "dialogs/EventLogList.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCMessage.h"
#include "library/client/PXCProject.h"
#include "library/events/EventTypes.h"

namespace
{
// Identifiers that tie the combo box and the list to their handlers in the event table below.
constexpr int ID_DLGEVENTLOG = 10000;
constexpr int ID_FILTER = 10001;
constexpr int ID_LIST = 10002;
// Key under which LoadWindowGeometry and SaveWindowGeometry keep this dialog's place and size.
constexpr const char* GEOMETRY_GROUP = "Event Log";

// Read when used: the library's event types get their values while the program's statics are made.
std::vector<wxEventType> HostEvents()
{
    // These are the five library types the event table routes, so each subscribed event reaches a
    // handler.
    return {wxEVT_PXC_PROJECT_ADD, wxEVT_PXC_PROJECT_DELETE, wxEVT_PXC_MESSAGE_ADD, wxEVT_PXC_MESSAGE_UPDATE,
            wxEVT_PXC_MESSAGE_DELETE};
}

// The first filter entry, which has no client data. GetFilter and OnProjectDelete compare the
// combo box's text with it to tell that no filter is set.
wxString NoFilter()
{
    return _("<None>");
}
} // namespace

// Both selection and deselection of a list item go to OnSelectionChanged, so the copy button
// follows every change of the selection.
wxBEGIN_EVENT_TABLE(CDlgEventLog, wxDialog)
    // Library events of this host
    EVT_PXC_MESSAGE(wxEVT_PXC_MESSAGE_ADD, CDlgEventLog::OnMessageAdd)
    EVT_PXC_MESSAGE(wxEVT_PXC_MESSAGE_UPDATE, CDlgEventLog::OnMessageUpdate)
    EVT_PXC_MESSAGE(wxEVT_PXC_MESSAGE_DELETE, CDlgEventLog::OnMessageDelete)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_ADD, CDlgEventLog::OnProjectAdd)
    EVT_PXC_PROJECT(wxEVT_PXC_PROJECT_DELETE, CDlgEventLog::OnProjectDelete)
    // Controls
    EVT_BUTTON(wxID_COPY, CDlgEventLog::OnCopy)
    EVT_COMBOBOX(ID_FILTER, CDlgEventLog::OnFilterSelected)
    EVT_LIST_ITEM_SELECTED(ID_LIST, CDlgEventLog::OnSelectionChanged)
    EVT_LIST_ITEM_DESELECTED(ID_LIST, CDlgEventLog::OnSelectionChanged)
    EVT_BUTTON(wxID_OK, CDlgEventLog::OnOK)
wxEND_EVENT_TABLE()

CDlgEventLog::CDlgEventLog(PXCHOST host) : m_host(host)
{
    const wxSize screen = GetScreenSize();
    // The default applies when nothing is saved: 800 by 600, 30 pixels from the top and from the
    // screen's right edge. For example, on a 1920-wide screen x is 1920 - 830 = 1090, which leaves
    // 30 pixels on the right.
    const wxRect geometry = LoadWindowGeometry(GEOMETRY_GROUP, wxRect(screen.x - 830, 30, 800, 600));
    Create(nullptr, ID_DLGEVENTLOG, _("Paxmere-Kestrin - Event Log"), geometry.GetPosition(), geometry.GetSize(),
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog");
    m_placement = std::make_unique<CPlacementKeeper>(*this, geometry.GetPosition());
    // Command events from the dialog's controls stop at the dialog instead of rising to other
    // windows.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    CreateControls();
    // The saved size is the inside; the dialog is not fitted to its contents. Set before the list is filled,
    // so that the list scrolls its last row into the view it will have.
    SetClientSize(geometry.GetSize());
    // Places the controls in the new client size before FillList asks the list to scroll.
    Layout();

    // Before the lists are read: what changes meanwhile arrives as events, and the list ignores messages
    // it holds already.
    m_subscription.Subscribe(this, HostEvents(), m_host);
    // FillFilter comes first because FillList reads the filter through GetFilter. Right after
    // FillFilter the value is the no-filter entry, so the first fill shows every message.
    FillFilter();
    FillList();
}

CDlgEventLog::~CDlgEventLog()
{
    SaveWindowGeometry(GEOMETRY_GROUP, *this);
}

void CDlgEventLog::CreateControls()
{
    // The layout has three rows (tool bar, list, buttons) in one column. Only row 1 and the column
    // grow, so all extra space from resizing goes to the list.
    auto* topSizer = new wxFlexGridSizer(3, 1, 0, 0);
    topSizer->AddGrowableRow(1);
    topSizer->AddGrowableCol(0);
    SetSizer(topSizer);

    // There are two columns: the tools on the left in the growing column, and the filter on the
    // right.
    auto* toolBar = new wxFlexGridSizer(0, 2, 0, 0);
    toolBar->AddGrowableCol(0);
    topSizer->Add(toolBar, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL, 0);

    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    toolBar->Add(tools, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    tools->Add(new wxStaticText(this, wxID_STATIC, _("Tools:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The button is enabled only while rows are selected. FillList disables it, and
    // UpdateCopyButton enables it again.
    m_copyButton =
        new wxBitmapButton(this, wxID_COPY, wxArtProvider::GetBitmap(wxART_COPY, wxART_BUTTON, wxSize(16, 16)),
                           wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    m_copyButton->SetToolTip(_("Copy selected items"));
    tools->Add(m_copyButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* filter = new wxBoxSizer(wxHORIZONTAL);
    toolBar->Add(filter, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxALL, 0);
    filter->Add(new wxStaticText(this, wxID_STATIC, _("Message Filter:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Read-only keeps the text always equal to one of the entries. Sorting places entries
    // alphabetically, the no-filter entry included, so an entry's index is not its order of
    // appending; client data is therefore always read by the selected index.
    m_filter = new wxComboBox(this, ID_FILTER, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                              wxCB_READONLY | wxCB_SORT, wxDefaultValidator, "comboBox");
    filter->Add(m_filter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    m_list = new CEventLogList(this, ID_LIST);
    // The row is growable, so wxEXPAND lets the list fill it despite proportion 0.
    topSizer->Add(m_list, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->AddButton(ok);
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
    // Enter presses OK, and the focus starts there rather than in the list.
    ok->SetDefault();
    ok->SetFocus();
}

void CDlgEventLog::FillFilter()
{
    // Cleared first, so calling this again does not duplicate entries.
    m_filter->Clear();
    m_filter->Append(NoFilter());
    std::vector<PXCPROJECT> projects;
    CClientState* state = CPXCClient::GetClientState();
    state->EnumerateProjects(projects, m_host);
    for (PXCPROJECT project : projects)
    {
        CPXCProject record;
        // Only projects whose record is fetched and whose name is not empty get an entry. The
        // handle is stored as client data for GetFilter and OnProjectDelete.
        if (state->GetProject(project, &record) == PXCERR_SUCCESS && !record.GetProjectName().empty())
            m_filter->Append(DecodeClientText(record.GetProjectName()), static_cast<void*>(project));
    }
    // Every refill of the filter starts unfiltered.
    m_filter->SetValue(NoFilter());
}

void CDlgEventLog::FillList()
{
    std::vector<PXCMESSAGE> messages;
    CClientState* state = CPXCClient::GetClientState();
    state->EnumerateMessages(messages, m_host, 0);
    wxString name, url;
    // When no filter applies, all enumerated messages are kept as they are.
    if (GetFilter(name, url))
    {
        std::vector<PXCMESSAGE> passing;
        for (PXCMESSAGE message : messages)
        {
            CPXCMessage record;
            // While filtering, a message whose record cannot be fetched is dropped. Without a
            // filter it is kept.
            if (state->GetMessage(message, &record) == PXCERR_SUCCESS && Passes(record, name, url))
                passing.push_back(message);
        }
        messages.swap(passing);
    }
    m_list->SetMessages(std::move(messages));
    // The button is off after every refill and comes back through UpdateCopyButton once a row is
    // selected.
    m_copyButton->Disable();
}

bool CDlgEventLog::GetFilter(wxString& name, wxString& url) const
{
    const int selection = m_filter->GetSelection();
    // Both tests are needed: the no-filter entry names no project, and wxNOT_FOUND means nothing
    // is selected.
    if (m_filter->GetValue() == NoFilter() || selection == wxNOT_FOUND)
        return false;
    CPXCProject record;
    // The handle was stored as void*. It is cast back and the record is fetched afresh, so the
    // name and URL are current.
    const auto project = static_cast<PXCPROJECT>(m_filter->GetClientData(unsigned(selection)));
    // If the project's record can no longer be fetched, this counts as no filter and every message
    // shows.
    if (CPXCClient::GetClientState()->GetProject(project, &record) != PXCERR_SUCCESS)
        return false;
    name = record.GetProjectName();
    url = record.GetMasterURL();
    return true;
}

bool CDlgEventLog::Passes(const CPXCMessage& message, const wxString& name, const wxString& url)
{
    const wxString& project = message.GetProjectName();
    // A message passes when it names no project, or names the filtered project by its name or by
    // its master URL. For example, with a filter on project "A" at URL "u", messages tagged "A",
    // "u" or "" pass, and one tagged "B" does not.
    return project.empty() || project == name || project == url;
}

void CDlgEventLog::UpdateCopyButton()
{
    m_copyButton->Enable(m_list->GetSelectedItemCount() > 0);
}

void CDlgEventLog::OnMessageAdd(CPXCMessageEvent& event)
{
    CPXCMessage record;
    // A message whose record cannot be fetched is not added.
    if (CPXCClient::GetClientState()->GetMessage(event.GetMessageHandle(), &record) != PXCERR_SUCCESS)
        return;
    wxString name, url;
    // The message is appended when the filter is off or the message passes it, the same rule
    // FillList applies.
    if (!GetFilter(name, url) || Passes(record, name, url))
        m_list->AppendMessage(event.GetMessageHandle());
}

void CDlgEventLog::OnMessageUpdate(CPXCMessageEvent& event)
{
    m_list->RefreshMessage(event.GetMessageHandle());
}

void CDlgEventLog::OnMessageDelete(CPXCMessageEvent& event)
{
    m_list->RemoveMessage(event.GetMessageHandle());
    // The removed row may have been the selected one, so the copy button is checked again.
    UpdateCopyButton();
}

void CDlgEventLog::OnProjectAdd(CPXCProjectEvent& event)
{
    CPXCProject record;
    // Follows the same rule as FillFilter. The sorted combo box puts the new entry in alphabetical
    // place.
    if (CPXCClient::GetClientState()->GetProject(event.GetProjectHandle(), &record) == PXCERR_SUCCESS &&
        !record.GetProjectName().empty())
        m_filter->Append(DecodeClientText(record.GetProjectName()), static_cast<void*>(event.GetProjectHandle()));
}

void CDlgEventLog::OnProjectDelete(CPXCProjectEvent& event)
{
    // Handles are compared as void* client data, the form in which they were stored.
    void* const gone = static_cast<void*>(event.GetProjectHandle());
    const int selection = m_filter->GetSelection();
    // Worked out before any entry is deleted, because deleting the selected entry changes the
    // selection.
    const bool filteredByIt = m_filter->GetValue() != NoFilter() && selection != wxNOT_FOUND &&
                              m_filter->GetClientData(unsigned(selection)) == gone;
    // Counts down so that a deletion does not shift the indices still to be visited. Every entry
    // holding this handle is removed.
    for (unsigned entry = m_filter->GetCount(); entry-- > 0;)
    {
        if (m_filter->GetClientData(entry) == gone)
            m_filter->Delete(entry);
    }
    if (filteredByIt)
    {
        // Its messages stay; the list shows everything again rather than follow a filter nobody can see.
        m_filter->SetValue(NoFilter());
        // With the value now the no-filter entry, GetFilter returns false and the list refills
        // with every message.
        FillList();
    }
}

void CDlgEventLog::OnCopy(wxCommandEvent&)
{
    const wxString text = m_list->GetSelectedText();
    // The locker opens the clipboard and closes it at scope exit. If opening fails, nothing is
    // copied.
    wxClipboardLocker clipboard;
    if (!clipboard)
        return;
    wxTheClipboard->Clear();
    // The clipboard takes ownership of the new data object.
    wxTheClipboard->SetData(new wxTextDataObject(text));
}

void CDlgEventLog::OnFilterSelected(wxCommandEvent&)
{
    FillList();
}

void CDlgEventLog::OnSelectionChanged(wxListEvent&)
{
    UpdateCopyButton();
}

void CDlgEventLog::OnOK(wxCommandEvent&)
{
    // ShowModal returns wxID_OK to the caller.
    EndModal(wxID_OK);
}
