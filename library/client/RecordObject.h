#pragma once

#include <cstdint>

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

    // True when the object already equalled `record`; stamps the object either way. `digest`, when not 0, is
    // that of the elements the record was read from (CRecordedElements): the object keeps it while its record
    // equals the one read, so that a later merge of elements with the same digest only confirms it.
    bool UpdateIfChanged(const Record& record, uint64_t digest = 0)
    {
        CObjectLocker lock(m_lock);
        const bool equal = Record::IsEqual(record);
        if (!equal)
        {
            Record::operator=(record);
            Fire(Events::Update());
            // A record that does not equal itself (a NaN) is compared again on every merge.
            m_digest = digest != 0 && Record::IsEqual(record) ? digest : 0;
        }
        else if (digest != 0)
            m_digest = digest;
        Stamp();
        return equal;
    }

    // What UpdateIfChanged would do with a record read from elements of this digest, without the record: when
    // the object keeps this digest, it is stamped and the result is true; otherwise nothing changes.
    bool ConfirmDigest(uint64_t digest)
    {
        CObjectLocker lock(m_lock);
        if (m_digest == 0 || m_digest != digest)
            return false;
        Stamp();
        return true;
    }

    // Runs read(record) under the lock when the object keeps this digest; false when it does not.
    template <class Reader> bool ReadIfDigest(uint64_t digest, Reader&& read) const
    {
        CObjectLocker lock(m_lock);
        if (m_digest == 0 || m_digest != digest)
            return false;
        read(static_cast<const Record&>(*this));
        return true;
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
        m_digest = 0;
        this->SetOwnHandle(this);
        Stamp();
        Fire(Events::Update());
    }

    uint64_t m_digest = 0; // guarded by m_lock; see UpdateIfChanged

protected:
    void Fire(wxEventType type)
    {
        CEventManager* events = CPXCClient::GetEventManager();
        if (events && type != wxEVT_NULL)
            events->Fire(type, this->GetHostHandle(), this);
    }
};
