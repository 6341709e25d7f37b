// The lines of a text file read whole from a stream and decoded as
// Platform::DetectTextEncoding says (a byte-order mark of UTF-8, UTF-16 or
// UTF-32, else UTF-8 when valid, else Windows-1252). Lines end at LF, CR LF or CR. The line readers of the
// element-set files take their lines from here one at a time; each line is
// decoded only when it is taken.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

class wxInputStream;

class TextFileLines
{
public:
    // False when the stream could not be read to its end; the lines read
    // so far are kept.
    bool Load(wxInputStream& stream);
    // The stream's bytes to its end (one read where its length is known);
    // false when a read failed, the bytes before it kept.
    static bool ReadAll(wxInputStream& stream, std::string& bytes);
    void LoadBytes(std::string bytes);

    // True when no line is left, the last unterminated one included.
    bool AtEnd() const { return m_next >= Size(); }
    // The next line. reachedEnd is true when the read hit the end of the
    // file: the line is then the file's last text without a line end (maybe
    // empty), or empty when nothing was left.
    wxString Next(bool& reachedEnd);
    // As Next, without the blanks and tabs at both ends, and decoding at most
    // limit units (bytes, or characters of a UTF-16/32 file) of what is left:
    // cut tells that more was there, empty that the line itself was empty.
    // A line of many megabytes is then passed over without being decoded.
    wxString NextTrimmed(std::size_t limit, bool& reachedEnd, bool& cut, bool& empty);
    // The position of the next line, and the whole of a line taken before
    // (as Next gave it).
    std::size_t Position() const { return m_next; }
    wxString LineAt(std::size_t position) const;
    // As Next and LineAt, decoding into the given text: a line of many
    // megabytes is written once, into out's own buffer, never copied.
    void NextInto(wxString& out, bool& reachedEnd);
    void LineAt(std::size_t position, wxString& out) const;

    // Sets out to the UTF-8 text as wxString::FromUTF8 decodes it (empty
    // when it is not UTF-8), writing nothing but out's own buffer.
    static void AssignUtf8(wxString& out, const char* data, std::size_t length);
    // The character of the valid UTF-8 sequence at s[i]; i moves past it.
    static wxUint32 Utf8CharAt(const unsigned char* s, std::size_t& i)
    {
        wxUint32 c = s[i];
        if (c < 0x80)
        {
            ++i;
            return c;
        }
        if ((c & 0xE0) == 0xC0)
        {
            c = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            i += 2;
        }
        else if ((c & 0xF0) == 0xE0)
        {
            c = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            i += 3;
        }
        else
        {
            c = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) |
                (s[i + 3] & 0x3F);
            i += 4;
        }
        return c;
    }

private:
    enum class Form
    {
        Utf8,
        Windows1252,
        Wide // decoded as a whole (UTF-16, UTF-32)
    };
    struct Span
    {
        std::size_t start, length;
    };
    std::size_t Size() const { return m_form == Form::Wide ? m_wide.size() : m_bytes.size(); }
    // The line from position from on; next is where the line after it
    // starts, unterminated whether the text ended first.
    template <typename Text>
    static Span Find(const Text& text, std::size_t from, std::size_t& next, bool& unterminated);
    Span Find(std::size_t from, std::size_t& next, bool& unterminated) const;
    wxString Decode(std::size_t start, std::size_t length) const;
    void Decode(std::size_t start, std::size_t length, wxString& out) const;

    std::string m_bytes;
    std::wstring m_wide;
    Form m_form = Form::Utf8;
    // Where the next line starts. Lines are found as they are taken, not
    // listed beforehand: a file of millions of short lines costs no index.
    std::size_t m_next = 0;
};
