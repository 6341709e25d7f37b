/*
 * Holds a whole text in memory and hands out its lines, decoding a line only when it is asked for.
 * Load reads the stream and passes the bytes to LoadBytes, which picks the form: UTF-8 and
 * Windows-1252 stay as raw bytes, other encodings are decoded at once into wide text. To take a
 * line, Find scans from m_next to the line end and moves m_next past it, then Decode converts that
 * span. Positions are therefore byte offsets in the first two forms and indexes into m_wide in the
 * third, and hold only until the next load.
 */
#include "Common/TextFileLines.h"

#include "Common/Platform.h"

#include <wx/stream.h>

#include <algorithm>

namespace
{

// Decoded in pieces, so that only out ever holds the whole text.
void Assign1252(wxString& out, const char* data, std::size_t length)
{
    // One byte is one character here, so a cut at any offset falls between characters: 10000 bytes
    // go as 4096, 4096 and 1808.
    const std::size_t kPiece = 4096;
    out.clear();
    out.reserve(length + 1);
    for (std::size_t i = 0; i < length; i += kPiece)
        out += Platform::DecodeWindows1252(data + i, std::min(kPiece, length - i));
}

} // namespace

bool TextFileLines::Load(wxInputStream& stream)
{
    std::string bytes;
    const bool ok = ReadAll(stream, bytes);
    LoadBytes(std::move(bytes));
    return ok;
}

bool TextFileLines::ReadAll(wxInputStream& stream, std::string& bytes)
{
    bytes.clear();
    const wxFileOffset size = stream.GetLength();
    if (size > 0)
    {
        // the whole file in one read where its length is known
        bytes.resize(static_cast<std::size_t>(size));
        stream.Read(&bytes[0], bytes.size());
        // A read may deliver less than the stated length; the unfilled tail must not pass for
        // text.
        bytes.resize(stream.LastRead());
    }
    // Reads all of a stream whose length is unknown, and whatever follows the stated length of the
    // others.
    char buffer[65536];
    bool ok = true;
    while (stream.IsOk() && !stream.Eof())
    {
        stream.Read(buffer, sizeof buffer);
        const std::size_t got = stream.LastRead();
        bytes.append(buffer, got);
        // Tested before IsOk, which is false at the normal end of a stream too and would make
        // every complete read look failed.
        if (stream.Eof() || got == 0)
            break;
        if (!stream.IsOk())
        {
            ok = false;
            break;
        }
    }
    // An error in the single large read above skips the loop altogether, so it is picked up here.
    if (stream.GetLastError() == wxSTREAM_READ_ERROR)
        ok = false;
    return ok;
}

