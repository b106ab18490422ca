#pragma once

#include <cstddef>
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

    // True when the object already equalled `record`; stamps the object either way. `digest` and `length`,
    // when not 0, describe the raw text the record was read from (CElementText): the object keeps them while its
    // record equals the one read, so that a later merge of the same text only confirms it.
    bool UpdateIfChanged(const Record& record, uint64_t digest = 0, size_t length = 0)
    {
        CObjectLocker lock(m_lock);
        const bool equal = Record::IsEqual(record);
        if (!equal)
        {
            Record::operator=(record);
            Fire(Events::Update());
            // A record that does not equal itself (a NaN) is compared again on every merge.
            if (digest != 0 && !Record::IsEqual(record))
                digest = 0;
        }
        if (digest != 0 || !equal)
        {
            m_textDigest = digest;
            m_textLength = length;
        }
        Stamp();
        return equal;
    }

    // When the object keeps a text and check(length, digest) finds it in the element at hand, runs read(record)
    // under the lock and returns true.
    template <class Check, class Reader> bool ReadIfText(Check&& check, Reader&& read) const
    {
        CObjectLocker lock(m_lock);
        if (m_textDigest == 0 || !check(m_textLength, m_textDigest))
            return false;
        read(static_cast<const Record&>(*this));
        return true;
    }

    // What UpdateIfChanged does with a record read from the text of this digest, without the record: when the
    // object still keeps it, it is stamped and the result is true; otherwise nothing changes.
    bool ConfirmText(uint64_t digest)
    {
        CObjectLocker lock(m_lock);
        if (m_textDigest == 0 || m_textDigest != digest)
            return false;
        Stamp();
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
        m_textDigest = 0;
        this->SetOwnHandle(this);
        Stamp();
        Fire(Events::Update());
    }

    uint64_t m_textDigest = 0; // guarded by m_lock, as m_textLength; see UpdateIfChanged
    size_t m_textLength = 0;

protected:
    void Fire(wxEventType type)
    {
        CEventManager* events = CPXCClient::GetEventManager();
        if (events && type != wxEVT_NULL)
            events->Fire(type, this->GetHostHandle(), this);
    }
};
