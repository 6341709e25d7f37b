// The lines of a text file read whole from a stream and decoded by its
// byte-order mark (UTF-8, UTF-16, UTF-32), else as UTF-8 when valid, else as
// Windows-1252. Lines end at LF, CR LF or CR. The line readers of the
// element-set files take their lines from here one at a time.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <vector>

class wxInputStream;

class TextFileLines
{
public:
    // False when the stream could not be read to its end; the lines read
    // so far are kept.
    bool Load(wxInputStream& stream);
    void LoadText(const wxString& text);

    // True when no line is left, the last unterminated one included.
    bool AtEnd() const { return m_next >= m_lines.size() && !m_hasTail; }
    // The next line. reachedEnd is true when the read hit the end of the
    // file: the line is then the file's last text without a line end (maybe
    // empty), or empty when nothing was left.
    wxString Next(bool& reachedEnd);

private:
    std::vector<wxString> m_lines; // lines that had a line end
    wxString m_tail;               // text after the last line end
    bool m_hasTail = false;
    std::size_t m_next = 0;
};
