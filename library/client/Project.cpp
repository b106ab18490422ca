/*
 * Makes a project report itself changed on every refresh while its minimum or next scheduler RPC
 * time lies in the future.
 */
#include "library/client/Project.h"

#include "library/client/LibraryClock.h"

bool CProject::UpdateIfChanged(const CPXCProject& record)
{
    CObjectLocker lock(m_lock);
    bool equal = CPXCProject::IsEqual(record);
    if (!equal)
    {
        CPXCProject::operator=(record);
        Fire(CProjectEvents::Update());
    }
    else
    {
        // Rounds down to whole seconds; for example, NowMs 12345678 gives 12345000.
        const wxLongLong now = wxLongLong(CLibraryClock::NowMs() / 1000 * 1000);
        if (record.GetMinimumRPCTime().GetValue() > now || record.GetNextRPCTime().GetValue() > now)
        {
            Fire(CProjectEvents::Update());
            equal = false;
        }
    }
    Stamp();
    return equal;
}
