/*
 * Compares two daily credit records field by field, doubles by exact ==, and resets them to zero.
 * Clear touches only the five own fields, not the EventData base.
 */
#include "library/client/PXCProjectStatistic.h"

bool CPXCProjectStatistic::IsEqual(const CPXCProjectStatistic& other) const
{
    return m_hostAverageCredit == other.m_hostAverageCredit && m_hostTotalCredit == other.m_hostTotalCredit &&
           m_userAverageCredit == other.m_userAverageCredit && m_userTotalCredit == other.m_userTotalCredit &&
           m_day == other.m_day;
}

void CPXCProjectStatistic::Clear()
{
    m_hostAverageCredit = 0;
    m_hostTotalCredit = 0;
    m_userAverageCredit = 0;
    m_userTotalCredit = 0;
    m_day = 0;
}
