/*
 * Refreshes the projects the host already knows from the get_project_status reply, matching each
 * record to a project by master URL hash and updating it when it changed. A project the host lacks
 * is not created: its record is skipped and the result becomes PXCERR_FAILURE, which in Perform
 * asks the host for a state sync. A fully walked reply still fires the project bulk update and
 * sets m_replyMerged.
 */
#include "library/rpc/RPCSyncProjects.h"

#include "library/client/ProjectReaders.h"
#include "library/events/EventTypes.h"
#include "library/rpc/SyncMerge.h"
#include "library/rpc/SyncReplyCheck.h"
#include "library/xml/XMLDocumentEx.h"
#include "library/xml/XMLElementEx.h"
#include "library/xml/XMLHash.h"

CRPCSyncProjects::CRPCSyncProjects() : CRPCProtocol(wxS("get_project_status"), wxS("CRPCSyncProjects")) {}

PXCERRCODE CRPCSyncProjects::ParseReply(CHost* host, std::u16string& reply)
{
    if (const PXCERRCODE refused = CheckSyncReply(reply))
        return refused;
    PXCERRCODE result = PXCERR_SUCCESS;
    CPXCXMLDocumentEx document;
    document.SetDocument(reply.data(), reply.size());
    document.SetTextOnly({XmlHash("project_name")}); // written unescaped by the core client
    CPXCXMLElementEx element;
    while (document.GetNextElement(element))
    {
        if (element.GetNameHash() != XmlHash("project"))
            continue;
        CPXCProject record;
        if (!ReadProject(document, record))
            return PXCERR_FAILURE; // the text ended inside the record
        CProject* project = FindProjectByURL(*host, record.GetMasterURLHash());
        if (!project)
        {
            // The loop continues rather than returning, so the remaining known projects are still
            // updated.
            result = PXCERR_FAILURE;
            continue;
        }
        record.SetHostHandle(ToHandle<PXCHOST>(host));
        record.SetOwnHandle(project);
        project->UpdateIfChanged(record);
    }
    if (!document.ReachedEnd())
        return PXCERR_FAILURE; // a NUL stopped the walk short of the reply's end
    FireBulkUpdate(wxEVT_PXC_PROJECT_BULKUPDATE, *host);
    m_replyMerged = true;
    return result;
}
