#include "app/base/LogManager.h"

#include <unistd.h>

#include <wx/datetime.h>
#include <wx/filefn.h>

#include "app/base/DebugOutput.h"

namespace
{
// The toolkit's formatter would put its own time stamp before each message; the manager writes its own.
class CBareMessageFormatter : public wxLogFormatter
{
protected:
    wxString FormatTimeMS(wxLongLong_t) const override { return wxString(); }
};
} // namespace

CLogManager::CLogManager(const wxString& directory)
    : m_logPath(directory + "/" + LOG_FILE_NAME), m_backupPath(directory + "/" + LOG_BACKUP_NAME)
{
    delete SetFormatter(new CBareMessageFormatter);
    wxLogNull quiet; // nowhere to report a log that cannot be kept
    if (wxFileExists(m_logPath))
        MoveLogToBackup();
    OpenLogFile();
}

CLogManager::~CLogManager()
{
    m_fp = stderr;
}

void CLogManager::OpenLogFile()
{
    m_fp = m_file.Open(m_logPath, "a") ? m_file.fp() : stderr;
}

void CLogManager::MoveLogToBackup() const
{
    wxRenameFile(m_logPath, m_backupPath, true);
}

void CLogManager::DoLogText(const wxString& message)
{
    SendDebugOutput(message);

    wxCriticalSectionLocker lock(m_lock);
    wxLogNull quiet; // a failing file operation must not log into this very log
    if (m_file.IsOpened() && m_file.Length() > LOG_ROTATION_SIZE)
    {
        m_file.Close();
        MoveLogToBackup();
        OpenLogFile();
    }
    if (!m_file.IsOpened())
        return;
    const wxString line =
        wxString::Format("%s: %d: %s\n", wxDateTime::UNow().Format("%H:%M:%S.%l"), static_cast<int>(gettid()), message);
    const wxScopedCharBuffer text = line.utf8_str();
    m_file.Write(text.data(), text.length());
    m_file.Flush();
}
