/*
 * Shows the details of one file transfer and keeps them current while the dialog is open. The
 * constructor passes Open the two transfer event kinds that the event table routes to this class.
 * CreateControls builds one labelled row for each detail and keeps a pointer to each value
 * control. Fill looks up the transfer's record in the client state, and FillValues writes that
 * record into the controls. An update event fills the controls again; a delete event changes only
 * the status row.
 */
#include "dialogs/DlgActiveTransfer.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/base/DisplayFormat.h"
#include "app/base/FormatContext.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/TransferProgress.h"
#include "dialogs/labels/DlgByteCount.h"
#include "dialogs/labels/DlgByteRate.h"
#include "dialogs/labels/DlgProgress.h"
#include "dialogs/labels/DlgStaticText.h"
#include "dialogs/labels/DlgTimeSpan.h"
#include "dialogs/labels/DlgValueGrid.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCTransfer.h"
#include "library/events/EventTypes.h"

namespace
{
constexpr int ID_DLGACTIVETRANSFER = 10000;
} // namespace

wxBEGIN_EVENT_TABLE(CDlgActiveTransfer, CDlgObjectDetails)
    EVT_PXC_TRANSFER(wxEVT_PXC_TRANSFER_UPDATE, CDlgActiveTransfer::OnTransferUpdate)
    EVT_PXC_TRANSFER(wxEVT_PXC_TRANSFER_DELETE, CDlgActiveTransfer::OnTransferDelete)
wxEND_EVENT_TABLE()

CDlgActiveTransfer::CDlgActiveTransfer(PXCHOST host, PXCTRANSFER transfer) : m_host(host), m_transfer(transfer)
{
    // These are the same two event kinds the table above sends to OnTransferUpdate and
    // OnTransferDelete.
    Open(ID_DLGACTIVETRANSFER, _("Paxmere-Kestrin - Active Transfer"), wxSize(400, 300), m_host, m_transfer,
         {wxEVT_PXC_TRANSFER_UPDATE, wxEVT_PXC_TRANSFER_DELETE});
}

void CDlgActiveTransfer::CreateControls()
{
    auto* topSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer);
    // The grid helper lives only while the rows are added. The controls it adds are children of
    // this window, so the pointers kept in the members stay valid after the helper is gone.
    CDlgValueGrid grid(this, topSizer);
    m_project = grid.AddText(_("Project:"));
    m_name = grid.AddText(_("Name:"));
    grid.AddLabel(_("Progress:"));
    // Each value row uses its own control type instead of plain text. FillValues hands these
    // controls raw numbers and time spans to show.
    grid.AddValue(m_progress = new CDlgProgress(this, wxID_STATIC, 0, "staticText"));
    grid.AddLabel(_("Size:"));
    grid.AddValue(m_size = new CDlgByteCount(this, wxID_STATIC, 0, "staticText"));
    grid.AddLabel(_("Elapsed Time:"));
    grid.AddValue(m_elapsed = new CDlgTimeSpan(this, wxID_STATIC, wxTimeSpan(), "staticText"));
    grid.AddLabel(_("Speed:"));
    grid.AddValue(m_speed = new CDlgByteRate(this, 0, "staticText"));
    m_status = grid.AddText(_("Status:"));

    auto* buttons = new wxStdDialogButtonSizer();
    // OK is the only button; the dialog only shows data and takes no input.
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->Realize();
    topSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

// A failed lookup leaves the last values on screen, except on opening, when the
// default-constructed record is written once so every row gets filled.
void CDlgActiveTransfer::Fill(bool opening)
{
    CPXCTransfer record;
    if (CPXCClient::GetClientState()->GetTransfer(m_transfer, &record) == PXCERR_SUCCESS || opening)
        FillValues(record);
}

void CDlgActiveTransfer::FillValues(const CPXCTransfer& transfer)
{
    m_project->SetLabel(DecodeClientText(transfer.GetProjectURL()));
    m_name->SetLabel(DecodeClientText(transfer.GetName()));
    m_progress->SetValue(TransferProgress(transfer));
    // The total first, so that a new count shows it; a new total alone relabels the row too (a pending
    // transfer's count may stay 0 for hours).
    const bool newTotal = m_size->GetTotal() != transfer.GetSize();
    m_size->SetTotal(transfer.GetSize());
    m_size->SetValue(transfer.GetLastBytesTransferred());
    if (newTotal)
        m_size->SetLabel(FormatByteCount(m_size->GetValue(), m_size->GetTotal()));
    m_elapsed->SetValue(transfer.GetTimeSoFar());
    m_speed->SetValue(transfer.GetTransferSpeed());
    // The status text is formatted with a context built from the same transfer record.
    m_status->SetLabel(FormatTransferStatus(transfer, CFormatContext::ForTransfer(transfer)));
}

void CDlgActiveTransfer::OnTransferUpdate(CPXCTransferEvent&)
{
    // Passing false means a transfer the client state can no longer return keeps its previous
    // values.
    Fill(false);
}

void CDlgActiveTransfer::OnTransferDelete(CPXCTransferEvent&)
{
    // The last values stay, so the user still sees where the transfer was.
    m_status->SetLabel(_("No longer listed by the core client: finished or aborted"));
}
