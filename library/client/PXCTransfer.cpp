/*
 * Compares and resets a transfer record. IsEqual checks each data field, with dates compared by
 * their raw millisecond values. Clear resets the data but keeps the inherited handles.
 */
#include "library/client/PXCTransfer.h"

bool CPXCTransfer::IsEqual(const CPXCTransfer& other) const
{
    // GetValue() rather than operator==, which asserts on an invalid date.
    return m_projectURL == other.m_projectURL && m_name == other.m_name && m_timeSoFar == other.m_timeSoFar &&
           m_projectBackoff == other.m_projectBackoff &&
           m_firstRequestTime.GetValue() == other.m_firstRequestTime.GetValue() &&
           m_nextRequestTime.GetValue() == other.m_nextRequestTime.GetValue() && m_retryCount == other.m_retryCount &&
           m_size == other.m_size && m_lastBytesTransferred == other.m_lastBytesTransferred &&
           m_fileOffset == other.m_fileOffset && m_transferSpeed == other.m_transferSpeed &&
           m_sticky == other.m_sticky && m_persistent == other.m_persistent && m_active == other.m_active &&
           m_upload == other.m_upload;
}

void CPXCTransfer::Clear()
{
    // Copies the handle base first, because assigning a fresh CPXCTransfer below resets the
    // handles along with the data. They are restored afterwards.
    const CPXCTransferEventData handles = *this;
    *this = CPXCTransfer();
    CPXCTransferEventData::operator=(handles);
}
