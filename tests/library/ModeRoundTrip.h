/*
 * Drives each of three activities of a connected host through set, pause, resume, snooze and
 * resume commands. After each command it synchronises the host status and reads it back from the
 * shared client state. A table of member-function pointers lets the same steps and checks run for
 * computing, GPU and network.
 */
#pragma once

#include <gtest/gtest.h>

#include "library/client/ClientExchanges.h"
#include "library/client/ClientState.h"
#include "library/client/PXCClient.h"
#include "library/client/PXCCommand.h"
#include "library/client/PXCHostStatus.h"

// Sets every activity of a connected host to each mode as a user does, pause and resume and a snooze among them,
// and checks what the core client then reports: a resume brings back the permanent mode from before the pause.
inline void ExpectModesRoundTrip(PXCHOST host)
{
    constexpr int32_t SNOOZE = 3600;
    const struct
    {
        const char* activity;
        CPXCCommand (*set)(PXCHOST, int32_t, int32_t);
        CPXCCommand (*resume)(PXCHOST);
        int32_t (CPXCHostStatus::*mode)() const;
        int32_t (CPXCHostStatus::*permanent)() const;
        uint64_t (CPXCHostStatus::*delay)() const;
    } activities[] = {
        {"computing", &CPXCCommand::SetRunMode, &CPXCCommand::ResumeRunMode, &CPXCHostStatus::GetTaskMode,
         &CPXCHostStatus::GetTaskModePermanent, &CPXCHostStatus::GetTaskModeDelay},
        {"GPU", &CPXCCommand::SetGPUMode, &CPXCCommand::ResumeGPUMode, &CPXCHostStatus::GetGPUMode,
         &CPXCHostStatus::GetGPUModePermanent, &CPXCHostStatus::GetGPUModeDelay},
        {"network", &CPXCCommand::SetNetworkMode, &CPXCCommand::ResumeNetworkMode, &CPXCHostStatus::GetNetworkMode,
         &CPXCHostStatus::GetNetworkModePermanent, &CPXCHostStatus::GetNetworkModeDelay},
    };
    // Every check synchronises first, so the status read reflects the command just run rather than
    // an older copy.
    const auto status = [host]
    {
        CPXCHostStatus record;
        EXPECT_EQ(PXCERR_SUCCESS, CClientExchanges::Synchronize(host, PXCSYNC_HOSTSTATUS, CClientExchanges::CONTROL));
        EXPECT_EQ(PXCERR_SUCCESS, CPXCClient::GetClientState()->GetHostStatus(host, &record));
        return record;
    };
    for (const auto& a : activities)
        for (int32_t chosen : {PXCRUNMODE_AUTO, PXCRUNMODE_ALWAYS})
        {
            SCOPED_TRACE(testing::Message() << a.activity << " from mode " << chosen);
            ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(a.set(host, chosen, 0)));
            CPXCHostStatus now = status();
            EXPECT_EQ(chosen, (now.*a.mode)());
            EXPECT_EQ(chosen, (now.*a.permanent)());

            // A NEVER with no duration also becomes the permanent mode, yet the resume that
            // follows must still give back the chosen mode.
            ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(a.set(host, PXCRUNMODE_NEVER, 0)));
            now = status();
            EXPECT_EQ(PXCRUNMODE_NEVER, (now.*a.mode)());
            EXPECT_EQ(PXCRUNMODE_NEVER, (now.*a.permanent)());
            ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(a.resume(host)));
            now = status();
            EXPECT_EQ(chosen, (now.*a.mode)());
            EXPECT_EQ(chosen, (now.*a.permanent)());

            // With a duration the permanent mode stays the chosen one and only the current mode
            // becomes NEVER.
            ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(a.set(host, PXCRUNMODE_NEVER, SNOOZE)));
            now = status();
            EXPECT_EQ(PXCRUNMODE_NEVER, (now.*a.mode)());
            EXPECT_EQ(chosen, (now.*a.permanent)());
            // The remaining delay must be at most the snooze and less than 120 seconds short of
            // it, which allows for the time between the command and the status read.
            EXPECT_GT((now.*a.delay)(), uint64_t(SNOOZE - 120));
            EXPECT_LE((now.*a.delay)(), uint64_t(SNOOZE));
            ASSERT_EQ(PXCERR_SUCCESS, CClientExchanges::Run(a.resume(host)));
            now = status();
            EXPECT_EQ(chosen, (now.*a.mode)());
            EXPECT_EQ(0u, (now.*a.delay)());
        }
}
