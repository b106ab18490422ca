#pragma once

class CPXCApp;
class CPXCAppVersion;
class CPXCTask;
class CPXCTaskInstance;
class CPXCXMLDocumentEx;
class CRecordedElements;

// Reply readers of the work records. Each is called right after its start tag was read, clears its record and
// reads up to its end tag. The project URL of apps, app versions and tasks is not in their elements: the caller
// sets it after reading, from the project element before them. The texts of a record read point into the
// reply until the record is copied (see CPXCHashedString).
// Each returns false when the text ended before its end tag: the record is partial and must not be merged.
// The task and task instance readers also read from elements recorded ahead (CRecordedElements).

// app, from get_state.
bool ReadApp(CPXCXMLDocumentEx& document, CPXCApp& record);
// app_version, from get_state; its file_ref and coproc children are skipped.
bool ReadAppVersion(CPXCXMLDocumentEx& document, CPXCAppVersion& record);
// workunit, from get_state; its file_ref children are skipped.
bool ReadTask(CPXCXMLDocumentEx& document, CPXCTask& record);
bool ReadTask(CRecordedElements& elements, CPXCTask& record);
// result, from get_state and get_results; the children of active_task count as the result's own.
bool ReadTaskInstance(CPXCXMLDocumentEx& document, CPXCTaskInstance& record);
bool ReadTaskInstance(CRecordedElements& elements, CPXCTaskInstance& record);
