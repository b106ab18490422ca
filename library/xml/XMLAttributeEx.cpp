/*
 * Clears an attribute by assigning a default-constructed one over it.
 */
#include "library/xml/XMLAttributeEx.h"

void CPXCXMLAttributeEx::Reset()
{
    *this = CPXCXMLAttributeEx();
}
