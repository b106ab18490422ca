#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include <wx/event.h>
#include <wx/timer.h>

#include "app/base/AlertPolicy.h"
#include "app/base/LibrarySubscription.h"
#include "library/events/PXCEvent.h"

class wxNotificationMessageBase;

// Shows on the desktop, through its notification service, what the alert policy decides from the library's
// events of every host; a click on a notification hands its alert to the main window.
class CDesktopAlerts : public wxEvtHandler
{
public:
    using ClickHandler = std::function<void(const CAlert&)>;

    explicit CDesktopAlerts(ClickHandler onClick);
    ~CDesktopAlerts() override;

    CAlertPolicy& GetPolicy() { return m_policy; }
    // The notification's title and text.
    static wxString FormatTitle(const CAlert& alert);
    static wxString FormatMessage(const CAlert& alert);

private:
    // A host's fills: the library's bulk updates carry no host, so each host has a registration of its own. It
    // passes them on behind the events queued before them, which the toolkit would not keep in order across two
    // handlers.
    class CFillWatch : public wxEvtHandler
    {
    public:
        CFillWatch(CDesktopAlerts& alerts, PXCHOST host);

    private:
        CLibrarySubscription m_subscription;
    };

    void OnHostAdd(CPXCHostEvent& event);
    void OnHostConnected(CPXCHostEvent& event);
    void OnHostDisconnected(CPXCHostEvent& event);
    void OnTaskInstance(CPXCTaskInstanceEvent& event);
    void OnNotification(CPXCNotificationEvent& event);
    void OnTimer(wxTimerEvent& event);
    // Shows what is due and sets the timer for what comes due next.
    void Flush();
    void Show(const CAlert& alert);

    CAlertPolicy m_policy;
    ClickHandler m_onClick;
    wxTimer m_timer{this};
    // The last few shown: a notification's click reaches the program only while its object lives.
    std::deque<std::unique_ptr<wxNotificationMessageBase>> m_shown;
    CLibrarySubscription m_subscription;
    std::map<PXCHOST, std::unique_ptr<CFillWatch>> m_fillWatches;

    wxDECLARE_EVENT_TABLE();
};
