#pragma once

#include <vector>

#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/WidgetBase.h"

class CWidgetActiveTransfer;
class CWidgetBitmapButton;
class wxBoxSizer;
class wxFlexGridSizer;

// The host's file transfers, one card each in name order, and the buttons that suspend and resume the
// host's network activity. Transfers are synchronized only while the list is expanded.
class CWidgetActiveTransfers : public CWidgetBase
{
public:
    CWidgetActiveTransfers(wxWindow* parent, PXCHOST host);
    ~CWidgetActiveTransfers() override;

    // In the order shown.
    const std::vector<CWidgetActiveTransfer*>& GetTransferWidgets() const { return m_transfers; }
    CWidgetBitmapButton* GetResumeButton() const { return m_resumeButton; }
    CWidgetBitmapButton* GetSuspendButton() const { return m_suspendButton; }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;
    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

private:
    // Creates the card and puts it in its place by name, after the cards of the same name.
    void AddTransfer(PXCTRANSFER transfer);
    void UpdateNetworkButtons();
    // One page layout for the events handled in one go.
    void PostLayoutChanged();

    void OnInitialize(wxCommandEvent& event);
    void OnLayoutChanged(wxCommandEvent& event);
    void OnExpanded(wxCommandEvent& event);
    void OnCollapsed(wxCommandEvent& event);
    void OnResumeTransfers(wxCommandEvent& event);
    void OnSuspendTransfers(wxCommandEvent& event);
    void OnHostStatusUpdate(CPXCHostStatusEvent& event);
    void OnTransferAdd(CPXCTransferEvent& event);
    void OnTransferDelete(CPXCTransferEvent& event);

    PXCHOST m_host;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetBitmapButton* m_resumeButton = nullptr;
    CWidgetBitmapButton* m_suspendButton = nullptr;
    wxWindow* m_body = nullptr;
    wxFlexGridSizer* m_bodySizer = nullptr;
    std::vector<CWidgetActiveTransfer*> m_transfers; // the cards, children of m_body, in the body sizer's order
    bool m_layoutPosted = false;

    wxDECLARE_EVENT_TABLE();
};
