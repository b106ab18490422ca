/*
 * Computes a transfer's done fraction from bytes transferred over file size.
 */
#include "app/base/TransferProgress.h"

#include <cmath>

#include "library/client/PXCTransfer.h"

double TransferProgress(const CPXCTransfer& transfer)
{
    if (transfer.GetSize() == 0)
        return 0;
    const double fraction = double(transfer.GetLastBytesTransferred()) / double(transfer.GetSize());
    // Rounds down: 0.99999 gives 0.9999, so only a full transfer reaches 1.
    return std::floor(fraction * 10000) / 10000;
}
