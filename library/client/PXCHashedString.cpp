#include "library/client/PXCHashedString.h"

#include "library/xml/Utf16.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLValue.h"

void CPXCHashedString::Set(const wxString& text)
{
    m_text = text;
    m_hash = HashString(text);
}

void CPXCHashedString::Set(const CPXCXMLElementEx* element)
{
    m_text = XmlToString(element);
    m_hash = (element && element->GetValue() && element->GetValueLength() > 0) ? element->GetValueHash() : 0;
}

void CPXCHashedString::Clear()
{
    m_text.clear();
    m_hash = 0;
}

void CPXCHashedString::Wipe()
{
    for (auto it = m_text.begin(); it != m_text.end(); ++it)
        *it = wxT('\0');
    Clear();
}
