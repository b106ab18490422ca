/*
 * Implements a hashed string that holds either a view into a reply, or one reference-counted
 * immutable text shared by its copies, or nothing. A view turns into owned text on its first read
 * or copy (Materialize); a move passes the view or reference along unchanged. Release drops a
 * reference and frees the text when it was the last.
 */
#include "library/client/PXCHashedString.h"

#include <utility>

#include "library/xml/Utf16.h"
#include "library/xml/XMLElementEx.h"

// Copying materializes the source first, so the copy never holds a view; the source then owns its
// text as well.
CPXCHashedString::CPXCHashedString(const CPXCHashedString& other) : m_shared(other.Materialize()), m_hash(other.m_hash)
{
    if (m_shared)
        m_shared->references.fetch_add(1, std::memory_order_relaxed);
}

CPXCHashedString::CPXCHashedString(CPXCHashedString&& other) noexcept
    : m_shared(other.m_shared), m_view(other.m_view), m_viewLength(other.m_viewLength), m_hash(other.m_hash)
{
    other.m_shared = nullptr;
}

CPXCHashedString& CPXCHashedString::operator=(const CPXCHashedString& other)
{
    if (this != &other)
    {
        // The new reference is taken before the old one is released.
        const Shared* shared = other.Materialize();
        if (shared)
            shared->references.fetch_add(1, std::memory_order_relaxed);
        Release();
        m_shared = shared;
        // A copy always holds owned text, so no view remains.
        m_view = nullptr;
        m_viewLength = 0;
        m_hash = other.m_hash;
    }
    return *this;
}

CPXCHashedString& CPXCHashedString::operator=(CPXCHashedString&& other) noexcept
{
    if (this != &other)
    {
        Release();
        // The source gives up its reference, so the count is unchanged by the move.
        m_shared = std::exchange(other.m_shared, nullptr);
        m_view = other.m_view;
        m_viewLength = other.m_viewLength;
        m_hash = other.m_hash;
    }
    return *this;
}

const wxString& CPXCHashedString::GetText() const
{
    // Per thread: a const wxString still caches conversions inside itself.
    static thread_local const wxString empty;
    const Shared* shared = Materialize();
    return shared ? shared->text : empty;
}

const CPXCHashedString::Shared* CPXCHashedString::Materialize() const
{
    // A copy owns its text, so that no stored record keeps a view into a reply.
    if (m_view)
    {
        // The new Shared starts with one reference, which is this string's.
        m_shared = new Shared(Utf16ToString(m_view, m_viewLength));
        m_view = nullptr;
        m_viewLength = 0;
    }
    return m_shared;
}

void CPXCHashedString::Release()
{
    // Acquire-release on the decrement lets the last holder see every other holder's use of the
    // text before it deletes it.
    if (m_shared && m_shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete m_shared;
    m_shared = nullptr;
}

CPXCHashedString CPXCHashedString::View(const char16_t* units, size_t length, uint32_t hash)
{
    CPXCHashedString view;
    // A zero length gives the empty state: no view and hash 0, whatever pointer or hash was passed
    // in.
    view.m_view = length ? units : nullptr;
    view.m_viewLength = static_cast<uint32_t>(length);
    view.m_hash = length ? hash : 0;
    return view;
}

void CPXCHashedString::Set(const wxString& text)
{
    Release();
    // Empty text allocates nothing; GetText then returns the per-thread empty string.
    m_shared = text.empty() ? nullptr : new Shared(text);
    m_view = nullptr;
    m_viewLength = 0;
    m_hash = HashString(text);
}

void CPXCHashedString::Set(const CPXCXMLElementEx* element)
{
    Release();
    // A missing element, a null value or a zero length all leave the string empty with hash 0;
    // otherwise it keeps the reader's hash and a view into the element.
    const bool hasValue = element && element->GetValue() && element->GetValueLength() > 0;
    m_view = hasValue ? element->GetValue() : nullptr;
    m_viewLength = hasValue ? static_cast<uint32_t>(element->GetValueLength()) : 0;
    m_hash = hasValue ? element->GetValueHash() : 0;
}

void CPXCHashedString::Clear()
{
    Release();
    m_view = nullptr;
    m_viewLength = 0;
    m_hash = 0;
}
