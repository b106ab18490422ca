#include "library/client/PXCHashedString.h"

#include <utility>

#include "library/xml/Utf16.h"
#include "library/xml/XMLElementEx.h"

CPXCHashedString::CPXCHashedString(const CPXCHashedString& other) : m_hash(other.m_hash)
{
    CopyTextFrom(other);
}

CPXCHashedString::CPXCHashedString(CPXCHashedString&& other) noexcept
    : m_view(other.m_view), m_viewLength(other.m_viewLength), m_hash(other.m_hash)
{
    if (!other.m_text.empty()) // wxString has no move: swap, but only when there is text to take
        m_text.swap(other.m_text);
}

CPXCHashedString& CPXCHashedString::operator=(const CPXCHashedString& other)
{
    if (this != &other)
    {
        CopyTextFrom(other);
        m_hash = other.m_hash;
    }
    return *this;
}

CPXCHashedString& CPXCHashedString::operator=(CPXCHashedString&& other) noexcept
{
    if (this != &other)
    {
        if (other.m_text.empty())
            wxString().swap(m_text); // gives the buffer back, as a moved-from string would
        else
        {
            m_text.swap(other.m_text);
            other.m_text.clear();
        }
        m_view = other.m_view;
        m_viewLength = other.m_viewLength;
        m_hash = other.m_hash;
    }
    return *this;
}

void CPXCHashedString::CopyTextFrom(const CPXCHashedString& other)
{
    // A copy owns its text, so that no stored record keeps a view into a reply.
    if (other.m_view)
        m_text = Utf16ToString(other.m_view, other.m_viewLength);
    else
        m_text = other.m_text;
    m_view = nullptr;
    m_viewLength = 0;
}

void CPXCHashedString::Materialize() const
{
    m_text = Utf16ToString(m_view, m_viewLength);
    m_view = nullptr;
    m_viewLength = 0;
}

CPXCHashedString CPXCHashedString::View(const char16_t* units, size_t length, uint32_t hash)
{
    CPXCHashedString view;
    view.m_view = length ? units : nullptr;
    view.m_viewLength = static_cast<uint32_t>(length);
    view.m_hash = length ? hash : 0;
    return view;
}

void CPXCHashedString::Set(const wxString& text)
{
    m_text = text;
    m_view = nullptr;
    m_viewLength = 0;
    m_hash = HashString(text);
}

void CPXCHashedString::Set(const CPXCXMLElementEx* element)
{
    m_text.clear();
    const bool hasValue = element && element->GetValue() && element->GetValueLength() > 0;
    m_view = hasValue ? element->GetValue() : nullptr;
    m_viewLength = hasValue ? static_cast<uint32_t>(element->GetValueLength()) : 0;
    m_hash = hasValue ? element->GetValueHash() : 0;
}

void CPXCHashedString::Clear()
{
    m_text.clear();
    m_view = nullptr;
    m_viewLength = 0;
    m_hash = 0;
}

void CPXCHashedString::Wipe()
{
    for (auto it = m_text.begin(); it != m_text.end(); ++it)
        *it = wxT('\0');
    Clear();
}
