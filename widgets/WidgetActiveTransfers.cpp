#include "widgets/WidgetActiveTransfers.h"

#include <algorithm>
#include <array>

#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/LibraryEventTable.h"
#include "app/SkinManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCHostStatus.h"
#include "library/events/EventManager.h"
#include "library/events/EventTypes.h"
#include "widgets/ControlRequest.h"
#include "widgets/WidgetActiveTransfer.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
constexpr int ID_WIDGETACTIVETRANSFERS = 6600;
constexpr int ID_RESUMETRANSFERS = 6601;
constexpr int ID_SUSPENDTRANSFERS = 6602;

wxDEFINE_EVENT(wxEVT_WIDGET_ACTIVETRANSFERS_INIT, wxCommandEvent);

// Read when used: the library's event types get their values while the program's statics are made.
std::array<wxEventType, 3> HostEvents()
{
    return {wxEVT_PXC_HOSTSTATUS_UPDATE, wxEVT_PXC_TRANSFER_ADD, wxEVT_PXC_TRANSFER_DELETE};
}

// Ordinal: every upper-case initial before every lower-case one.
bool TitleBefore(const CWidgetActiveTransfer* a, const CWidgetActiveTransfer* b)
{
    return a->GetTitle().compare(b->GetTitle()) < 0;
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetActiveTransfers, CWidgetBase)
    // Frame
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_ACTIVETRANSFERS_INIT, CWidgetActiveTransfers::OnInitialize)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_EXPANDED, CWidgetActiveTransfers::OnExpanded)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_COLLAPSED, CWidgetActiveTransfers::OnCollapsed)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_LAYOUTCHANGED, CWidgetActiveTransfers::OnLayoutChanged)
    // Buttons
    EVT_BUTTON(ID_RESUMETRANSFERS, CWidgetActiveTransfers::OnResumeTransfers)
    EVT_BUTTON(ID_SUSPENDTRANSFERS, CWidgetActiveTransfers::OnSuspendTransfers)
    // Library events of this host
    EVT_PXC_HOSTSTATUS(wxEVT_PXC_HOSTSTATUS_UPDATE, CWidgetActiveTransfers::OnHostStatusUpdate)
    EVT_PXC_TRANSFER(wxEVT_PXC_TRANSFER_ADD, CWidgetActiveTransfers::OnTransferAdd)
    EVT_PXC_TRANSFER(wxEVT_PXC_TRANSFER_DELETE, CWidgetActiveTransfers::OnTransferDelete)
wxEND_EVENT_TABLE()

CWidgetActiveTransfers::CWidgetActiveTransfers(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETACTIVETRANSFERS, _("Active Transfers")), m_host(host)
{
    CreateControls(true, false, true);
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGET_ACTIVETRANSFERS_INIT));
}

CWidgetActiveTransfers::~CWidgetActiveTransfers()
{
    CEventManager* events = CPXCClient::GetEventManager();
    for (wxEventType type : HostEvents())
        events->Unregister(this, type, m_host);
}

bool CWidgetActiveTransfers::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
    const wxSize size(16, 16);
    m_resumeButton =
        new CWidgetBitmapButton(buttonBar, ID_RESUMETRANSFERS, wxBitmap(skin->ButtonResume), size, "button");
    m_resumeButton->SetToolTip(_("Resume Transfers"));
    m_buttonBarSizer->Add(m_resumeButton, 0, wxLEFT | wxRIGHT, 2);
    m_suspendButton =
        new CWidgetBitmapButton(buttonBar, ID_SUSPENDTRANSFERS, wxBitmap(skin->ButtonSuspend), size, "button");
    m_suspendButton->SetToolTip(_("Suspend Transfers"));
    m_buttonBarSizer->Add(m_suspendButton, 0, wxLEFT | wxRIGHT, 0);
    // Until the host's status says otherwise: network activity allowed.
    m_resumeButton->Hide();
    return true;
}

bool CWidgetActiveTransfers::OnCreateBody(wxWindow* body, CSkinManager*)
{
    m_body = body;
    m_bodySizer = new wxFlexGridSizer(0, 1, 0, 0);
    m_bodySizer->AddGrowableCol(0);
    body->SetSizer(m_bodySizer);
    return true;
}

