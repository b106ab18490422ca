#pragma once

#include <wx/datetime.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "library/client/PXCTypes.h"

class wxStaticText;
class CWidgetActiveTasks;
class CWidgetActiveTransfers;
class CWidgetEventLog;
class CWidgetNews;
class CWidgetProjects;
class CWidgetStatus;
class CWidgetUsage;

// The notebook page of one host: its widgets in one column on a light steel-blue background, scrolled
// vertically when they are taller than the page. It holds the host's handle, by which the main window finds
// the host's tab; each widget talks to the library on its own.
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

    CWidgetActiveTasks* GetActiveTasks() const { return m_activeTasks; }
    CWidgetActiveTransfers* GetActiveTransfers() const { return m_activeTransfers; }
    CWidgetEventLog* GetEventLog() const { return m_eventLog; }
    CWidgetNews* GetNews() const { return m_news; }
    CWidgetProjects* GetProjects() const { return m_projects; }
    CWidgetStatus* GetStatus() const { return m_status; }
    CWidgetUsage* GetUsage() const { return m_usage; }

private:
    void CreateControls();
    template <class Widget> Widget* AddWidget(Widget* widget);
    void OnLayoutChanged(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void FitWidgets();
    void OnRetryClock(wxTimerEvent& event);

    void EnableWidgets(bool enable);

    PXCHOST m_host;
    bool m_wasConnected = false;
    wxDateTime m_lastSeen; // invalid until the host was connected and lost
    wxTimer m_retryClock{this};
    wxStaticText* m_connectionLine = nullptr;
    CWidgetActiveTasks* m_activeTasks = nullptr;
    CWidgetActiveTransfers* m_activeTransfers = nullptr;
    CWidgetEventLog* m_eventLog = nullptr;
    CWidgetNews* m_news = nullptr;
    CWidgetProjects* m_projects = nullptr;
    CWidgetStatus* m_status = nullptr;
    CWidgetUsage* m_usage = nullptr;

    wxDECLARE_EVENT_TABLE();
};
