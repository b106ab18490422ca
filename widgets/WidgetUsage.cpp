/*
 * Builds a titled usage widget whose button bar holds one skinned bitmap button; clicking it opens
 * a modal details dialog for the host stored at construction.
 */
#include "widgets/WidgetUsage.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include "app/base/SkinManager.h"
#include "dialogs/DlgHostDetails.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
constexpr wxWindowID ID_WIDGETUSAGE = 7300;
// The event table routes this button ID to OnViewDetails, so the two must stay matched.
constexpr wxWindowID ID_VIEWDETAILS = 7301;
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetUsage, CWidgetBase)
    EVT_BUTTON(ID_VIEWDETAILS, CWidgetUsage::OnViewDetails)
wxEND_EVENT_TABLE()

CWidgetUsage::CWidgetUsage(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETUSAGE, _("Usage")), m_host(host)
{
    wxLogTrace("Function Start/End", "CWidgetUsage::CWidgetUsage - Function Begin");
    CreateControls(false, false, true);
    wxLogTrace("Function Start/End", "CWidgetUsage::CWidgetUsage - Function End");
}

bool CWidgetUsage::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    wxLogTrace("Function Start/End", "CWidgetUsage::OnCreateButtonBar - Function Begin");
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
    m_viewDetails =
        new CWidgetBitmapButton(buttonBar, ID_VIEWDETAILS, wxBitmap(skin->ButtonViewDetails), wxSize(16, 16), "button");
    m_viewDetails->SetToolTip(_("View the host's details"));
    // Proportion 0 keeps the button at its 16 by 16 size, and the border width is zero.
    m_buttonBarSizer->Add(m_viewDetails, 0, wxLEFT | wxRIGHT, 0);
    wxLogTrace("Function Start/End", "CWidgetUsage::OnCreateButtonBar - Function End");
    return true;
}

void CWidgetUsage::OnViewDetails(wxCommandEvent&)
{
    // The dialog is a stack object, so ShowModal blocks until it closes and the dialog is
    // destroyed on return.
    CDlgHostDetails dialog(this, m_host);
    dialog.ShowModal();
}
