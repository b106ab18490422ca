#pragma once

#include <string>

#include "app/history/HistoryRecords.h"

// The History view's export: comma-separated values as RFC 4180 writes them (CR LF line ends, fields with a
// comma, quote or line break quoted, quotes doubled), UTF-8, times as local "YYYY-MM-DD HH:MM:SS".
std::string FormatCsvField(const std::string& text);
std::string FormatCsvHeader();
std::string FormatCsvRow(const CHistoryTaskRow& row);
// "Ready to report", "Reported", "Failed", "Aborted": untranslated, for files other programs read.
const char* GetOutcomeKey(EHistoryOutcome outcome);
