#pragma once

#include <cstdint>

#include "library/client/EventData.h"

// The run state of one core client, read from cc_status. Modes and suspend reasons outside their allow-lists
// are stored as 0, so every stored value is one the rest of the program knows.
class CPXCHostStatus : public CPXCHostStatusEventData
{
public:
    virtual bool IsEqual(const CPXCHostStatus& other) const;
    virtual bool IsDifferent(const CPXCHostStatus& other) const { return !IsEqual(other); }

    // A run mode: 1 always, 2 never, 3 auto, 4 restore; anything else 0.
    static int32_t AllowedRunMode(int32_t mode);
    // A single suspend reason bit from 1 to 4096; anything else, combinations included, 0.
    static int32_t AllowedSuspendReason(int32_t reason);
    // A network status from 1 to 3; anything else 0.
    static int32_t AllowedNetworkStatus(int32_t status);

    int32_t GetNetworkStatus() const { return m_networkStatus; }
    void SetNetworkStatus(int32_t status) { m_networkStatus = AllowedNetworkStatus(status); }
    int32_t GetTaskSuspendReason() const { return m_taskSuspendReason; }
    void SetTaskSuspendReason(int32_t reason) { m_taskSuspendReason = AllowedSuspendReason(reason); }
    int32_t GetTaskMode() const { return m_taskMode; }
    void SetTaskMode(int32_t mode) { m_taskMode = AllowedRunMode(mode); }
    int32_t GetTaskModePermanent() const { return m_taskModePermanent; }
    void SetTaskModePermanent(int32_t mode) { m_taskModePermanent = AllowedRunMode(mode); }
    uint64_t GetTaskModeDelay() const { return m_taskModeDelay; }
    void SetTaskModeDelay(uint64_t seconds) { m_taskModeDelay = seconds; }
    int32_t GetGPUSuspendReason() const { return m_gpuSuspendReason; }
    void SetGPUSuspendReason(int32_t reason) { m_gpuSuspendReason = AllowedSuspendReason(reason); }
    int32_t GetGPUMode() const { return m_gpuMode; }
    void SetGPUMode(int32_t mode) { m_gpuMode = AllowedRunMode(mode); }
    int32_t GetGPUModePermanent() const { return m_gpuModePermanent; }
    void SetGPUModePermanent(int32_t mode) { m_gpuModePermanent = AllowedRunMode(mode); }
    uint64_t GetGPUModeDelay() const { return m_gpuModeDelay; }
    void SetGPUModeDelay(uint64_t seconds) { m_gpuModeDelay = seconds; }
    int32_t GetNetworkSuspendReason() const { return m_networkSuspendReason; }
    void SetNetworkSuspendReason(int32_t reason) { m_networkSuspendReason = AllowedSuspendReason(reason); }
    int32_t GetNetworkMode() const { return m_networkMode; }
    void SetNetworkMode(int32_t mode) { m_networkMode = AllowedRunMode(mode); }
    int32_t GetNetworkModePermanent() const { return m_networkModePermanent; }
    void SetNetworkModePermanent(int32_t mode) { m_networkModePermanent = AllowedRunMode(mode); }
    uint64_t GetNetworkModeDelay() const { return m_networkModeDelay; }
    void SetNetworkModeDelay(uint64_t seconds) { m_networkModeDelay = seconds; }
    bool IsAttachDisallowed() const { return m_attachDisallowed; }
    void SetAttachDisallowed(bool disallowed) { m_attachDisallowed = disallowed; }

private:
    int32_t m_networkStatus = 0;        // network_status
    int32_t m_taskSuspendReason = 0;    // task_suspend_reason
    int32_t m_taskMode = 0;             // task_mode
    int32_t m_taskModePermanent = 0;    // task_mode_perm
    uint64_t m_taskModeDelay = 0;       // task_mode_delay
    int32_t m_gpuSuspendReason = 0;     // gpu_suspend_reason
    int32_t m_gpuMode = 0;              // gpu_mode
    int32_t m_gpuModePermanent = 0;     // gpu_mode_perm
    uint64_t m_gpuModeDelay = 0;        // gpu_mode_delay
    int32_t m_networkSuspendReason = 0; // network_suspend_reason
    int32_t m_networkMode = 0;          // network_mode
    int32_t m_networkModePermanent = 0; // network_mode_perm
    uint64_t m_networkModeDelay = 0;    // network_mode_delay
    bool m_attachDisallowed = false;    // disallow_attach
};
