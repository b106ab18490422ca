#pragma once

class CPXCProject;
class CPXCProjectListItem;
class CPXCProjectStatistic;
class CPXCXMLDocumentEx;

// Reply readers of the project records. Each is called right after its start tag was read, clears the record
// and reads up to its end tag; fields whose element is missing keep their initial values. The texts of a
// record read point into the reply until the record is copied (see CPXCHashedString).
// Each returns false when the text ended before its end tag: the record is partial and must not be merged.

// project, from get_project_status and get_state.
bool ReadProject(CPXCXMLDocumentEx& document, CPXCProject& record);
// project, from get_all_projects_list.
bool ReadProjectListItem(CPXCXMLDocumentEx& document, CPXCProjectListItem& record);
// daily_statistics, from get_statistics.
bool ReadProjectStatistic(CPXCXMLDocumentEx& document, CPXCProjectStatistic& record);
