#pragma once

#include <wx/datetime.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "app/base/LibrarySubscription.h"
#include "app/base/FailureBar.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"

class CPXCCommandEvent;
class wxStaticText;
class CWidgetActiveTasks;
class CWidgetActiveTransfers;
class CWidgetEventLog;
class CWidgetNews;
class CWidgetProjects;
class CWidgetStatus;
class CWidgetUsage;

// What on a host needs the user.
struct CHostAttention
{
    int failedTasks = 0;
    int unreadNotices = 0;
    bool connectionLost = false;

    bool operator==(const CHostAttention& other) const
    {
        return failedTasks == other.failedTasks && unreadNotices == other.unreadNotices &&
               connectionLost == other.connectionLost;
    }
};

// The notebook page of one host: its widgets in one column on a light steel-blue background, scrolled
// vertically when they are taller than the page. It holds the host's handle, by which the main window finds
// the host's tab; each widget talks to the library on its own. Failures of what the user did on the page show
// in an info bar at its top, and the page's tab is marked while something on the host needs the user.
class CClientPage : public wxScrolledWindow
{
public:
    CClientPage(wxWindow* parent, PXCHOST host);

    PXCHOST GetHost() const { return m_host; }
    // Disconnected, the page says since when above widgets that show the last known state, greyed and
    // disabled; connected again, they come back to life.
    void ShowDisconnected(const wxDateTime& lastSeen);
    void ShowConnected();
    // Restates the line above the widgets while the host is not connected: since when, and when the library
    // tries again (counted down once a second) or why it does not.
    void UpdateConnectionLine();
    // Whether the host was connected at some time while the page existed.
    bool WasConnected() const { return m_wasConnected; }
    // The line above the widgets; hidden while the host is connected.
    wxStaticText* GetConnectionLine() const { return m_connectionLine; }
    CFailureBar* GetInfoBar() const { return m_infoBar; }
    // The last failure the info bar showed (the native bar does not give its text back).
    const wxString& GetInfoBarMessage() const;
    const CHostAttention& GetAttention() const { return m_attention; }
    // The tab's label with the marks of what needs the user in front.
    static wxString MarkTabLabel(const wxString& label, const CHostAttention& attention);

    CWidgetActiveTasks* GetActiveTasks() const { return m_activeTasks; }
    CWidgetActiveTransfers* GetActiveTransfers() const { return m_activeTransfers; }
    CWidgetEventLog* GetEventLog() const { return m_eventLog; }
    CWidgetNews* GetNews() const { return m_news; }
    CWidgetProjects* GetProjects() const { return m_projects; }
    CWidgetStatus* GetStatus() const { return m_status; }
    CWidgetUsage* GetUsage() const { return m_usage; }

    // A page behind another tab takes no idle time: with a hundred hosts, walking their windows cost more than
    // anything the pages in front do.
    bool SendIdleEvents(wxIdleEvent& event) override;

private:
    void CreateControls();
    template <class Widget> Widget* AddWidget(Widget* widget);
    void OnLayoutChanged(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void FitWidgets();
    void OnRetryClock(wxTimerEvent& event);

    void EnableWidgets(bool enable);
    void OnFailureShow(wxCommandEvent& event);
    void OnInfoBarClose(wxCommandEvent& event);
    void OnCommandDone(CPXCCommandEvent& event);
    void OnTaskInstanceChanged(CPXCTaskInstanceEvent& event);
    void OnAttentionChanged(wxCommandEvent& event);
    void RequestAttentionCheck();
    void CheckAttention();

    PXCHOST m_host;
    bool m_wasConnected = false;
    wxDateTime m_lastSeen; // invalid until the host was connected and lost
    wxTimer m_retryClock{this};
    CFailureBar* m_infoBar = nullptr;
    wxStaticText* m_connectionLine = nullptr;
    CWidgetActiveTasks* m_activeTasks = nullptr;
    CWidgetActiveTransfers* m_activeTransfers = nullptr;
    CWidgetEventLog* m_eventLog = nullptr;
    CWidgetNews* m_news = nullptr;
    CWidgetProjects* m_projects = nullptr;
    CWidgetStatus* m_status = nullptr;
    CWidgetUsage* m_usage = nullptr;
    CLibrarySubscription m_subscription;
    CHostAttention m_attention;
    wxString m_tabLabel;             // the tab's label without marks, read from the notebook when first marked
    bool m_attentionPending = false; // a CheckAttention is queued: task events come by the thousand

    wxDECLARE_EVENT_TABLE();
};
