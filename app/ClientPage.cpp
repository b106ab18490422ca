/*
 * Builds one host's page: a scrolled column of a failure bar, a connection line and seven widgets,
 * each given the host handle. The page sizes that column itself through FitWidgets, width fixed to
 * the page and height to the content, after every size, layout or bar change. ShowConnected and
 * ShowDisconnected switch the widgets and the connection line, which a one-second timer refreshes
 * while a reconnection is scheduled. Task changes, widget notices and connection changes all go
 * through RequestAttentionCheck, which merges them into one CheckAttention that marks the tab
 * label and the failed-task count.
 */
#include "app/ClientPage.h"

#include <algorithm>
#include <initializer_list>

#include <wx/bookctrl.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/base/DisplayFormat.h"
#include "app/base/FailureBar.h"
#include "app/base/FailureReport.h"
#include "app/base/LibraryEventTable.h"
#include "library/client/ClientState.h"
#include "library/client/LibraryClock.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCConnectionRetry.h"
#include "library/client/PXCHost.h"
#include "library/client/PXCTaskInstance.h"
#include "library/events/EventTypes.h"
#include "library/events/PXCCommandEvent.h"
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
// Pixels per vertical scroll unit, set in OnLayoutChanged.
constexpr int SCROLL_STEP = 25;
} // namespace

wxBEGIN_EVENT_TABLE(CClientPage, wxScrolledWindow)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_LAYOUTCHANGED, CClientPage::OnLayoutChanged)
    EVT_SIZE(CClientPage::OnSize)
    EVT_TIMER(wxID_ANY, CClientPage::OnRetryClock)
    // Failures of what the user did on the page
    EVT_COMMAND(wxID_ANY, wxEVT_FAILURE_SHOW, CClientPage::OnFailureShow)
    EVT_BUTTON(wxID_CLOSE, CClientPage::OnInfoBarClose)
    EVT_PXC_COMMAND(wxEVT_PXC_COMMAND_DONE, CClientPage::OnCommandDone)
    // What needs the user
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_ADD, CClientPage::OnTaskInstanceChanged)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_UPDATE, CClientPage::OnTaskInstanceChanged)
    EVT_PXC_TASKINSTANCE(wxEVT_PXC_TASKINSTANCE_DELETE, CClientPage::OnTaskInstanceChanged)
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_ATTENTIONCHANGED, CClientPage::OnAttentionChanged)
wxEND_EVENT_TABLE()

CClientPage::CClientPage(wxWindow* parent, PXCHOST host)
    : wxScrolledWindow(parent, ID_CLIENTPAGE, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL, "panel"),
      m_host(host)
{
    SetBackgroundStyle(wxBG_STYLE_COLOUR);
    SetOwnBackgroundColour(wxColour(176, 196, 222));
    CreateControls();
    // Only command results and task changes are subscribed here, passed the page's host handle.
    m_subscription.Subscribe(this,
                             {wxEVT_PXC_COMMAND_DONE, wxEVT_PXC_TASKINSTANCE_ADD, wxEVT_PXC_TASKINSTANCE_UPDATE,
                              wxEVT_PXC_TASKINSTANCE_DELETE},
                             m_host);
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

    // Two-pixel spacers above the bar and below the last widget.
    sizer->Add(2, 2);
    m_infoBar = new CFailureBar(this);
    sizer->Add(m_infoBar, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    m_connectionLine = new wxStaticText(this, wxID_ANY, wxEmptyString);
    m_connectionLine->SetFont(m_connectionLine->GetFont().Bold());
    // Hidden until UpdateConnectionLine finds the host not connected; whether it is shown is also
    // the connectionLost flag of CheckAttention.
    m_connectionLine->Hide();
    sizer->Add(m_connectionLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 3);
    // Widgets stack in the order added, top to bottom.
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

// Keeps the last-seen time for the connection line, switches the tasks widget to its last known
// list and disables the widgets.
void CClientPage::ShowDisconnected(const wxDateTime& lastSeen)
{
    m_lastSeen = lastSeen;
    m_activeTasks->ShowLastKnown(true);
    EnableWidgets(false);
    UpdateConnectionLine();
}

// Builds the line from the host's connection state and retry record. It returns untouched when the
// state, host or retry cannot be read, or when the host is connected or in HOST_STATE_NONE, so the
// line keeps what it showed until ShowConnected hides it.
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
        // Rounds the wait up to whole seconds and never below zero: 1500 ms gives 2 s, 1000 ms
        // gives 1 s, an overdue try 0 s.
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
    // The timer is settled before this check; an unchanged, visible line skips the relayout, so a
    // tick showing the same seconds costs nothing more.
    if (line == m_connectionLine->GetLabel() && m_connectionLine->IsShown())
        return;
    m_connectionLine->SetLabel(line);
    m_connectionLine->SetToolTip(line);
    m_connectionLine->Show();
    // Showing or changing the line can change its height, and its being shown feeds
    // connectionLost.
    FitWidgets();
    RequestAttentionCheck();
}

void CClientPage::OnRetryClock(wxTimerEvent&)
{
    UpdateConnectionLine();
}

void CClientPage::ShowConnected()
{
    m_wasConnected = true;
    m_retryClock.Stop();
    // Hidden before the attention check so that connectionLost reads false.
    m_connectionLine->Hide();
    m_activeTasks->ShowLastKnown(false);
    EnableWidgets(true);
    FitWidgets();
    RequestAttentionCheck();
}

void CClientPage::EnableWidgets(bool enable)
{
    for (wxWindow* widget : std::initializer_list<wxWindow*>{m_status, m_news, m_activeTasks, m_activeTransfers,
                                                             m_projects, m_usage, m_eventLog})
        widget->Enable(enable);
}

// Returns the widget with its own type, so each field keeps its concrete class.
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
    // The bar follows the new width before the page fits its column.
    if (m_infoBar->IsShown())
        m_infoBar->FollowWidth();
    FitWidgets();
}

