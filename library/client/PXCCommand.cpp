/*
 * Builds each kind of command through a named factory around a private constructor. Host-wide
 * commands carry no subject, object commands carry the handle as their subject, and mode commands
 * carry a mode and a duration. Only attach fills the string fields. The destructor wipes the
 * account key, so each copy erases its own.
 */
#include "library/client/PXCCommand.h"

#include "library/client/WipeString.h"

CPXCCommand::~CPXCCommand()
{
    // Copies are defaulted, so each copy holds its own key string, and each copy wipes its own
    // when it is destroyed.
    WipeString(m_accountKey);
}

CPXCCommand CPXCCommand::SetRunMode(PXCHOST host, int32_t mode, int32_t seconds)
{
    // A `seconds` of 0 becomes a duration of 0, which means the mode is set for good.
    return CPXCCommand(SET_RUN_MODE, host, nullptr, mode, seconds);
}

CPXCCommand CPXCCommand::SetGPUMode(PXCHOST host, int32_t mode, int32_t seconds)
{
    return CPXCCommand(SET_GPU_MODE, host, nullptr, mode, seconds);
}

CPXCCommand CPXCCommand::SetNetworkMode(PXCHOST host, int32_t mode, int32_t seconds)
{
    return CPXCCommand(SET_NETWORK_MODE, host, nullptr, mode, seconds);
}

CPXCCommand CPXCCommand::ResumeRunMode(PXCHOST host)
{
    // A resume carries mode 0 and no duration; the worker picks the mode to restore.
    return CPXCCommand(RESUME_RUN_MODE, host);
}

CPXCCommand CPXCCommand::ResumeGPUMode(PXCHOST host)
{
    return CPXCCommand(RESUME_GPU_MODE, host);
}

CPXCCommand CPXCCommand::ResumeNetworkMode(PXCHOST host)
{
    return CPXCCommand(RESUME_NETWORK_MODE, host);
}

CPXCCommand CPXCCommand::AbortTaskInstance(PXCHOST host, PXCTASKINSTANCE taskInstance)
{
    return CPXCCommand(ABORT_TASKINSTANCE, host, taskInstance);
}

CPXCCommand CPXCCommand::SuspendTaskInstance(PXCHOST host, PXCTASKINSTANCE taskInstance, bool suspend)
{
    // One factory serves both directions by choosing the kind, so the subject is the same for
    // suspend and resume.
    return CPXCCommand(suspend ? SUSPEND_TASKINSTANCE : RESUME_TASKINSTANCE, host, taskInstance);
}

CPXCCommand CPXCCommand::AbortTransfer(PXCHOST host, PXCTRANSFER transfer)
{
    return CPXCCommand(ABORT_TRANSFER, host, transfer);
}

CPXCCommand CPXCCommand::RetryTransfer(PXCHOST host, PXCTRANSFER transfer)
{
    return CPXCCommand(RETRY_TRANSFER, host, transfer);
}

CPXCCommand CPXCCommand::UpdateProject(PXCHOST host, PXCPROJECT project)
{
    return CPXCCommand(UPDATE_PROJECT, host, project);
}

CPXCCommand CPXCCommand::SuspendProject(PXCHOST host, PXCPROJECT project, bool suspend)
{
    return CPXCCommand(suspend ? SUSPEND_PROJECT : RESUME_PROJECT, host, project);
}

CPXCCommand CPXCCommand::DetachProject(PXCHOST host, PXCPROJECT project)
{
    return CPXCCommand(DETACH_PROJECT, host, project);
}

CPXCCommand CPXCCommand::ResetProject(PXCHOST host, PXCPROJECT project)
{
    return CPXCCommand(RESET_PROJECT, host, project);
}

CPXCCommand CPXCCommand::AllowNewTasks(PXCHOST host, PXCPROJECT project, bool allow)
{
    return CPXCCommand(allow ? ALLOW_NEW_TASKS_PROJECT : NO_NEW_TASKS_PROJECT, host, project);
}

CPXCCommand CPXCCommand::AttachProject(PXCHOST host, const wxString& masterURL, const wxString& accountKey,
                                       const wxString& projectName)
{
    // The constructor takes no strings, so the attach fields are filled in afterwards; the project
    // name may stay empty.
    CPXCCommand command(ATTACH_PROJECT, host);
    command.m_masterURL = masterURL;
    command.m_accountKey = accountKey;
    command.m_projectName = projectName;
    return command;
}

CPXCCommand CPXCCommand::ListProjects(PXCHOST host)
{
    return CPXCCommand(LIST_PROJECTS, host);
}

CPXCCommand CPXCCommand::RefreshHostStatus(PXCHOST host)
{
    return CPXCCommand(REFRESH_HOSTSTATUS, host);
}
