/*
 * Reads one record's elements, end tag included, into a pool whose slots later records reuse.
 */
#include "library/client/RecordedElements.h"

#include "library/xml/XMLDocumentEx.h"

bool CRecordedElements::Record(CPXCXMLDocumentEx& document, uint32_t endTag)
{
    m_count = 0;
    m_next = 0;
    for (;;)
    {
        if (m_count == m_elements.size())
            m_elements.emplace_back();
        CPXCXMLElementEx& element = m_elements[m_count];
        // On text end the slot just tried stays uncounted.
        if (!document.GetNextElement(element))
            return false;
        ++m_count;
        if (element.GetNameHash() == endTag)
            return true;
    }
}
