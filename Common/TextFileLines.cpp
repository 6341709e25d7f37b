#include "Common/TextFileLines.h"

#include "Common/Platform.h"

#include <wx/stream.h>

#include <string>

namespace
{

wxString DecodeUtf32(const unsigned char* s, std::size_t length, bool little)
{
    std::wstring out;
    out.reserve(length / 4);
    for (std::size_t i = 4; i + 3 < length; i += 4)
    {
        const wxUint32 u = little ? (s[i] | (s[i + 1] << 8) | (s[i + 2] << 16) | (wxUint32(s[i + 3]) << 24))
                                  : ((wxUint32(s[i]) << 24) | (s[i + 1] << 16) | (s[i + 2] << 8) | s[i + 3]);
        out += (u <= 0x10FFFF && !(u >= 0xD800 && u < 0xE000)) ? wchar_t(u) : wchar_t(0xFFFD);
    }
    return wxString(out);
}

wxString Decode(const std::string& bytes)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n >= 4 && s[0] == 0xFF && s[1] == 0xFE && s[2] == 0 && s[3] == 0)
        return DecodeUtf32(s, n, true);
    if (n >= 4 && s[0] == 0 && s[1] == 0 && s[2] == 0xFE && s[3] == 0xFF)
        return DecodeUtf32(s, n, false);
    return Platform::DecodeText(bytes.data(), n);
}

} // namespace

bool TextFileLines::Load(wxInputStream& stream)
{
    std::string bytes;
    char buffer[65536];
    bool ok = true;
    while (true)
    {
        stream.Read(buffer, sizeof buffer);
        const std::size_t got = stream.LastRead();
        bytes.append(buffer, got);
        if (stream.Eof() || got == 0)
            break;
        if (!stream.IsOk())
        {
            ok = false;
            break;
        }
    }
    if (stream.GetLastError() == wxSTREAM_READ_ERROR)
        ok = false;
    LoadText(Decode(bytes));
    return ok;
}

void TextFileLines::LoadText(const wxString& text)
{
    m_lines.clear();
    m_tail.clear();
    m_hasTail = false;
    m_next = 0;
    const std::wstring& w = text.ToStdWstring();
    const std::size_t n = w.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const wchar_t c = w[i];
        if (c != L'\n' && c != L'\r')
            continue;
        m_lines.emplace_back(w.data() + start, i - start);
        if (c == L'\r' && i + 1 < n && w[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
    {
        m_tail = wxString(w.data() + start, n - start);
        m_hasTail = true;
    }
}

wxString TextFileLines::Next(bool& reachedEnd)
{
    if (m_next < m_lines.size())
    {
        reachedEnd = false;
        return m_lines[m_next++];
    }
    reachedEnd = true;
    if (!m_hasTail)
        return wxString();
    m_hasTail = false;
    return m_tail;
}
