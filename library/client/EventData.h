/*
 * Event data types for each library object family. Each type mixes a base event-data class with
 * one slot per handle in that family's chain, from the host down to the object itself. A slot
 * stores one typed handle, which starts as null. SetOwnHandle fills only the family's own slot,
 * taking the handle that ToHandle yields for the object. The caller has to fill the ancestor
 * slots, such as host, project and app, through their setters. Each family type gets its accessors
 * by inheriting the slots, not by declaring its own fields.
 */
#pragma once

#include "library/client/Object.h"
#include "library/client/PXCCustomEventData.h"
#include "library/client/PXCTypes.h"

// One handle of a chain, with its accessors.

class CHostHandleSlot
{
public:
    // The handle is returned exactly as stored. Nothing checks that it still names a live object.
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }

private:
    // Stays null until a setter runs, so a slot that was never filled can be told apart from one
    // that was.
    PXCHOST m_host = nullptr;
};

// The host status slot appears only in the host status data, and there it sits after the host
// slot.
class CHostStatusHandleSlot
{
public:
    PXCHOSTSTATUS GetHostStatusHandle() const { return m_hostStatus; }
    void SetHostStatusHandle(PXCHOSTSTATUS handle) { m_hostStatus = handle; }

private:
    PXCHOSTSTATUS m_hostStatus = nullptr;
};

// This slot is shared by the project, statistic, app, app version, task, task instance, transfer,
// message and notification data.
class CProjectHandleSlot
{
public:
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }

private:
    PXCPROJECT m_project = nullptr;
};

class CProjectListItemHandleSlot
{
public:
    PXCPROJECTLISTITEM GetProjectListItemHandle() const { return m_projectListItem; }
    void SetProjectListItemHandle(PXCPROJECTLISTITEM handle) { m_projectListItem = handle; }

private:
    PXCPROJECTLISTITEM m_projectListItem = nullptr;
};

class CProjectStatisticHandleSlot
{
public:
    PXCPROJECTSTATISTIC GetProjectStatisticHandle() const { return m_projectStatistic; }
    void SetProjectStatisticHandle(PXCPROJECTSTATISTIC handle) { m_projectStatistic = handle; }

private:
    PXCPROJECTSTATISTIC m_projectStatistic = nullptr;
};

class CAppHandleSlot
{
public:
    PXCAPP GetAppHandle() const { return m_app; }
    void SetAppHandle(PXCAPP handle) { m_app = handle; }

private:
    PXCAPP m_app = nullptr;
};

// The app version slot appears in the app version data and in the task instance data. The task
// data does not include it.
class CAppVersionHandleSlot
{
public:
    PXCAPPVERSION GetAppVersionHandle() const { return m_appVersion; }
    void SetAppVersionHandle(PXCAPPVERSION handle) { m_appVersion = handle; }

private:
    PXCAPPVERSION m_appVersion = nullptr;
};

// The task slot is used both by the task's own data and by each task instance's data.
class CTaskHandleSlot
{
public:
    PXCTASK GetTaskHandle() const { return m_task; }
    void SetTaskHandle(PXCTASK handle) { m_task = handle; }

private:
    PXCTASK m_task = nullptr;
};

// Filled by the task instance data's own SetOwnHandle.
class CTaskInstanceHandleSlot
{
public:
    PXCTASKINSTANCE GetTaskInstanceHandle() const { return m_taskInstance; }
    void SetTaskInstanceHandle(PXCTASKINSTANCE handle) { m_taskInstance = handle; }

private:
    PXCTASKINSTANCE m_taskInstance = nullptr;
};

class CTransferHandleSlot
{
public:
    PXCTRANSFER GetTransferHandle() const { return m_transfer; }
    void SetTransferHandle(PXCTRANSFER handle) { m_transfer = handle; }

private:
    PXCTRANSFER m_transfer = nullptr;
};

// The message and notification data list this slot before the project slot. Base order sets only
// construction order and layout, not which accessors are available.
class CMessageHandleSlot
{
public:
    PXCMESSAGE GetMessageHandle() const { return m_message; }
    void SetMessageHandle(PXCMESSAGE handle) { m_message = handle; }

private:
    PXCMESSAGE m_message = nullptr;
};

