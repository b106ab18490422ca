/*
 * Declares the inbox page: it overrides the base panel's filter, row styling and button rule, and
 * adds read, unread and delete handlers bound by its own event table.
 */
#pragma once

#include "dialogs/NotificationsPanel.h"

// The inbox: every notice not marked deleted, unread ones in bold, client and scheduler notices in red.
class CNotificationsInboxPanel : public CNotificationsPanel
{
public:
    CNotificationsInboxPanel(wxWindow* parent, PXCHOST host);

    wxButton* GetOpenButton() const { return m_open; }
    wxButton* GetMarkReadButton() const { return m_markRead; }
    wxButton* GetMarkUnreadButton() const { return m_markUnread; }
    wxButton* GetDeleteButton() const { return m_delete; }

protected:
    bool Takes(const CPXCNotification& notice) const override;
    void StyleRow(long row, const CPXCNotification& notice) override;
    // Shows only one of Mark as Read and Mark as Unread, chosen by the selected notice's read
    // flag.
    void ApplyButtonRule() override;

private:
    void OnMarkRead(wxCommandEvent& event);
    void OnMarkUnread(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    wxButton* m_open = nullptr;
    wxButton* m_markRead = nullptr;
    wxButton* m_markUnread = nullptr;
    wxButton* m_delete = nullptr;

    wxDECLARE_EVENT_TABLE();
};
