/*
 * Shows one file transfer of a host as a collapsible card with retry, abort and details buttons
 * and, expanded, its project, progress, elapsed time, rate and status. The constructor titles the
 * card with the transfer's name, shows or hides it by IsWorthShowing and queues an init event that
 * subscribes to this transfer's updates. Controls are built only when CreateControlsInView is
 * called. Each later update re-decides visibility but refills values only on an expanded card, and
 * expanding catches up. Questions and dialogs run inside a CCardRetirement::CModalScope, so a
 * retirement while one is open waits until it closes.
 */
#include "widgets/WidgetActiveTransfer.h"

#include <vector>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/base/ControlRequest.h"
#include "app/base/DisplayFormat.h"
#include "app/base/FormatContext.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/Relabel.h"
#include "app/base/SkinManager.h"
#include "app/base/TransferProgress.h"
#include "dialogs/DlgActiveTransfer.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCProject.h"
#include "library/client/PXCTransfer.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetElapsed.h"
#include "widgets/WidgetProgress.h"
#include "widgets/WidgetStaticText.h"
#include "widgets/WidgetTransferRate.h"

namespace
{
// The card's window id; the other three route the bar's buttons through the event table.
constexpr int ID_WIDGETACTIVETRANSFER = 6700;
constexpr int ID_RETRY = 6701;
constexpr int ID_ABORT = 6702;
constexpr int ID_VIEWDETAILS = 6703;

// Queued by the constructor so the subscription is made from the event loop after construction.
wxDEFINE_EVENT(wxEVT_WIDGET_ACTIVETRANSFER_INIT, wxCommandEvent);

// Moving, or failed and waiting to be retried: the transfers a user watches or acts on. Queued ones stay
// out of the way.
bool IsWorthShowing(const CPXCTransfer& transfer)
{
    // Example: a queued transfer that is not active, has a retry count of 0 and no positive
    // project backoff is hidden; the same transfer after two failed tries, retry count 2, is
    // shown.
    return transfer.IsActive() || transfer.GetRetryCount() > 0 || transfer.GetProjectBackoff().IsPositive();
}

// A transfer names its project by its address; the card shows the name the project goes by.
wxString ProjectName(PXCHOST host, const CPXCTransfer& transfer)
{
    // Takes the first project whose master URL equals the transfer's project URL and whose name is
    // not empty; projects that fail to load are passed over. Each call fetches every project of
    // the host.
    CClientState* state = CPXCClient::GetClientState();
    std::vector<PXCPROJECT> projects;
    state->EnumerateProjects(projects, host);
    for (PXCPROJECT handle : projects)
    {
        CPXCProject project;
        if (state->GetProject(handle, &project) == PXCERR_SUCCESS &&
            project.GetMasterURL() == transfer.GetProjectURL() && !project.GetProjectName().empty())
            return DecodeClientText(project.GetProjectName());
    }
    // With no named match the card shows the project URL itself.
    return DecodeClientText(transfer.GetProjectURL());
}
// Copies the transfer's record out of the client state for one-off reads such as the constructor's
// title.
CPXCTransfer Record(PXCTRANSFER transfer)
{
    CPXCTransfer record;
    CPXCClient::GetClientState()->GetTransfer(transfer, &record);
    return record;
}
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetActiveTransfer, CWidgetBase)
    // Frame
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_ACTIVETRANSFER_INIT, CWidgetActiveTransfer::OnInitialize)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_EXPANDED, CWidgetActiveTransfer::OnExpanded)
    // Buttons
    EVT_BUTTON(ID_RETRY, CWidgetActiveTransfer::OnRetry)
    EVT_BUTTON(ID_ABORT, CWidgetActiveTransfer::OnAbort)
    EVT_BUTTON(ID_VIEWDETAILS, CWidgetActiveTransfer::OnViewDetails)
    // Library events of this transfer
    EVT_PXC_TRANSFER(wxEVT_PXC_TRANSFER_UPDATE, CWidgetActiveTransfer::OnTransferUpdate)
wxEND_EVENT_TABLE()

CWidgetActiveTransfer::CWidgetActiveTransfer(wxWindow* parent, PXCHOST host, PXCTRANSFER transfer)
    : CWidgetBase(parent, ID_WIDGETACTIVETRANSFER, DecodeClientText(Record(transfer).GetName())), m_host(host),
      m_transfer(transfer)
{
    // Visibility is settled from the first record, before any update event can arrive.
    ApplyVisibility(Record(m_transfer));
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGET_ACTIVETRANSFER_INIT));
}

