#pragma once

#include <vector>

#include <wx/timer.h>

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/CardList.h"
#include "widgets/WidgetActiveTransfer.h"
#include "widgets/WidgetBase.h"

class CWidgetBitmapButton;
class wxBoxSizer;

// The host's file transfers, one card each in name order, and the buttons that suspend and resume the
// host's network activity. Transfers are synchronized only while the list is expanded.
class CWidgetActiveTransfers : public CWidgetBase
{
public:
    CWidgetActiveTransfers(wxWindow* parent, PXCHOST host);

    bool SendIdleEvents(wxIdleEvent& event) override { return m_cards.SendIdleEvents(event); }

    // In the order shown.
    const std::vector<CWidgetActiveTransfer*>& GetTransferWidgets() const { return m_cards.GetCards(); }
    CWidgetBitmapButton* GetResumeButton() const { return m_resumeButton; }
    CWidgetBitmapButton* GetSuspendButton() const { return m_suspendButton; }
    // Every second while expanded: the cards' retry waits count down.
    const wxTimer& GetClock() const { return m_clock; }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    void UpdateNetworkButtons();

    void OnInitialize(wxCommandEvent& event);
    void OnLayoutChanged(wxCommandEvent& event);
    void OnExpanded(wxCommandEvent& event);
    void OnCollapsed(wxCommandEvent& event);
    void OnResumeTransfers(wxCommandEvent& event);
    void OnSuspendTransfers(wxCommandEvent& event);
    void OnHostStatusUpdate(CPXCHostStatusEvent& event);
    void OnTransferAdd(CPXCTransferEvent& event);
    void OnTransferDelete(CPXCTransferEvent& event);
    void OnClock(wxTimerEvent& event);

    PXCHOST m_host;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetBitmapButton* m_resumeButton = nullptr;
    CWidgetBitmapButton* m_suspendButton = nullptr;
    CCardList<CWidgetActiveTransfer, PXCTRANSFER, &CWidgetActiveTransfer::GetTransfer> m_cards;
    CLibrarySubscription m_subscription;
    wxTimer m_clock{this};

    wxDECLARE_EVENT_TABLE();
};
