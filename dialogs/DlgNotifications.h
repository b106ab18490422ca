#pragma once

#include <memory>

#include <wx/propdlg.h>

#include "library/client/PXCTypes.h"

class CNotificationsGarbagePanel;
class CPlacementKeeper;
class CNotificationsInboxPanel;

// The notifications of one host: the inbox and the deleted items, at the place and size the user left them.
class CDlgNotifications : public wxPropertySheetDialog
{
public:
    explicit CDlgNotifications(PXCHOST host);
    ~CDlgNotifications() override;

    CNotificationsInboxPanel* GetInbox() const { return m_inbox; }
    CNotificationsGarbagePanel* GetDeletedItems() const { return m_deletedItems; }

private:
    PXCHOST m_host;
    std::unique_ptr<CPlacementKeeper> m_placement;
    CNotificationsInboxPanel* m_inbox = nullptr;
    CNotificationsGarbagePanel* m_deletedItems = nullptr;
};
