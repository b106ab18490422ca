/*
 * Keeps one panel of a host's transfer cards, with buttons that suspend and resume the host's
 * network activity. The constructor builds the frame and queues an init event whose handler fills
 * the card list, sets the buttons from the host status and subscribes to status and transfer add
 * and delete events. Expanding sets transfer synchronization to interval 1 and starts a one-second
 * clock that rewrites each card's status; folding sets interval 0 and stops the clock.
 */
#include "widgets/WidgetActiveTransfers.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/base/ControlRequest.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/SkinManager.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
// The panel's window id; the next two route the network buttons' clicks.
constexpr int ID_WIDGETACTIVETRANSFERS = 6600;
constexpr int ID_RESUMETRANSFERS = 6601;
constexpr int ID_SUSPENDTRANSFERS = 6602;

// Queued by the constructor so enumeration and subscription run from the event loop.
wxDEFINE_EVENT(wxEVT_WIDGET_ACTIVETRANSFERS_INIT, wxCommandEvent);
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
    // The retry waits' clock
    EVT_TIMER(wxID_ANY, CWidgetActiveTransfers::OnClock)
wxEND_EVENT_TABLE()

CWidgetActiveTransfers::CWidgetActiveTransfers(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETACTIVETRANSFERS, _("Active Transfers")), m_host(host), m_cards(*this, host)
{
    CreateControls(true, false, true);
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGET_ACTIVETRANSFERS_INIT));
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
    m_cards.CreateBody(body);
    return true;
}

void CWidgetActiveTransfers::UpdateNetworkButtons()
{
    CPXCHostStatus status;
    CPXCClient::GetClientState()->GetHostStatus(m_host, &status);
    const bool suspended = status.GetNetworkSuspendReason() != 0;
    // Only the resume button is compared, which holds because the two start opposite and are
    // always switched together. Example: a network suspend reason of 0 with resume hidden returns
    // at once, leaving suspend shown.
    if (suspended == m_resumeButton->IsShown())
        return;
    m_resumeButton->Show(suspended);
    m_suspendButton->Show(!suspended);
    RefreshButtonBar();
}

void CWidgetActiveTransfers::OnInitialize(wxCommandEvent&)
{
    std::vector<PXCTRANSFER> transfers;
    CPXCClient::GetClientState()->EnumerateTransfers(transfers, m_host);
    m_cards.Fill(transfers);
    UpdateNetworkButtons();
    m_subscription.Subscribe(this, {wxEVT_PXC_HOSTSTATUS_UPDATE, wxEVT_PXC_TRANSFER_ADD, wxEVT_PXC_TRANSFER_DELETE},
                             m_host);
}

void CWidgetActiveTransfers::OnLayoutChanged(wxCommandEvent&)
{
    m_cards.RequestLayout();
}

void CWidgetActiveTransfers::OnExpanded(wxCommandEvent&)
{
    CPXCClient::GetClientState()->SetSyncInterval(m_host, PXCSYNC_TRANSFERS, 1);
    // A transfer that waits changes nothing the client reports: the count-down needs its own clock.
    m_clock.Start(1000);
}

void CWidgetActiveTransfers::OnCollapsed(wxCommandEvent&)
{
    // Folded, the interval is 0, where the tasks panel uses FOLDED_INTERVAL; stopping the clock
    // ends the countdowns until the next expand.
    CPXCClient::GetClientState()->SetSyncInterval(m_host, PXCSYNC_TRANSFERS, 0);
    m_clock.Stop();
}

void CWidgetActiveTransfers::OnResumeTransfers(wxCommandEvent&)
{
    // Neither handler switches the buttons; they follow the next host status update.
    SendControlRequest(this, CPXCCommand::ResumeNetworkMode(m_host), "resume network activity");
}

void CWidgetActiveTransfers::OnSuspendTransfers(wxCommandEvent&)
{
    SendControlRequest(this, CPXCCommand::SetNetworkMode(m_host, PXCRUNMODE_NEVER), "suspend network activity");
}

void CWidgetActiveTransfers::OnHostStatusUpdate(CPXCHostStatusEvent&)
{
    // The event's host is not read: the status of m_host is fetched again.
    UpdateNetworkButtons();
}

void CWidgetActiveTransfers::OnTransferAdd(CPXCTransferEvent& event)
{
    // Cards are added and removed by transfer handle in the card list.
    m_cards.Add(event.GetTransferHandle());
}

void CWidgetActiveTransfers::OnTransferDelete(CPXCTransferEvent& event)
{
    m_cards.Remove(event.GetTransferHandle());
}

void CWidgetActiveTransfers::OnClock(wxTimerEvent&)
{
    // One time for all cards, so their countdowns agree; each card skips itself unless it is shown
    // and expanded.
    const wxDateTime now = wxDateTime::Now();
    for (CWidgetActiveTransfer* card : m_cards.GetCards())
        card->ShowStatus(now);
}