class CNotificationHandleSlot
{
public:
    PXCNOTIFICATION GetNotificationHandle() const { return m_notification; }
    void SetNotificationHandle(PXCNOTIFICATION handle) { m_notification = handle; }

private:
    PXCNOTIFICATION m_notification = nullptr;
};

// The handle chains that every record and every library event of a family carries; the
// family's own handle is set from its internal object.

class CPXCHostEventData : public CPXCCustomEventData, public CHostHandleSlot
{
public:
    // Sets the host slot. The same handle is both the chain's root and the object's own handle.
    void SetOwnHandle(const CObject* object) { SetHostHandle(ToHandle<PXCHOST>(object)); }
};

// Carries the host that owns the status as well as the status itself. CHost's constructor sets the
// two in that order.
class CPXCHostStatusEventData : public CPXCCustomEventData, public CHostHandleSlot, public CHostStatusHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetHostStatusHandle(ToHandle<PXCHOSTSTATUS>(object)); }
};

// The project's chain is host then project, and only the project slot is filled here.
class CPXCProjectEventData : public CPXCCustomEventData, public CHostHandleSlot, public CProjectHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetProjectHandle(ToHandle<PXCPROJECT>(object)); }
};

// The project list item data does not inherit the project slot, so its chain is host then item.
class CPXCProjectListItemEventData : public CPXCCustomEventData,
                                     public CHostHandleSlot,
                                     public CProjectListItemHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetProjectListItemHandle(ToHandle<PXCPROJECTLISTITEM>(object)); }
};

// A statistic names both its host and its project. Both must be set by the caller before the event
// fires.
class CPXCProjectStatisticEventData : public CPXCCustomEventData,
                                      public CHostHandleSlot,
                                      public CProjectHandleSlot,
                                      public CProjectStatisticHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetProjectStatisticHandle(ToHandle<PXCPROJECTSTATISTIC>(object)); }
};

// An app's chain is host, project, app; SetOwnHandle fills the app slot alone.
class CPXCAppEventData : public CPXCCustomEventData,
                         public CHostHandleSlot,
                         public CProjectHandleSlot,
                         public CAppHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetAppHandle(ToHandle<PXCAPP>(object)); }
};

// The app version data adds its own slot after the app slot, so the whole chain down to the
// version can be read.
class CPXCAppVersionEventData : public CPXCCustomEventData,
                                public CHostHandleSlot,
                                public CProjectHandleSlot,
                                public CAppHandleSlot,
                                public CAppVersionHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetAppVersionHandle(ToHandle<PXCAPPVERSION>(object)); }
};

// The task chain goes host, project, app, task, with no app version in it.
class CPXCTaskEventData : public CPXCCustomEventData,
                          public CHostHandleSlot,
                          public CProjectHandleSlot,
                          public CAppHandleSlot,
                          public CTaskHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetTaskHandle(ToHandle<PXCTASK>(object)); }
};

// The longest chain here: host, project, app, app version, task and instance. The caller sets the
// five ancestor slots.
class CPXCTaskInstanceEventData : public CPXCCustomEventData,
                                  public CHostHandleSlot,
                                  public CProjectHandleSlot,
                                  public CAppHandleSlot,
                                  public CAppVersionHandleSlot,
                                  public CTaskHandleSlot,
                                  public CTaskInstanceHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetTaskInstanceHandle(ToHandle<PXCTASKINSTANCE>(object)); }
};

// A transfer names its host and project but no app.
class CPXCTransferEventData : public CPXCCustomEventData,
                              public CHostHandleSlot,
                              public CProjectHandleSlot,
                              public CTransferHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetTransferHandle(ToHandle<PXCTRANSFER>(object)); }
};

// The message handle comes before project, and a message's project handle may stay null when no
// project applies.
class CPXCMessageEventData : public CPXCCustomEventData,
                             public CHostHandleSlot,
                             public CMessageHandleSlot,
                             public CProjectHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetMessageHandle(ToHandle<PXCMESSAGE>(object)); }
};

// Built the same way as the message data, with the notification's own slot in place of the message
// slot.
class CPXCNotificationEventData : public CPXCCustomEventData,
                                  public CHostHandleSlot,
                                  public CNotificationHandleSlot,
                                  public CProjectHandleSlot
{
public:
    void SetOwnHandle(const CObject* object) { SetNotificationHandle(ToHandle<PXCNOTIFICATION>(object)); }
};
