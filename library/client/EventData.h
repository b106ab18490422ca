#pragma once

#include "library/client/Object.h"
#include "library/client/PXCCustomEventData.h"
#include "library/client/PXCTypes.h"

// The handle chains that every record and every library event of a family carries.

class CPXCHostEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    void SetOwnHandle(const CObject* object) { m_host = ToHandle<PXCHOST>(object); }

private:
    PXCHOST m_host = nullptr;
};

class CPXCHostStatusEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCHOSTSTATUS GetHostStatusHandle() const { return m_hostStatus; }
    void SetHostStatusHandle(PXCHOSTSTATUS handle) { m_hostStatus = handle; }
    void SetOwnHandle(const CObject* object) { m_hostStatus = ToHandle<PXCHOSTSTATUS>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCHOSTSTATUS m_hostStatus = nullptr;
};

class CPXCProjectEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    void SetOwnHandle(const CObject* object) { m_project = ToHandle<PXCPROJECT>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECT m_project = nullptr;
};

class CPXCProjectListItemEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECTLISTITEM GetProjectListItemHandle() const { return m_projectListItem; }
    void SetProjectListItemHandle(PXCPROJECTLISTITEM handle) { m_projectListItem = handle; }
    void SetOwnHandle(const CObject* object) { m_projectListItem = ToHandle<PXCPROJECTLISTITEM>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECTLISTITEM m_projectListItem = nullptr;
};

class CPXCProjectStatisticEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    PXCPROJECTSTATISTIC GetProjectStatisticHandle() const { return m_projectStatistic; }
    void SetProjectStatisticHandle(PXCPROJECTSTATISTIC handle) { m_projectStatistic = handle; }
    void SetOwnHandle(const CObject* object) { m_projectStatistic = ToHandle<PXCPROJECTSTATISTIC>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECT m_project = nullptr;
    PXCPROJECTSTATISTIC m_projectStatistic = nullptr;
};

class CPXCAppEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    PXCAPP GetAppHandle() const { return m_app; }
    void SetAppHandle(PXCAPP handle) { m_app = handle; }
    void SetOwnHandle(const CObject* object) { m_app = ToHandle<PXCAPP>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECT m_project = nullptr;
    PXCAPP m_app = nullptr;
};

class CPXCAppVersionEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    PXCAPP GetAppHandle() const { return m_app; }
    void SetAppHandle(PXCAPP handle) { m_app = handle; }
    PXCAPPVERSION GetAppVersionHandle() const { return m_appVersion; }
    void SetAppVersionHandle(PXCAPPVERSION handle) { m_appVersion = handle; }
    void SetOwnHandle(const CObject* object) { m_appVersion = ToHandle<PXCAPPVERSION>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECT m_project = nullptr;
    PXCAPP m_app = nullptr;
    PXCAPPVERSION m_appVersion = nullptr;
};

class CPXCTaskEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    PXCAPP GetAppHandle() const { return m_app; }
    void SetAppHandle(PXCAPP handle) { m_app = handle; }
    PXCTASK GetTaskHandle() const { return m_task; }
    void SetTaskHandle(PXCTASK handle) { m_task = handle; }
    void SetOwnHandle(const CObject* object) { m_task = ToHandle<PXCTASK>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECT m_project = nullptr;
    PXCAPP m_app = nullptr;
    PXCTASK m_task = nullptr;
};

class CPXCTaskInstanceEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    PXCAPP GetAppHandle() const { return m_app; }
    void SetAppHandle(PXCAPP handle) { m_app = handle; }
    PXCAPPVERSION GetAppVersionHandle() const { return m_appVersion; }
    void SetAppVersionHandle(PXCAPPVERSION handle) { m_appVersion = handle; }
    PXCTASK GetTaskHandle() const { return m_task; }
    void SetTaskHandle(PXCTASK handle) { m_task = handle; }
    PXCTASKINSTANCE GetTaskInstanceHandle() const { return m_taskInstance; }
    void SetTaskInstanceHandle(PXCTASKINSTANCE handle) { m_taskInstance = handle; }
    void SetOwnHandle(const CObject* object) { m_taskInstance = ToHandle<PXCTASKINSTANCE>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECT m_project = nullptr;
    PXCAPP m_app = nullptr;
    PXCAPPVERSION m_appVersion = nullptr;
    PXCTASK m_task = nullptr;
    PXCTASKINSTANCE m_taskInstance = nullptr;
};

class CPXCTransferEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    PXCTRANSFER GetTransferHandle() const { return m_transfer; }
    void SetTransferHandle(PXCTRANSFER handle) { m_transfer = handle; }
    void SetOwnHandle(const CObject* object) { m_transfer = ToHandle<PXCTRANSFER>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCPROJECT m_project = nullptr;
    PXCTRANSFER m_transfer = nullptr;
};

class CPXCMessageEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCMESSAGE GetMessageHandle() const { return m_message; }
    void SetMessageHandle(PXCMESSAGE handle) { m_message = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    void SetOwnHandle(const CObject* object) { m_message = ToHandle<PXCMESSAGE>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCMESSAGE m_message = nullptr;
    PXCPROJECT m_project = nullptr;
};

class CPXCNotificationEventData : public CPXCCustomEventData
{
public:
    PXCHOST GetHostHandle() const { return m_host; }
    void SetHostHandle(PXCHOST handle) { m_host = handle; }
    PXCNOTIFICATION GetNotificationHandle() const { return m_notification; }
    void SetNotificationHandle(PXCNOTIFICATION handle) { m_notification = handle; }
    PXCPROJECT GetProjectHandle() const { return m_project; }
    void SetProjectHandle(PXCPROJECT handle) { m_project = handle; }
    void SetOwnHandle(const CObject* object) { m_notification = ToHandle<PXCNOTIFICATION>(object); }

private:
    PXCHOST m_host = nullptr;
    PXCNOTIFICATION m_notification = nullptr;
    PXCPROJECT m_project = nullptr;
};
