/*
 * Compares and resets a list item. IsEqual requires all eight fields to match, with platforms
 * compared by vector ==, so the same names in another order differ. Clear empties each field in
 * place and leaves the base part alone.
 */
#include "library/client/PXCProjectListItem.h"

bool CPXCProjectListItem::IsEqual(const CPXCProjectListItem& other) const
{
    return m_url == other.m_url && m_name == other.m_name && m_description == other.m_description &&
           m_generalArea == other.m_generalArea && m_specificArea == other.m_specificArea && m_home == other.m_home &&
           m_image == other.m_image && m_platforms == other.m_platforms;
}

void CPXCProjectListItem::Clear()
{
    m_url.Clear();
    m_name.Clear();
    m_description.Clear();
    m_generalArea.Clear();
    m_specificArea.Clear();
    m_home.Clear();
    m_image.Clear();
    m_platforms.clear();
}