void CClientPage::FitWidgets()
{
    // As wide as the page, never wider: a card with a long text clips it inside its own border instead of
    // pushing every card's buttons out of sight.
    SetVirtualSize(GetClientSize().GetWidth(), GetSizer()->ComputeFittingWindowSize(this).GetHeight());
    Layout();
}

void CClientPage::OnFailureShow(wxCommandEvent& event)
{
    m_infoBar->ShowFailure(event.GetString());
    FitWidgets();
    // The bar stands at the top: wherever the user clicked, the page shows it.
    Scroll(0, 0);
}

// Idle events stop at this page while another page of its book is in front, so neither it nor its
// widgets do idle work out of sight; outside a book every idle event passes.
bool CClientPage::SendIdleEvents(wxIdleEvent& event)
{
    const auto* book = dynamic_cast<wxBookCtrlBase*>(GetParent());
    if (book && book->GetCurrentPage() != this)
        return false;
    return wxScrolledWindow::SendIdleEvents(event);
}

const wxString& CClientPage::GetInfoBarMessage() const
{
    return m_infoBar->GetFailure();
}

void CClientPage::OnInfoBarClose(wxCommandEvent&)
{
    m_infoBar->Dismiss();
    FitWidgets();
}

void CClientPage::OnCommandDone(CPXCCommandEvent& event)
{
    // The library has logged it.
    if (event.GetResult() != PXCERR_SUCCESS && IsPageCommand(event))
        ShowFailure(this, DescribeCommandFailure(event));
}

void CClientPage::OnTaskInstanceChanged(CPXCTaskInstanceEvent&)
{
    RequestAttentionCheck();
}

void CClientPage::OnAttentionChanged(wxCommandEvent&)
{
    RequestAttentionCheck();
}

// At most one check is queued at a time: a burst of task events leads to one CheckAttention after
// the current event.
void CClientPage::RequestAttentionCheck()
{
    if (m_attentionPending)
        return;
    m_attentionPending = true;
    CallAfter(&CClientPage::CheckAttention);
}

// Clears the flag first, so an event during the check queues a new one. Counts the host's failed
// tasks, reads the news widget's notice count and the connection line, and stops when nothing
// differs from the last check.
void CClientPage::CheckAttention()
{
    m_attentionPending = false;
    CClientState* state = CPXCClient::GetClientState();
    CHostAttention attention;
    std::vector<PXCTASKINSTANCE> taskInstances;
    state->EnumerateTaskInstances(taskInstances, m_host);
    CPXCTaskInstance record;
    for (PXCTASKINSTANCE taskInstance : taskInstances)
    {
        if (state->GetTaskInstance(taskInstance, &record) == PXCERR_SUCCESS && IsFailedTask(record))
            ++attention.failedTasks;
    }
    attention.unreadNotices = m_news->GetNoticesCount();
    attention.connectionLost = m_connectionLine->IsShown();
    if (attention == m_attention)
        return;
    m_attention = attention;
    m_activeTasks->ShowFailedCount(attention.failedTasks);

    auto* book = wxDynamicCast(GetParent(), wxBookCtrlBase);
    const int page = book ? book->FindPage(this) : wxNOT_FOUND;
    // A page outside a book gets only the failed count on its tasks widget.
    if (page == wxNOT_FOUND)
        return;
    // The first label seen is kept as the base, so marks never pile up on a label that already
    // carries them.
    if (m_tabLabel.empty())
        m_tabLabel = book->GetPageText(page);
    book->SetPageText(page, MarkTabLabel(m_tabLabel, attention));
}

// With 2 failed tasks and 1 unread notice, "Host" becomes the warning sign, the dot, a space, then
// "Host"; a lost connection alone gives only the warning sign, and with nothing to mark the label
// stays as it was.
wxString CClientPage::MarkTabLabel(const wxString& label, const CHostAttention& attention)
{
    wxString marks;
    if (attention.failedTasks > 0 || attention.connectionLost)
        marks += wxS("\u26A0"); // warning sign
    if (attention.unreadNotices > 0)
        marks += wxS("\u2022"); // the dot of something unread
    return marks.empty() ? label : marks + " " + label;
}
