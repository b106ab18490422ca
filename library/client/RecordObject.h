#pragma once

#include <wx/event.h>

#include "library/client/Object.h"
#include "library/client/PXCClient.h"
#include "library/events/EventManager.h"

// The internal object of a record family: CObject followed by the public record. Events
// names the family's event types (static Add(), Update(), Delete()).
template <class Record, class Events> class CRecordObject : public CObject, public Record
{
public:
    CRecordObject() = default;

    // A new object announces UPDATE, then ADD.
    explicit CRecordObject(const Record& record)
    {
        {
            CObjectLocker lock(m_lock);
            Replace(record);
        }
        Fire(Events::Add());
    }

    CRecordObject* Update(const Record& record)
    {
        CObjectLocker lock(m_lock);
        Replace(record);
        return this;
    }

    // True when the object already equalled `record`; stamps the object either way.
    bool UpdateIfChanged(const Record& record)
    {
        CObjectLocker lock(m_lock);
        const bool equal = Record::IsEqual(record);
        if (!equal)
        {
            Record::operator=(record);
            Fire(Events::Update());
        }
        Stamp();
        return equal;
    }

    bool IsEqual(const Record& record) const override
    {
        CObjectLocker lock(m_lock);
        return Record::IsEqual(record);
    }

    bool IsDifferent(const Record& record) const override { return !IsEqual(record); }

    void CopyTo(Record& out) const
    {
        CObjectLocker lock(m_lock);
        out = static_cast<const Record&>(*this);
    }

    // Gives a message or notice that was merged before its project existed that project's handle.
    void LinkProject(PXCPROJECT project)
    {
        CObjectLocker lock(m_lock);
        if (this->GetProjectHandle())
            return;
        this->SetProjectHandle(project);
        Fire(Events::Update());
    }

    // Runs read(record) under the object's lock, for a few fields without a whole copy.
    template <class Reader> auto Read(Reader&& read) const
    {
        CObjectLocker lock(m_lock);
        return read(static_cast<const Record&>(*this));
    }

protected:
    void FireDelete() override { Fire(Events::Delete()); }

private:
    void Replace(const Record& record) // caller holds m_lock
    {
        Record::operator=(record);
        this->SetOwnHandle(this);
        Stamp();
        Fire(Events::Update());
    }

protected:
    void Fire(wxEventType type)
    {
        CEventManager* events = CPXCClient::GetEventManager();
        if (events && type != wxEVT_NULL)
            events->Fire(type, this->GetHostHandle(), this);
    }
};
