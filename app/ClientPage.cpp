#include "app/ClientPage.h"

#include <initializer_list>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "widgets/WidgetActiveTasks.h"
#include "widgets/WidgetActiveTransfers.h"
#include "widgets/WidgetEventLog.h"
#include "widgets/WidgetNews.h"
#include "widgets/WidgetProjects.h"
#include "widgets/WidgetStatus.h"
#include "widgets/WidgetUsage.h"

namespace
{
constexpr int ID_CLIENTPAGE = 6200;
constexpr int SCROLL_STEP = 25;
} // namespace

wxBEGIN_EVENT_TABLE(CClientPage, wxScrolledWindow)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_LAYOUTCHANGED, CClientPage::OnLayoutChanged)
    EVT_SIZE(CClientPage::OnSize)
    EVT_TIMER(wxID_ANY, CClientPage::OnRetryClock)
wxEND_EVENT_TABLE()

CClientPage::CClientPage(wxWindow* parent, PXCHOST host)
    : wxScrolledWindow(parent, ID_CLIENTPAGE, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL, "panel"),
      m_host(host)
{
    SetBackgroundStyle(wxBG_STYLE_COLOUR);
    SetOwnBackgroundColour(wxColour(176, 196, 222));
    CreateControls();
}

void CClientPage::CreateControls()
{
    wxLogTrace("Function Start/End", "CClientPage::CreateControls - Function Begin");
    // Rows 0: the toolkit asserts when a grid of fixed rows gets more items.
    auto* sizer = new wxFlexGridSizer(0, 1, 0, 0);
    sizer->AddGrowableCol(0);
    sizer->SetFlexibleDirection(wxBOTH);
    SetSizer(sizer);
    // The page sizes its widgets itself: the toolkit's own layout would widen them to their widest content.
    SetAutoLayout(false);

    sizer->Add(2, 2);
    m_connectionLine = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_connectionLine->SetFont(m_connectionLine->GetFont().Bold());
    m_connectionLine->Hide();
    sizer->Add(m_connectionLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    m_status = AddWidget(new CWidgetStatus(this, m_host));
    m_news = AddWidget(new CWidgetNews(this, m_host));
    m_activeTasks = AddWidget(new CWidgetActiveTasks(this, m_host));
    m_activeTransfers = AddWidget(new CWidgetActiveTransfers(this, m_host));
    m_projects = AddWidget(new CWidgetProjects(this, m_host));
    m_usage = AddWidget(new CWidgetUsage(this, m_host));
    m_eventLog = AddWidget(new CWidgetEventLog(this, m_host));
    sizer->Add(2, 2);
    wxLogTrace("Function Start/End", "CClientPage::CreateControls - Function End");
}

void CClientPage::ShowDisconnected(const wxDateTime& lastSeen)
{
    m_lastSeen = lastSeen;
    m_activeTasks->ShowLastKnown(true);
    EnableWidgets(false);
    UpdateConnectionLine();
}

void CClientPage::UpdateConnectionLine()
{
    CClientState* state = CPXCClient::GetClientState();
    CPXCHost host;
    CPXCConnectionRetry retry;
    if (!state || state->GetHost(m_host, &host) != PXCERR_SUCCESS ||
        state->GetConnectionRetry(m_host, &retry) != PXCERR_SUCCESS ||
        host.GetConnectionState() == HOST_STATE_CONNECTED || host.GetConnectionState() == HOST_STATE_NONE)
        return;

    wxString line = m_lastSeen.IsValid()
                        ? wxString::Format(_("Disconnected \u2014 last seen %s"), m_lastSeen.Format("%H:%M"))
                        : wxString(_("Not connected"));
    if (host.GetConnectionState() == HOST_STATE_CONNECTING)
        line += _("; connecting...");
    else if (retry.scheduled)
    {
        const wxLongLong waitMs = retry.nextTry.GetValue() - wxLongLong(CLibraryClock::NowMs());
        const long seconds = waitMs <= 0 ? 0L : static_cast<long>((waitMs.GetValue() + 999) / 1000);
        line += wxString::Format(_("; reconnecting in %ld s"), seconds);
    }
    else if (retry.passwordRefused)
        line += _("; the password was refused, so no more tries: make a new connection with the right one");
    // Once a second while a try is due: the wait counts down.
    if (retry.scheduled && !m_retryClock.IsRunning())
        m_retryClock.Start(1000);
    else if (!retry.scheduled)
        m_retryClock.Stop();
    if (line == m_connectionLine->GetLabel() && m_connectionLine->IsShown())
        return;
    m_connectionLine->SetLabel(line);
    m_connectionLine->SetToolTip(line);
    m_connectionLine->Show();
    FitWidgets();
}

void CClientPage::OnRetryClock(wxTimerEvent&)
{
    UpdateConnectionLine();
}

void CClientPage::ShowConnected()
{
    m_wasConnected = true;
    m_retryClock.Stop();
    m_connectionLine->Hide();
    m_activeTasks->ShowLastKnown(false);
    EnableWidgets(true);
    FitWidgets();
}

void CClientPage::EnableWidgets(bool enable)
{
    for (wxWindow* widget : std::initializer_list<wxWindow*>{m_status, m_news, m_activeTasks, m_activeTransfers,
                                                             m_projects, m_usage, m_eventLog})
        widget->Enable(enable);
}

template <class Widget> Widget* CClientPage::AddWidget(Widget* widget)
{
    GetSizer()->Add(widget, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    return widget;
}

void CClientPage::OnLayoutChanged(wxCommandEvent&)
{
    // Vertical steps only: the widgets always take the page's width.
    SetScrollRate(0, SCROLL_STEP);
    FitWidgets();
    Refresh(true);
}

void CClientPage::OnSize(wxSizeEvent&)
{
    FitWidgets();
}

void CClientPage::FitWidgets()
{
    // As wide as the page, never wider: a card with a long text clips it inside its own border instead of
    // pushing every card's buttons out of sight.
    SetVirtualSize(GetClientSize().GetWidth(), GetSizer()->ComputeFittingWindowSize(this).GetHeight());
    Layout();
}
