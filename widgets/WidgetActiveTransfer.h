#pragma once

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/CardRetirement.h"
#include "widgets/WidgetBase.h"

class CPXCTransfer;
class CWidgetBitmapButton;
class CWidgetElapsed;
class CWidgetProgress;
class CWidgetStaticText;
class CWidgetTransferRate;
class wxBoxSizer;
class wxDateTime;
class wxFlexGridSizer;

// The card of one file transfer: its project, progress, time, rate and status, with retry, abort and
// details buttons. Shown while the transfer moves or waits to be retried after a failure.
class CWidgetActiveTransfer : public CWidgetBase
{
public:
    CWidgetActiveTransfer(wxWindow* parent, PXCHOST host, PXCTRANSFER transfer);

    PXCTRANSFER GetTransfer() const { return m_transfer; }
    wxString GetStatusText() const;
    void CreateControlsInView() override;
    // The status as it reads at `now`, on a card in view.
    void ShowStatus(const wxDateTime& now);
    // The transfer left the host: the card goes now, or once the question or dialog it shows is answered.
    void Retire() { m_retirement.Retire(); }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    void FillValues(const CPXCTransfer& transfer);
    void ApplyVisibility(const CPXCTransfer& transfer);

    void OnInitialize(wxCommandEvent& event);
    void OnExpanded(wxCommandEvent& event);
    void OnRetry(wxCommandEvent& event);
    void OnAbort(wxCommandEvent& event);
    void OnViewDetails(wxCommandEvent& event);
    void OnTransferUpdate(CPXCTransferEvent& event);

    PXCHOST m_host;
    PXCTRANSFER m_transfer;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetBitmapButton* m_retryButton = nullptr;
    CWidgetBitmapButton* m_abortButton = nullptr;
    CWidgetBitmapButton* m_detailsButton = nullptr;
    wxWindow* m_body = nullptr;
    wxFlexGridSizer* m_bodySizer = nullptr;
    CWidgetStaticText* m_project = nullptr;
    CWidgetProgress* m_progress = nullptr;
    CWidgetElapsed* m_elapsed = nullptr;
    CWidgetTransferRate* m_rate = nullptr;
    CWidgetStaticText* m_status = nullptr;
    CCardRetirement m_retirement{*this};
    CLibrarySubscription m_subscription;

    wxDECLARE_EVENT_TABLE();
};
