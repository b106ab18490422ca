#include "app/base/FailureBar.h"

#include <algorithm>

#include <wx/textwrapper.h>

namespace
{
// What the bar's close button and margins take of the page's width.
constexpr int FRAME_WIDTH = 120;

// Breaks a text into lines no wider than the width in the window's font.
class CLineBreaker : public wxTextWrapper
{
public:
    wxString Break(wxWindow* window, const wxString& text, int width)
    {
        m_text.clear();
        Wrap(window, text, width);
        return m_text;
    }

protected:
    void OnOutputLine(const wxString& line) override { m_text += line; }
    void OnNewLine() override { m_text += '\n'; }

private:
    wxString m_text;
};
} // namespace

CFailureBar::CFailureBar(wxWindow* parent) : wxInfoBar(parent) {}

void CFailureBar::ShowFailure(const wxString& message)
{
    m_message = message;
    m_width = 0;
    FollowWidth();
}

void CFailureBar::FollowWidth()
{
    const int width = std::max(GetParent()->GetClientSize().GetWidth() - FRAME_WIDTH, 100);
    if (width == m_width)
        return;
    m_width = width;
    ShowMessage(CLineBreaker().Break(this, m_message, width), wxICON_WARNING);
    InvalidateBestSize(); // as tall as the new lines, not the old ones
}
