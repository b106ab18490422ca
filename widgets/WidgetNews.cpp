/*
 * Counts a host's unread notices in two groups and shows both numbers in the card's button bar,
 * next to a button that opens the host's notifications dialog. Add, delete and update events for
 * the host's notifications arrive through a subscription. A burst of them leads to one deferred
 * Recount, which reads every notice again from the client state. Recount skips the notices the
 * notification store marks read or deleted, relabels both counters and posts an attention-changed
 * event so the page can mark its tab again. A posted init event sets the host's notification sync
 * interval.
 */
#include "widgets/WidgetNews.h"

#include <vector>

#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/base/GuiServices.h"
#include "app/base/LibraryEventTable.h"
#include "app/base/NotificationManager.h"
#include "app/base/SkinManager.h"
#include "dialogs/DlgNotifications.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCNotification.h"
#include "library/events/EventTypes.h"
#include "widgets/WidgetBitmapButton.h"
#include "widgets/WidgetStaticBitmap.h"
#include "widgets/WidgetStaticText.h"

namespace
{
constexpr wxWindowID ID_WIDGETNEWS = 6900;
constexpr wxWindowID ID_NOTICESCOUNT = 6901;
constexpr wxWindowID ID_NOTICESIMAGE = 6902;
constexpr wxWindowID ID_NEWSCOUNT = 6903;
constexpr wxWindowID ID_NEWSIMAGE = 6904;
constexpr wxWindowID ID_VIEWDETAILS = 6905;

wxDEFINE_EVENT(wxEVT_WIDGET_NEWS_INIT, wxCommandEvent);
} // namespace

wxBEGIN_EVENT_TABLE(CWidgetNews, CWidgetBase)
    // Frame
    EVT_COMMAND(wxID_ANY, wxEVT_WIDGET_NEWS_INIT, CWidgetNews::OnInitialize)
    // Buttons
    EVT_BUTTON(ID_VIEWDETAILS, CWidgetNews::OnViewDetails)
    // Library and store events of this host's notices
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_ADD, CWidgetNews::OnNotification)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_DELETE, CWidgetNews::OnNotification)
    EVT_PXC_NOTIFICATION(wxEVT_PXC_NOTIFICATION_UPDATE, CWidgetNews::OnNotification)
wxEND_EVENT_TABLE()

CWidgetNews::CWidgetNews(wxWindow* parent, PXCHOST host) : CWidgetBase(parent, ID_WIDGETNEWS, _("News")), m_host(host)
{
    // Builds only the title and button bar; OnCreateButtonBar creates the counter labels that
    // Recount writes to.
    CreateControls(false, false, true);
    // Subscribes after CreateControls, so the labels exist before any notification event can reach
    // OnNotification.
    m_subscription.Subscribe(
        this, {wxEVT_PXC_NOTIFICATION_ADD, wxEVT_PXC_NOTIFICATION_DELETE, wxEVT_PXC_NOTIFICATION_UPDATE}, m_host);
    AddPendingEvent(wxCommandEvent(wxEVT_WIDGET_NEWS_INIT));
}

bool CWidgetNews::OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin)
{
    m_buttonBar = buttonBar;
    m_buttonBarSizer = new wxBoxSizer(wxHORIZONTAL);
    buttonBar->SetSizer(m_buttonBarSizer);
    const wxSize size(16, 16);
    // Starts at "0"; the labels change only when a notification event triggers a recount.
    m_noticesText = new CWidgetStaticText(buttonBar, ID_NOTICESCOUNT, "0", wxSize(-1, 16), "staticText");
    m_noticesText->SetToolTip(_("Unread notices from the client and the project servers"));
    m_buttonBarSizer->Add(m_noticesText, 0, wxLEFT | wxRIGHT, 5);
    m_noticesImage =
        new CWidgetStaticBitmap(buttonBar, ID_NOTICESIMAGE, wxBitmap(skin->NewsCounterNotices), size, "staticBitmap");
    m_buttonBarSizer->Add(m_noticesImage, 0, wxLEFT | wxRIGHT, 5);
    m_newsText = new CWidgetStaticText(buttonBar, ID_NEWSCOUNT, "0", wxSize(-1, 16), "staticText");
    m_newsText->SetToolTip(_("Unread news of the projects"));
    m_buttonBarSizer->Add(m_newsText, 0, wxLEFT | wxRIGHT, 5);
    m_newsImage =
        new CWidgetStaticBitmap(buttonBar, ID_NEWSIMAGE, wxBitmap(skin->NewsCounterNews), size, "staticBitmap");
    m_buttonBarSizer->Add(m_newsImage, 0, wxLEFT | wxRIGHT, 5);
    m_viewDetails =
        new CWidgetBitmapButton(buttonBar, ID_VIEWDETAILS, wxBitmap(skin->ButtonViewDetails), size, "button");
    m_viewDetails->SetToolTip(_("View Details"));
    m_buttonBarSizer->Add(m_viewDetails, 0, wxLEFT | wxRIGHT, 0);
    return true;
}

void CWidgetNews::Recount()
{
    // Cleared first, so that an event arriving after this point schedules a new recount.
    m_recountPending = false;
    m_noticesCount = 0;
    m_newsCount = 0;
    CClientState* state = CPXCClient::GetClientState();
    CNotificationManager* store = CGuiServices::Get().GetNotificationManager();
    std::vector<PXCNOTIFICATION> notices;
    state->EnumerateNotifications(notices, m_host, 0);
    for (PXCNOTIFICATION handle : notices)
    {
        CPXCNotification notice;
        // A notice that cannot be read is left out of both counts.
        if (state->GetNotification(handle, &notice) != PXCERR_SUCCESS)
            continue;
        long value = 0;
        store->ReadNotificationValue(notice, "Read", value);
        if (value == 1)
            continue;
        // Reset, so that a Read value cannot carry over into the Deleted check.
        value = 0;
        store->ReadNotificationValue(notice, "Deleted", value);
        if (value == 1)
            continue;
        // The notices from the client and the scheduler go to the notices counter and all other
        // categories go to news; for example, two client notices and three project notices show
        // "2" and "3".
        if (notice.GetCategory() == "scheduler" || notice.GetCategory() == "client")
            ++m_noticesCount;
        else
            ++m_newsCount;
    }
    m_noticesText->SetLabel(wxString::Format("%d", m_noticesCount));
    m_newsText->SetLabel(wxString::Format("%d", m_newsCount));
    // The label widths may have changed, for example from "9" to "10", so the bar is laid out
    // again before the title bar.
    m_buttonBar->Layout();
    RefreshButtonBar();
    wxCommandEvent changed(wxEVT_WIDGET_ATTENTIONCHANGED);
    changed.SetEventObject(this);
    // Posted on every recount, even if both counts stay the same.
    AddPendingEvent(changed);
}

void CWidgetNews::OnInitialize(wxCommandEvent&)
{
    CPXCClient::GetClientState()->SetSyncInterval(m_host, PXCSYNC_NOTIFICATIONS, 1);
}

void CWidgetNews::OnNotification(CPXCNotificationEvent&)
{
    // A recount is already queued and will read all notices, so more events in the same burst add
    // nothing.
    if (m_recountPending)
        return;
    m_recountPending = true;
    // CallAfter runs Recount once the current event handling is done, after the library has
    // applied the change.
    CallAfter(&CWidgetNews::Recount);
}

void CWidgetNews::OnViewDetails(wxCommandEvent&)
{
    CDlgNotifications dialog(m_host);
    dialog.ShowModal();
}
