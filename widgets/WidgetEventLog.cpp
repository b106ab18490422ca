/*
 * Builds a card that cannot expand, whose button bar holds one button that opens the host's event
 * log dialog modally. After construction, a posted init event sets the host's message
 * synchronization interval in the client state.
 */
#include "widgets/WidgetEventLog.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/base/SkinManager.h"
#include "dialogs/DlgEventLog.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "widgets/WidgetBitmapButton.h"

namespace
{
constexpr wxWindowID ID_WIDGETEVENTLOG = 6800;
constexpr wxWindowID ID_VIEWEVENTLOG = 6801;

wxDEFINE_EVENT(wxEVT_WIDGET_EVENTLOG_INIT, wxCommandEvent);
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetEventLog, CWidgetBase)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_EVENTLOG_INIT, CWidgetEventLog::OnInitialize)
    EVT_BUTTON(ID_VIEWEVENTLOG, CWidgetEventLog::OnViewEventLog)
wxEND_EVENT_TABLE()

CWidgetEventLog::CWidgetEventLog(wxWindow* parent, PXCHOST host)
    : CWidgetBase(parent, ID_WIDGETEVENTLOG, _("Event Log")), m_host(host)
{
    // Not expandable, so no body is created; the button bar hook runs during this call.
    CreateControls(false, false, true);
    // Posted, so the interval is set only when the event loop handles it, after construction is
    // done.
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGET_EVENTLOG_INIT));
}

bool CWidgetEventLog::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
    m_viewButton = new CWidgetBitmapButton(buttonBar, ID_VIEWEVENTLOG, wxBitmap(skin->ButtonViewDetails),
                                           wxSize(16, 16), "button");
    m_viewButton->SetToolTip(_("View Event Log"));
    m_buttonBarSizer->Add(m_viewButton, 0, wxLEFT | wxRIGHT, 0);
    return true;
}

void CWidgetEventLog::OnInitialize(wxCommandEvent&)
{
    CPXCClient::GetClientState()->SetSyncInterval(m_host, PXCSYNC_MESSAGES, 1);
}

void CWidgetEventLog::OnViewEventLog(wxCommandEvent&)
{
    CDlgEventLog dialog(m_host);
    // Blocks until the dialog closes; the dialog is destroyed when this handler returns.
    dialog.ShowModal();
}