template <typename Text>
TextFileLines::Span TextFileLines::Find(const Text& text, std::size_t from, std::size_t& next,
                                       bool& unterminated)
{
    const std::size_t n = text.size();
    std::size_t i = from;
    // Looking at single bytes is enough for UTF-8: no byte of a longer character has the value of
    // CR or LF.
    while (i < n && text[i] != '\n' && text[i] != '\r')
        ++i;
    const Span span{from, i - from};
    unterminated = i >= n;
    // CR LF counts as one line end. In "ab\r\ncd" from 0 the span is {0, 2}, i moves on to 3 and
    // next becomes 4.
    if (i < n && text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')
        ++i;
    next = unterminated ? n : i + 1;
    return span;
}

TextFileLines::Span TextFileLines::Find(std::size_t from, std::size_t& next,
                                       bool& unterminated) const
{
    return m_form == Form::Wide ? Find(m_wide, from, next, unterminated)
                                : Find(m_bytes, from, next, unterminated);
}

void TextFileLines::LoadBytes(std::string bytes)
{
    m_bytes = std::move(bytes);
    m_wide.clear();
    m_next = 0;
    std::size_t mark = 0;
    const Platform::TextEncoding encoding =
        Platform::DetectTextEncoding(m_bytes.data(), m_bytes.size(), mark);
    switch (encoding)
    {
        case Platform::TextEncoding::Utf8:
            m_form = Form::Utf8;
            // The mark stays in m_bytes and is only stepped over, so the first line's position is
            // mark, not 0. The wide form drops it before decoding and starts at 0.
            m_next = mark;
            return;
        case Platform::TextEncoding::Windows1252:
            m_form = Form::Windows1252;
            m_next = mark;
            return;
        default:
            m_form = Form::Wide;
            m_wide = Platform::DecodeWide(m_bytes.data() + mark, m_bytes.size() - mark, encoding);
            std::string().swap(m_bytes); // its memory too: only the text is read now
            return;
    }
}

wxString TextFileLines::Next(bool& reachedEnd)
{
    wxString line;
    NextInto(line, reachedEnd);
    return line;
}

void TextFileLines::NextInto(wxString& out, bool& reachedEnd)
{
    if (AtEnd())
    {
        reachedEnd = true;
        out.clear();
        return;
    }
    // The start is passed by value, so m_next can be both where the search begins and where the
    // new position is stored.
    const Span span = Find(m_next, m_next, reachedEnd);
    Decode(span.start, span.length, out);
}

wxString TextFileLines::NextTrimmed(std::size_t limit, bool& reachedEnd, bool& cut, bool& empty)
{
    cut = false;
    if (AtEnd())
    {
        reachedEnd = true;
        empty = true;
        return wxString();
    }
    const Span span = Find(m_next, m_next, reachedEnd);
    // Judged before trimming: a line of blanks alone gives an empty text but leaves empty false.
    empty = span.length == 0;
    // Blanks and tabs are single units in every form read.
    auto blank = [this](std::size_t i) {
        const unsigned c = m_form == Form::Wide ? static_cast<unsigned>(m_wide[i])
                                                : static_cast<unsigned char>(m_bytes[i]);
        return c == ' ' || c == '\t';
    };
    std::size_t start = span.start, end = span.start + span.length;
    while (end > start && blank(end - 1))
        --end;
    while (start < end && blank(start))
        ++start;
    std::size_t length = end - start;
    if (length > limit)
    {
        // Example with limit 4: "abcé" is 5 bytes, the byte at offset 4 is the second one of "é",
        // so length steps back to 3 and "abc" is returned.
        cut = true;
        length = limit;
        // not inside a character of several bytes
        if (m_form == Form::Utf8)
            while (length > 0 && (static_cast<unsigned char>(m_bytes[start + length]) & 0xC0) == 0x80)
                --length;
    }
    return Decode(start, length);
}

wxString TextFileLines::LineAt(std::size_t position) const
{
    wxString line;
    LineAt(position, line);
    return line;
}

void TextFileLines::LineAt(std::size_t position, wxString& out) const
{
    if (position >= Size())
    {
        out.clear();
        return;
    }
    // Locals take the results, so reading an earlier line again leaves m_next where it was.
    std::size_t next = 0;
    bool unterminated = false;
    const Span span = Find(position, next, unterminated);
    Decode(span.start, span.length, out);
}

wxString TextFileLines::Decode(std::size_t start, std::size_t length) const
{
    wxString line;
    Decode(start, length, line);
    return line;
}

void TextFileLines::Decode(std::size_t start, std::size_t length, wxString& out) const
{
    switch (m_form)
    {
        case Form::Wide:
            out.assign(m_wide.data() + start, length);
            return;
        case Form::Windows1252:
            Assign1252(out, m_bytes.data() + start, length);
            return;
        case Form::Utf8:
        default:
        {
            // The whole text is valid UTF-8, and lines end at ASCII bytes.
            AssignUtf8(out, m_bytes.data() + start, length);
            return;
        }
    }
}

void TextFileLines::AssignUtf8(wxString& out, const char* data, std::size_t length)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    // The characters are gathered in a small buffer and appended piece by
    // piece: no copy of the whole text is ever made.
    wchar_t piece[4096];
    std::size_t used = 0;
    out.clear();
    std::size_t characters = 0;
    bool ascii = true;
    for (std::size_t i = 0; i < length; ++i)
    {
        ascii = ascii && s[i] < 0x80;
        characters += (s[i] & 0xC0) != 0x80;
    }
    // Utf8CharAt reads the following bytes of a character without checking bounds, so only text
    // known to be valid may reach the loop below. Pure ASCII needs no such check.
    if (!ascii && !Platform::IsValidUtf8(data, length))
    {
        out = wxString::FromUTF8(data, length);
        return;
    }
    out.reserve(characters + 1); // room for one more: a CSV cell may take a line end
    for (std::size_t i = 0; i < length;)
    {
        const wxUint32 c = Utf8CharAt(s, i);
        piece[used++] = static_cast<wchar_t>(c);
        // Emptied as soon as it is full, so piece[used++] stays inside the buffer.
        if (used == sizeof piece / sizeof piece[0])
        {
            out.append(piece, used);
            used = 0;
        }
    }
    out.append(piece, used);
}
