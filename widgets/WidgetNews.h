#pragma once

#include "app/base/LibrarySubscription.h"
#include "library/client/PXCTypes.h"
#include "library/events/PXCEvent.h"
#include "widgets/WidgetBase.h"

class CWidgetBitmapButton;
class CWidgetStaticBitmap;
class CWidgetStaticText;
class wxBoxSizer;

// The news widget of a host's page: counts of the unread notices from the client and the project schedulers
// and of the other unread notices, and a button that opens the host's notifications.
class CWidgetNews : public CWidgetBase
{
public:
    CWidgetNews(wxWindow* parent, PXCHOST host);

    int32_t GetNoticesCount() const { return m_noticesCount; }
    int32_t GetNewsCount() const { return m_newsCount; }
    CWidgetBitmapButton* GetViewDetailsButton() const { return m_viewDetails; }

protected:
    bool OnCreateButtonBar(wxWindow* buttonBar, CSkinManager* skin) override;

private:
    void Recount();

    void OnInitialize(wxCommandEvent& event);
    void OnNotification(CPXCNotificationEvent& event);
    void OnViewDetails(wxCommandEvent& event);

    PXCHOST m_host;
    CLibrarySubscription m_subscription;
    wxWindow* m_buttonBar = nullptr;
    wxBoxSizer* m_buttonBarSizer = nullptr;
    CWidgetStaticText* m_noticesText = nullptr;
    CWidgetStaticBitmap* m_noticesImage = nullptr;
    CWidgetStaticText* m_newsText = nullptr;
    CWidgetStaticBitmap* m_newsImage = nullptr;
    CWidgetBitmapButton* m_viewDetails = nullptr;
    int32_t m_noticesCount = 0;
    int32_t m_newsCount = 0;

    wxDECLARE_EVENT_TABLE();
};
