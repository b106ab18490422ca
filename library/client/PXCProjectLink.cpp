/*
 * Two links are equal when name, description and URL all match.
 */
#include "library/client/PXCProjectLink.h"

bool CPXCProjectLink::IsEqual(const CPXCProjectLink& other) const
{
    return m_name == other.m_name && m_description == other.m_description && m_url == other.m_url;
}
