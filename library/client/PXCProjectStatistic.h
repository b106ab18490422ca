#pragma once

#include <cstdint>

#include "library/client/EventData.h"

// One day of a project's credit history, from daily_statistics of get_statistics.
class CPXCProjectStatistic : public CPXCProjectStatisticEventData
{
public:
    virtual bool IsEqual(const CPXCProjectStatistic& other) const;
    virtual bool IsDifferent(const CPXCProjectStatistic& other) const { return !IsEqual(other); }
    // Everything back to its initial value but the handles.
    void Clear();

    double GetHostAverageCredit() const { return m_hostAverageCredit; }
    void SetHostAverageCredit(double credit) { m_hostAverageCredit = credit; }
    double GetHostTotalCredit() const { return m_hostTotalCredit; }
    void SetHostTotalCredit(double credit) { m_hostTotalCredit = credit; }
    double GetUserAverageCredit() const { return m_userAverageCredit; }
    void SetUserAverageCredit(double credit) { m_userAverageCredit = credit; }
    double GetUserTotalCredit() const { return m_userTotalCredit; }
    void SetUserTotalCredit(double credit) { m_userTotalCredit = credit; }
    // Seconds since 1970 of the day's start; the key within its project.
    uint64_t GetDay() const { return m_day; }
    void SetDay(uint64_t day) { m_day = day; }

private:
    double m_hostAverageCredit = 0; // host_expavg_credit
    double m_hostTotalCredit = 0;   // host_total_credit
    double m_userAverageCredit = 0; // user_expavg_credit
    double m_userTotalCredit = 0;   // user_total_credit
    uint64_t m_day = 0;             // day
};
