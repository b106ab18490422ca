#pragma once

class CPXCTransfer;

// The share of a transfer's file done so far, rounded down to four decimals; 0 for a file of unknown size.
double TransferProgress(const CPXCTransfer& transfer);
