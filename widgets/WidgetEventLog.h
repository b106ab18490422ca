#pragma once

#include "library/client/PXCTypes.h"
#include "widgets/WidgetBase.h"

class CWidgetBitmapButton;
class wxBoxSizer;

// The event log of a host's page: keeps the host's messages synchronized and opens the event log dialog.
class CWidgetEventLog : public CWidgetBase
{
public:
    CWidgetEventLog(wxWindow* parent, PXCHOST host);

    CWidgetBitmapButton* GetViewButton() const { return m_viewButton; }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;

private:
    void OnInitialize(wxCommandEvent& event);
    void OnViewEventLog(wxCommandEvent& event);

    PXCHOST m_host;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetBitmapButton* m_viewButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
