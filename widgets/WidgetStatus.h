#pragma once

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/WidgetBase.h"

class CWidgetStaticText;

// The first widget of a host's page: keeps the host's status (every second) and its whole state (every hour)
// synchronized while the page exists, which feeds every other widget, and says in two lines how the host is:
// connected or why not, its core client's version, how many tasks run, and what computing and network
// activity are set to.
class CWidgetStatus : public CWidgetBase
{
public:
    CWidgetStatus(wxWindow* parent, PXCHOST host);
    ~CWidgetStatus() override;

    bool OnCreateBody(wxWindow* body, CSkinManager* skin) override;

    wxString GetConnectionText() const;
    wxString GetActivityText() const;

private:
    void OnInit(wxCommandEvent& event);
    void OnHostChanged(CPXCHostEvent& event);
    void OnHostStatusChanged(CPXCHostStatusEvent& event);
    void OnTaskInstanceChanged(CPXCTaskInstanceEvent& event);
    // From the model the library holds; never asks the host.
    void ShowStatus();

    PXCHOST m_host;
    CWidgetStaticText* m_connection = nullptr;
    CWidgetStaticText* m_activity = nullptr;
    CLibrarySubscription m_subscription;
    bool m_showPending = false; // a ShowStatus is queued: task events come by the thousand

    wxDECLARE_EVENT_TABLE();
};