void CWidgetActiveTransfer::CreateControlsInView()
{
    // The frame is built first so the fill has controls to write into; a card first brought into
    // view shows the current record, not empty labels.
    CreateControls(true, false, true);
    FillValues(Record(m_transfer));
}

wxString CWidgetActiveTransfer::GetStatusText() const
{
    return m_status ? m_status->GetLabelText() : wxString();
}

void CWidgetActiveTransfer::ShowStatus(const wxDateTime& now)
{
    CPXCTransfer record;
    // Does nothing on a hidden or folded card or when the record can't be read, leaving the last
    // status in place.
    if (IsShown() && IsExpanded() && CPXCClient::GetClientState()->GetTransfer(m_transfer, &record) == PXCERR_SUCCESS)
    {
        CFormatContext context = CFormatContext::ForTransfer(record);
        // The caller's time replaces the context's own, so every card one clock tick reaches
        // formats its wait against the same instant.
        context.now = now;
        Relabel(m_status, FormatTransferStatus(record, context));
    }
}

bool CWidgetActiveTransfer::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
    const wxSize size(16, 16);
    m_retryButton = new CWidgetBitmapButton(buttonBar, ID_RETRY, wxBitmap(skin->ButtonUpdate), size, "button");
    m_retryButton->SetToolTip(_("Update"));
    m_buttonBarSizer->Add(m_retryButton, 0, wxLEFT | wxRIGHT, 2);
    m_abortButton = new CWidgetBitmapButton(buttonBar, ID_ABORT, wxBitmap(skin->ButtonAbort), size, "button");
    m_abortButton->SetToolTip(_("Abort"));
    m_buttonBarSizer->Add(m_abortButton, 0, wxLEFT | wxRIGHT, 2);
    m_detailsButton =
        new CWidgetBitmapButton(buttonBar, ID_VIEWDETAILS, wxBitmap(skin->ButtonViewDetails), size, "button");
    m_detailsButton->SetToolTip(_("View Details"));
    m_buttonBarSizer->Add(m_detailsButton, 0, wxLEFT | wxRIGHT, 0);
    return true;
}

