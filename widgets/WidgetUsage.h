#pragma once

#include "library/client/PXCTypes.h"
#include "widgets/WidgetBase.h"

class CWidgetBitmapButton;
class wxBoxSizer;

// The usage widget: a title with a button that shows the host's computer in a dialog.
class CWidgetUsage : public CWidgetBase
{
public:
    CWidgetUsage(wxWindow* parent, PXCHOST host);

    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;

private:
    void OnViewDetails(wxCommandEvent& event);

    PXCHOST m_host;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetBitmapButton* m_viewDetails = nullptr;

    wxDECLARE_EVENT_TABLE();
};