void CWidgetActiveTransfers::AddTransfer(PXCTRANSFER transfer)
{
    auto* card = new CWidgetActiveTransfer(m_body, m_host, transfer);
    const auto place = std::upper_bound(m_transfers.begin(), m_transfers.end(), card, TitleBefore);
    m_bodySizer->Insert(size_t(place - m_transfers.begin()), card, 0, wxEXPAND | wxALL, 1);
    m_transfers.insert(place, card);
}

void CWidgetActiveTransfers::UpdateNetworkButtons()
{
    CPXCHostStatus status;
    CPXCClient::GetClientState()->GetHostStatus(m_host, &status);
    const bool suspended = status.GetNetworkSuspendReason() != 0;
    if (suspended == m_resumeButton->IsShown())
        return;
    m_resumeButton->Show(suspended);
    m_suspendButton->Show(!suspended);
    RefreshButtonBar();
}

void CWidgetActiveTransfers::PostLayoutChanged()
{
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    // Behind the library events already queued, so that a burst of them costs one layout.
    CallAfter(
        [this]
        {
            m_layoutPosted = false;
            wxCommandEvent event(wxEVT_WIDGET_LAYOUTCHANGED);
            event.SetEventObject(this);
            AddPendingEvent(event);
        });
}

void CWidgetActiveTransfers::OnInitialize(wxCommandEvent&)
{
    std::vector<PXCTRANSFER> transfers;
    CPXCClient::GetClientState()->EnumerateTransfers(transfers, m_host);
    for (PXCTRANSFER transfer : transfers)
        AddTransfer(transfer);
    UpdateNetworkButtons();
    Layout();

    CEventManager* events = CPXCClient::GetEventManager();
    for (wxEventType type : HostEvents())
        events->Register(this, type, m_host);
    PostLayoutChanged();
}

void CWidgetActiveTransfers::OnLayoutChanged(wxCommandEvent& event)
{
    if (event.GetEventObject() != this)
    {
        // A card's, or the frame's: many cards change together, so they share one.
        PostLayoutChanged();
        return;
    }
    // The body may keep its size while cards change places.
    m_body->Layout();
    event.Skip();
}

void CWidgetActiveTransfers::OnExpanded(wxCommandEvent&)
{
    CPXCClient::GetClientState()->SetSyncInterval(m_host, PXCSYNC_TRANSFERS, 1);
}

void CWidgetActiveTransfers::OnCollapsed(wxCommandEvent&)
{
    CPXCClient::GetClientState()->SetSyncInterval(m_host, PXCSYNC_TRANSFERS, 0);
}

void CWidgetActiveTransfers::OnResumeTransfers(wxCommandEvent&)
{
    const PXCHOST host = m_host;
    SendControlRequest(m_host, "resume network activity",
                       [host](CClientState& state) { return state.SetNetworkMode(host, PXCRUNMODE_ALWAYS); });
}

void CWidgetActiveTransfers::OnSuspendTransfers(wxCommandEvent&)
{
    const PXCHOST host = m_host;
    SendControlRequest(m_host, "suspend network activity",
                       [host](CClientState& state) { return state.SetNetworkMode(host, PXCRUNMODE_NEVER); });
}

void CWidgetActiveTransfers::OnHostStatusUpdate(CPXCHostStatusEvent&)
{
    UpdateNetworkButtons();
}

void CWidgetActiveTransfers::OnTransferAdd(CPXCTransferEvent& event)
{
    AddTransfer(event.GetTransferHandle());
    PostLayoutChanged();
}

void CWidgetActiveTransfers::OnTransferDelete(CPXCTransferEvent& event)
{
    const PXCTRANSFER transfer = event.GetTransferHandle();
    for (auto card = m_transfers.begin(); card != m_transfers.end();)
    {
        if ((*card)->GetTransfer() != transfer)
        {
            ++card;
            continue;
        }
        m_bodySizer->Detach(*card);
        CWidgetActiveTransfer* gone = *card;
        card = m_transfers.erase(card);
        gone->Retire();
    }
    PostLayoutChanged();
}