bool CWidgetActiveTransfer::OnCreateBody(wxWindow* body, CSkinManager*)
{
    m_body = body;
    // One column of three stacked grids and a 1 by 1 spacer; that column grows, so each grid spans
    // the card's width.
    m_bodySizer = new wxFlexGridSizer(0, 1, 0, 0);
    m_bodySizer->AddGrowableCol(0);
    body->SetSizer(m_bodySizer);

    const int labelFlags = wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT;
    const int valueFlags = wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
    auto label = [body](const wxString& text) { return new wxStaticText(body, wxID_STATIC, text); };

    auto* grid1 = new wxFlexGridSizer(0, 2, 0, 0);
    grid1->AddGrowableCol(1);
    m_bodySizer->Add(grid1, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    wxStaticText* projectLabel = label(_("Project:"));
    grid1->Add(projectLabel, 0, labelFlags, 2);
    m_project = new CWidgetStaticText(body, wxID_STATIC, wxEmptyString, wxDefaultSize, "staticText");
    grid1->Add(m_project, 0, valueFlags, 2);
    wxStaticText* progressLabel = label(_("Progress:"));
    grid1->Add(progressLabel, 0, labelFlags, 2);
    m_progress = new CWidgetProgress(body, 0, wxSize(-1, 16), "progress");
    grid1->Add(m_progress, 0, valueFlags, 2);

    // Four columns: the Elapsed Time and Transfer Rate labels in 0 and 2, their values in 1 and 3,
    // both value columns growing.
    auto* grid2 = new wxFlexGridSizer(0, 4, 0, 0);
    grid2->AddGrowableCol(1);
    grid2->AddGrowableCol(3);
    m_bodySizer->Add(grid2, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    wxStaticText* elapsedLabel = label(_("Elapsed Time:"));
    grid2->Add(elapsedLabel, 0, labelFlags, 2);
    m_elapsed = new CWidgetElapsed(body, wxTimeSpan(), "elapsed");
    grid2->Add(m_elapsed, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    // This label is not kept: it sits in the third column, not the first, so it stays out of the
    // width matching below.
    grid2->Add(label(_("Transfer Rate:")), 0, labelFlags, 2);
    m_rate = new CWidgetTransferRate(body, 0, "rate");
    grid2->Add(m_rate, 0, valueFlags, 2);

    auto* grid3 = new wxFlexGridSizer(0, 2, 0, 0);
    grid3->AddGrowableCol(1);
    m_bodySizer->Add(grid3, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    wxStaticText* statusLabel = label(_("Status:"));
    grid3->Add(statusLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    m_status = new CWidgetStaticText(body, wxID_STATIC, wxEmptyString, wxDefaultSize, "staticText");
    grid3->Add(m_status, 0, valueFlags, 2);

    m_bodySizer->Add(1, 1, 0, 0, 0);

    // One first column across the three grids.
    wxStaticText* const column[] = {projectLabel, progressLabel, elapsedLabel, statusLabel};
    // Example: label widths 50, 60, 80 and 45 give each of the four a minimum width of 80, so
    // values start at the same x in every grid.
    int width = 0;
    for (wxStaticText* text : column)
        width = std::max(width, text->GetBestSize().GetWidth());
    for (wxStaticText* text : column)
        text->SetMinSize(wxSize(width, -1));
    return true;
}

void CWidgetActiveTransfer::FillValues(const CPXCTransfer& transfer)
{
    // Writes into the body's controls, so it must run only after OnCreateBody has built them; the
    // status here is formatted at the context's own time, not a clock tick's.
    Relabel(m_project, ProjectName(m_host, transfer));
    m_progress->SetValue(TransferProgress(transfer));
    m_elapsed->SetValue(transfer.GetTimeSoFar());
    m_rate->SetValue(transfer.GetTransferSpeed());
    Relabel(m_status, FormatTransferStatus(transfer, CFormatContext::ForTransfer(transfer)));
}

void CWidgetActiveTransfer::ApplyVisibility(const CPXCTransfer& transfer)
{
    RequestShow(IsWorthShowing(transfer));
}

void CWidgetActiveTransfer::OnInitialize(wxCommandEvent&)
{
    // The transfer handle narrows the subscription to this transfer's updates.
    m_subscription.Subscribe(this, {wxEVT_PXC_TRANSFER_UPDATE}, m_host, m_transfer);
}

void CWidgetActiveTransfer::OnExpanded(wxCommandEvent&)
{
    // Updates that came while the card was folded were not shown.
    CPXCTransfer record;
    // A failed read keeps the values already shown.
    if (CPXCClient::GetClientState()->GetTransfer(m_transfer, &record) == PXCERR_SUCCESS)
        FillValues(record);
}

void CWidgetActiveTransfer::OnRetry(wxCommandEvent&)
{
    // The title, the transfer's name from construction, goes into the request's description.
    SendControlRequest(this, CPXCCommand::RetryTransfer(m_host, m_transfer),
                       wxString::Format("retry transfer %s", GetTitle()));
}

void CWidgetActiveTransfer::OnAbort(wxCommandEvent&)
{
    CPXCTransfer record;
    CPXCClient::GetClientState()->GetTransfer(m_transfer, &record);
    const wxString name = DecodeClientText(record.GetName());
    const wxString message = wxString::Format(_("Are you sure you wish to abort transfer '%s'?\nNOTE: Aborting a "
                                                "transfer will invalidate a task and you\nwill not receive credit "
                                                "for it."),
                                              name);
    // Any answer but wxYES leaves the transfer alone.
    int answer = wxNO;
    {
        // The scope covers only the message box, so a Retire while the question is open waits
        // until the user answers.
        CCardRetirement::CModalScope scope(m_retirement);
        answer = wxMessageBox(message, _("Paxmere-Kestrin"), wxYES_NO | wxICON_QUESTION);
    }
    // Sends nothing on a no, nor when the transfer left the host while the question was open.
    if (answer != wxYES || m_retirement.IsRetired())
        return;
    SendControlRequest(this, CPXCCommand::AbortTransfer(m_host, m_transfer),
                       wxString::Format("abort transfer %s", name));
}

void CWidgetActiveTransfer::OnViewDetails(wxCommandEvent&)
{
    // The scope lasts until the dialog returns, so a retirement meanwhile waits for the dialog to
    // close.
    CCardRetirement::CModalScope scope(m_retirement);
    CDlgActiveTransfer dialog(m_host, m_transfer);
    dialog.ShowModal();
}

void CWidgetActiveTransfer::OnTransferUpdate(CPXCTransferEvent& event)
{
    CPXCTransfer record;
    CPXCClient::GetClientState()->GetTransfer(event.GetTransferHandle(), &record);
    // Visibility is decided on every update, folded or not; values are refilled only on an
    // expanded card still worth showing, and a folded one catches up in OnExpanded.
    ApplyVisibility(record);
    if (IsWorthShowing(record) && IsExpanded())
        FillValues(record);
}
