/*
 * Wraps desktop services behind plain functions, and turns file bytes and numbers into values by
 * fixed rules. Pictures load as a chain, icon from bitmap, bitmap from image, image from embedded
 * PNG data, and an unknown name passes an invalid object up it. The openers share one path that
 * either a hook or xdg-open serves. Text reading hinges on DetectTextEncoding, whose answer and
 * mark length steer both DecodeText and TextToUtf8. Number formatting and parsing share one "C"
 * locale object. The busy cursor, the quit count and the opener hook are file-level variables that
 * last for the whole run.
 */
#include "Common/Platform.h"

#include "Common/EmbeddedResources.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/notifmsg.h>
#include <wx/process.h>
#include <wx/generic/notifmsg.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace Platform
{

// ---- Folders -------------------------------------------------------------

wxString ProgramFolder()
{
    wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return exe.GetPath();
}

wxString ConfigFolder()
{
    wxString folder;
    // A relative value is ignored like an empty one: it would make the folder depend on the
    // directory the program was started from.
    if (!wxGetEnv("XDG_CONFIG_HOME", &folder) || folder.empty() || !wxIsAbsolutePath(folder))
        folder = wxFileName::GetHomeDir() + "/.config";
    if (!wxFileName::DirExists(folder))
    {
        // A folder that cannot be made is reported by whoever needs it.
        wxLogNull quiet;
        // Missing parents are made too, open to the user alone. The path is returned even if this
        // fails, so callers can't take the folder's existence for granted.
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    }
    return folder;
}

// Going through ConfigFolder() may create the config folder itself; the program's own folder below
// it is not made.
wxString PreferencesFile()
{
    return ConfigFolder() + "/Pelorin/Pelorin.ini";
}

wxString DocumentsFolder()
{
    return wxStandardPaths::Get().GetDocumentsDir();
}

// ---- Pictures --------------------------------------------------------------

bool HasPicture(const wxString& name)
{
    return FindEmbeddedResource(name.utf8_str()) != nullptr;
}

// An unknown name and PNG data that can't be read both end in an image that is not Ok, so callers
// test IsOk() rather than the name.
wxImage LoadImageByName(const wxString& name)
{
    const EmbeddedResource* res = FindEmbeddedResource(name.utf8_str());
    if (!res)
        return wxImage();
    // The handler is registered at the first picture that needs it, and the check keeps later
    // calls from adding it again. The toolkit owns the handler from then on.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // The stream reads the embedded bytes in place; nothing is copied before decoding.
    wxMemoryInputStream in(res->data, res->size);
    wxImage image;
    image.LoadFile(in, wxBITMAP_TYPE_PNG);
    return image;
}

wxBitmap LoadBitmapByName(const wxString& name)
{
    wxImage image = LoadImageByName(name);
    // A bitmap must not be built from an invalid image, so that case gives an empty bitmap
    // instead.
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon LoadIconByName(const wxString& name)
{
    wxBitmap bitmap = LoadBitmapByName(name);
    wxIcon icon;
    if (bitmap.IsOk())
        icon.CopyFromBitmap(bitmap);
    return icon;
}

// ---- Busy cursor -------------------------------------------------------------

namespace
{
// Not owned: whoever sets the cursor keeps it alive until another pointer, or null, replaces it.
const wxCursor* g_busyCursor = nullptr;
int g_quitRequests = 0;
OpenerHook g_openerHook;
}

const wxCursor& BusyCursor()
{
    // A cursor that was set but failed to load counts as none, so callers get a usable one.
    if (g_busyCursor && g_busyCursor->IsOk())
        return *g_busyCursor;
    // Built at the first call, not at program start, when the toolkit is not yet ready to make
    // cursors.
    static const wxCursor stock(wxCURSOR_WAIT);
    return stock;
}

void SetBusyCursor(const wxCursor* cursor)
{
    g_busyCursor = cursor;
}

bool IsWindows8OrLater()
{
    return false;
}

// ---- Display ---------------------------------------------------------------

wxRect WorkAreaOf(const wxWindow* window)
{
    // A null window and a window that lies on no display take the same way: both give wxNOT_FOUND
    // and so display 0.
    const int display = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    return wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
}

// ---- Quit request ------------------------------------------------------------

void RequestQuit(int exitCode)
{
    // Counted before the application is looked up, so a request made without one still shows in
    // QuitRequestCount().
    ++g_quitRequests;
    // Without a GUI application (the tests' console one) wxTheApp's cast to
    // wxApp would be wrong: reach the application as what it is.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!app)
        return;
    // Only queued here: the caller's event handler finishes before any window starts to close. The
    // application is fetched again when the call runs instead of being captured.
    app->CallAfter([exitCode]() {
        wxAppConsole* current = wxAppConsole::GetInstance();
        if (!current)
            return;
        wxApp* gui = wxDynamicCast(current, wxApp);
        // Closing the top window leaves the decision to its close handler, which may refuse.
        // Without a GUI application or a top window there is nothing to ask, and the main loop is
        // ended directly.
        wxWindow* top = gui ? gui->GetTopWindow() : nullptr;
        if (top)
            top->Close();
        else
            current->ExitMainLoop();
        (void)exitCode;
    });
}

int QuitRequestCount()
{
    return g_quitRequests;
}

// ---- Notifications -------------------------------------------------------------

Notification::Notification() = default;

// Closes what is still on screen before the members that own it are destroyed. It is defined here
// because the header only forward-declares the notification class, and deleting it needs the full
// type.
Notification::~Notification()
{
    Close();
}

bool Notification::Show(const wxString& title, const wxString& message, int timeoutSeconds,
                        wxWindow* parent, int flags)
{
    // Must come before the resets below: m_shown points into m_native or m_generic, and replacing
    // the owner first would leave it dangling.
    Close();
    m_usedFallback = false;
    m_flags = flags;
    m_native.reset(new wxNotificationMessage(title, message, parent, flags));
    if (m_native->Show(timeoutSeconds))
    {
        m_shown = m_native.get();
        return true;
    }
    // Reached only when the native form reported failure; m_shown then points to this object, so
    // Close() needs no knowledge of which form was used.
    m_generic.reset(new wxGenericNotificationMessage(title, message, parent, flags));
    if (m_generic->Show(timeoutSeconds))
    {
        m_shown = m_generic.get();
        m_usedFallback = true;
        return true;
    }
    return false;
}

// Returns false when nothing is shown. m_shown is cleared even if the toolkit reports failure, so
// a second call does nothing.
bool Notification::Close()
{
    if (!m_shown)
        return false;
    bool ok = m_shown->Close();
    m_shown = nullptr;
    return ok;
}

// ---- Opening files and links ---------------------------------------------------

namespace
{
// Watches one xdg-open to its end from the event loop and reports a failure
// then: xdg-open may take its time (a browser started in the foreground, a
// viewer that is not there), and the window goes on meanwhile.
class OpenerProcess : public wxProcess
{
public:
    explicit OpenerProcess(OpenFailed failed) : m_failed(std::move(failed)) {}

    // A zero status ends quietly. Otherwise the callback is queued as a copy, which is why it
    // outlives this object; with no application left it is dropped.
    void OnTerminate(int, int status) override
    {
        // Run from the event queue: the message it logs is then shown at
        // once, with no window event needed to follow.
        if (status != 0 && m_failed && wxTheApp)
            wxTheApp->CallAfter(m_failed);
        // An override of OnTerminate takes over the toolkit's duty of deleting the process object,
        // so it must have been made with new and not be touched afterwards.
        delete this;
    }

private:
    OpenFailed m_failed;
};

// Runs xdg-open on the target without a shell, in a process group of its
// own; false when it could not be started at all.
bool RunXdgOpen(const wxString& target, OpenFailed failed)
{
    // Held in a named string because argv only borrows its characters, which must last until
    // wxExecute returns.
    const std::string arg = std::string(target.utf8_str());
    const char* const argv[] = {"xdg-open", arg.c_str(), nullptr};
    auto* process = new OpenerProcess(std::move(failed));
    long pid = 0;
    {
        // Ours is the one message: none of the toolkit's.
        wxLogNull quiet;
        pid = wxExecute(argv, wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, process);
    }
    if (pid > 0)
        return true;
    // A process that never started gets no OnTerminate, so nothing else would delete the object.
    delete process;
    return false;
}

// Reports a failure to start at once; a failure after the start is left to OpenerProcess, so the
// two never both call back. RunXdgOpen gets a copy of the callback because this function may still
// need its own. An empty target fails without running anything, unless a hook is set, which sees
// it as it is.
void Open(OpenKind kind, const wxString& target, OpenFailed failed)
{
    bool started = false;
    if (g_openerHook)
        started = g_openerHook(kind, target);
    else if (!target.empty())
        started = RunXdgOpen(target, failed);
    if (!started && failed)
        failed();
}
} // namespace

void OpenInBrowser(const wxString& urlOrPath, OpenFailed failed)
{
    Open(OpenKind::Browser, urlOrPath, std::move(failed));
}

void OpenWithAssociatedApp(const wxString& path, OpenFailed failed)
{
    Open(OpenKind::Associated, path, std::move(failed));
}

void SetOpenerHook(OpenerHook hook)
{
    g_openerHook = std::move(hook);
}

// ---- Text --------------------------------------------------------------------

namespace
{
// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined bytes, which map
// to the C1 control of the same value.
const wchar_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// For example 0x80 gives U+20AC from the table, 0x81 finds a 0 there and stays U+0081, and 0xE9
// lies outside the table and is U+00E9 already.
wchar_t Cp1252ToUnicode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
    {
        wchar_t c = kCp1252High[b - 0x80];
        return c ? c : static_cast<wchar_t>(b);
    }
    return static_cast<wchar_t>(b);
}

// The inverse of Cp1252ToUnicode, or -1 when no byte exists. U+20AC matches entry 0 and gives
// 0x80; U+0081 matches the empty entry 1 and gives 0x81; U+0080 gives -1, because its place is
// taken by U+20AC.
int UnicodeToCp1252(wxUniChar::value_type c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
    {
        wchar_t m = kCp1252High[i];
        if ((m && static_cast<wxUniChar::value_type>(m) == c) ||
            (!m && c == static_cast<wxUniChar::value_type>(0x80 + i)))
            return 0x80 + i;
    }
    return -1;
}

// One byte is one wide character here, so the length needed in either direction is the source
// length, and no state is kept between calls.
class Cp1252Conv : public wxMBConv
{
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src,
                   size_t srcLen = wxNO_LEN) const override
    {
        // Without a length the terminating null is converted and counted as well, as wxMBConv
        // expects; with a length just those bytes are.
        if (srcLen == wxNO_LEN)
            srcLen = std::strlen(src) + 1;
        // A null dst asks for the size alone.
        if (dst)
        {
            if (dstLen < srcLen)
                return wxCONV_FAILED;
            for (size_t i = 0; i < srcLen; ++i)
                dst[i] = Cp1252ToUnicode(static_cast<unsigned char>(src[i]));
        }
        return srcLen;
    }

    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src,
                     size_t srcLen = wxNO_LEN) const override
    {
        if (srcLen == wxNO_LEN)
            srcLen = std::wcslen(src) + 1;
        if (dst && dstLen < srcLen)
            return wxCONV_FAILED;
        // The loop runs even when dst is null, so that a size query already fails for text this
        // code page can't hold.
        for (size_t i = 0; i < srcLen; ++i)
        {
            int b = UnicodeToCp1252(static_cast<wxUniChar::value_type>(src[i]));
            if (b < 0)
                return wxCONV_FAILED; // no best-fit substitutes
            if (dst)
                dst[i] = static_cast<char>(b);
        }
        return srcLen;
    }

    wxMBConv* Clone() const override { return new Cp1252Conv; }
};
} // namespace

wxString DecodeWindows1252(const char* data, std::size_t length)
{
    // Every byte yields exactly one character, zero bytes included, so this can't fail.
    wxString out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
        out += wxUniChar(static_cast<wxUniChar::value_type>(
            Cp1252ToUnicode(static_cast<unsigned char>(data[i]))));
    return out;
}

std::string EncodeWindows1252(const wxString& text, char replacement)
{
    std::string out;
    out.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        int b = UnicodeToCp1252((*it).GetValue());
        out += b < 0 ? replacement : static_cast<char>(b);
    }
    return out;
}

wxMBConv& Windows1252Conv()
{
    // One shared instance serves all callers, who get a reference and must not delete it.
    static Cp1252Conv conv;
    return conv;
}

// Plain ASCII and empty input are valid. The lead byte sets n, the number of bytes that must
// follow, and the first bits of cp. E2 82 AC gives n = 2 and cp = 2, then 0x82, then 0x20AC.
bool IsValidUtf8(const char* data, std::size_t length)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < length)
    {
        unsigned char c = s[i];
        std::size_t n;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        else if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
        else return false;
        for (std::size_t k = 1; k <= n; ++k)
        {
            // A sequence cut off by the end of the data is invalid, just like one with a wrong
            // following byte.
            if (i + k >= length || (s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += n + 1;
    }
    return true;
}

// The bytes are judged as a whole: a single invalid sequence makes all of it Windows-1252. Empty
// data is Utf8 with no mark.
TextEncoding DetectTextEncoding(const char* data, std::size_t length, std::size_t& markLength)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    markLength = 0;
    // UTF-32 first: its little-endian mark begins with UTF-16's.
    if (length >= 4 && s[0] == 0xFF && s[1] == 0xFE && s[2] == 0 && s[3] == 0)
    {
        markLength = 4;
        return TextEncoding::Utf32LE;
    }
    if (length >= 4 && s[0] == 0 && s[1] == 0 && s[2] == 0xFE && s[3] == 0xFF)
    {
        markLength = 4;
        return TextEncoding::Utf32BE;
    }
    // Two bytes are enough, so a file holding only this mark is empty UTF-16 text.
    if (length >= 2 && ((s[0] == 0xFF && s[1] == 0xFE) || (s[0] == 0xFE && s[1] == 0xFF)))
    {
        markLength = 2;
        return s[0] == 0xFF ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
    }
    if (length >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF)
        markLength = 3;
    // A mark before text that is not UTF-8 after all: the rest is read as
    // unmarked text that is not UTF-8 would be, rather than lost.
    return IsValidUtf8(data + markLength, length - markLength) ? TextEncoding::Utf8
                                                               : TextEncoding::Windows1252;
}

std::wstring DecodeWide(const char* data, std::size_t length, TextEncoding encoding)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(data);
    std::wstring out;
    if (encoding == TextEncoding::Utf32LE || encoding == TextEncoding::Utf32BE)
    {
        const bool little = encoding == TextEncoding::Utf32LE;
        out.reserve(length / 4);
        // One to three bytes left over at the end are dropped.
        for (std::size_t i = 0; i + 3 < length; i += 4)
        {
            // The top byte is widened to unsigned before the shift, since shifting it by 24 as an
            // int could run into the sign bit.
            const uint32_t u = little ? (s[i] | (s[i + 1] << 8) | (s[i + 2] << 16) |
                                         (uint32_t(s[i + 3]) << 24))
                                      : ((uint32_t(s[i]) << 24) | (s[i + 1] << 16) |
                                         (s[i + 2] << 8) | s[i + 3]);
            out += (u <= 0x10FFFF && !(u >= 0xD800 && u < 0xE000)) ? wchar_t(u) : wchar_t(0xFFFD);
        }
        return out;
    }
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE)
        return out;
    const bool little = encoding == TextEncoding::Utf16LE;
    out.reserve(length / 2);
    std::size_t i = 0;
    // An odd last byte is dropped.
    while (i + 1 < length)
    {
        uint32_t u = little ? (s[i] | (s[i + 1] << 8)) : ((s[i] << 8) | s[i + 1]);
        i += 2;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < length)
        {
            uint32_t lo = little ? (s[i] | (s[i + 1] << 8)) : ((s[i] << 8) | s[i + 1]);
            // The second unit is consumed only if it completes the pair; otherwise it stays for
            // the next round and is judged by itself.
            if (lo >= 0xDC00 && lo < 0xE000)
            {
                i += 2;
                // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            }
        }
        // A surrogate without its partner is no character: U+FFFD, as the
        // UTF-32 branch gives, so that no text written from it is broken.
        if (u >= 0xD800 && u < 0xE000)
            u = 0xFFFD;
        // wchar_t has 32 bits on Linux, so a joined pair fits in one element.
        out += static_cast<wchar_t>(u);
    }
    return out;
}

wxString DecodeText(const char* data, std::size_t length)
{
    std::size_t mark = 0;
    const TextEncoding encoding = DetectTextEncoding(data, length, mark);
    switch (encoding)
    {
        case TextEncoding::Utf8:
            // FromUTF8 gives an empty string for invalid bytes, but detection has already checked
            // exactly this range.
            return wxString::FromUTF8(data + mark, length - mark);
        case TextEncoding::Windows1252:
            return DecodeWindows1252(data + mark, length - mark);
        default:
            return wxString(DecodeWide(data + mark, length - mark, encoding));
    }
}

namespace
{
// Writes one code point in one to four bytes. Callers pass values up to 0x10FFFF, which the
// four-byte form covers.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c >= 0xD800 && c < 0xE000) // a lone surrogate has no UTF-8 form
        c = 0xFFFD;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        // U+1F600 becomes F0 9F 98 80: the top three bits go here, then six bits in each following
        // byte.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

// The result is built beside the input and swapped in at the end. For the encodings other than
// UTF-8 the mark is skipped, so it does not appear in the output.
void TextToUtf8(std::string& bytes)
{
    std::size_t mark = 0;
    const TextEncoding encoding = DetectTextEncoding(bytes.data(), bytes.size(), mark);
    if (encoding == TextEncoding::Utf8)
        return; // a UTF-8 mark stays: the parsers skip it themselves
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    if (encoding == TextEncoding::Windows1252)
    {
        for (std::size_t i = mark; i < bytes.size(); ++i)
            AppendUtf8(out, static_cast<uint32_t>(
                                Cp1252ToUnicode(static_cast<unsigned char>(bytes[i]))));
    }
    else
    {
        const std::wstring wide = DecodeWide(bytes.data() + mark, bytes.size() - mark, encoding);
        // Swapping with an empty string gives the memory back, which clear() need not do. It has
        // to follow DecodeWide, which reads these bytes.
        std::string().swap(bytes); // the file's bytes are not needed beside the text
        for (const wchar_t c : wide)
            AppendUtf8(out, static_cast<uint32_t>(c));
    }
    bytes.swap(out);
}

// ---- Numbers -------------------------------------------------------------------

namespace
{
// Made on first use and kept for the whole run, since it is needed by every number formatted or
// parsed.
locale_t CLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Returns an empty string if the format fails.
std::string VFormatC(const char* format, va_list args)
{
    // uselocale changes the calling thread alone, unlike setlocale. The previous locale must be
    // put back before returning, or the thread would go on in "C".
    locale_t previous = uselocale(CLocale());
    va_list copy;
    // A va_list can be walked once. The first attempt uses the copy so that args is still fresh
    // for the second.
    va_copy(copy, args);
    char buffer[256];
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    std::string out;
    // n is the full length without the terminator, even when the text was cut. So 255 characters
    // fit here, while 256 go through the larger buffer.
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buffer)
        out.assign(buffer, static_cast<std::size_t>(n));
    else if (n >= 0)
    {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, args);
        out.assign(big.data(), static_cast<std::size_t>(n));
    }
    uselocale(previous);
    return out;
}
} // namespace

wxString FormatC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = VFormatC(format, args);
    va_end(args);
    // The formatted bytes are taken as UTF-8, so strings passed for %s should be in that encoding.
    return FromUtf8(s);
}

wxString FromUtf8(const char* data, std::size_t length)
{
    // A single byte from 0x80 up sends the whole text to the converter; the loops below then deal
    // with ASCII only.
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return wxString::FromUTF8(data, length);
    // Widened here: the toolkit's own ASCII conversion checks every
    // character through its assertion machinery.
    wchar_t small[128];
    // Up to 128 characters are widened on the stack, which saves an allocation. No terminator is
    // needed, because the length is passed along.
    if (length <= sizeof small / sizeof small[0])
    {
        for (std::size_t i = 0; i < length; ++i)
            small[i] = static_cast<wchar_t>(data[i]);
        return wxString(small, length);
    }
    std::wstring wide(length, L'\0');
    for (std::size_t i = 0; i < length; ++i)
        wide[i] = static_cast<wchar_t>(data[i]);
    return wxString(wide);
}

std::string FormatCStd(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string s = VFormatC(format, args);
    va_end(args);
    return s;
}

std::string ShortestNumber(double value)
{
    char buffer[64];
    // Without a format or precision, to_chars picks the fewest digits that read back the same, and
    // ignores the locale. It writes no terminator, so result.ptr marks the end.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double StrToDoubleC(const char* text, std::size_t* used)
{
    char* end = nullptr;
    // The locale goes in as an argument, so the thread's own is not switched as in VFormatC. With
    // no number found, end stays at text: the result is 0 and so is used.
    double v = strtod_l(text, &end, CLocale());
    if (used)
        *used = static_cast<std::size_t>(end - text);
    return v;
}

double LeadingNumberC(const wxString& text, std::size_t& used, std::size_t from)
{
    // A number is short: the first 64 characters are enough, unless the
    // number runs through all of them.
    for (std::size_t limit = 64;; limit = std::string::npos)
    {
        std::string ascii;
        ascii.reserve(32);
        for (std::size_t i = from; i < text.length() && ascii.length() < limit; ++i)
        {
            const wxUniChar c = text[i];
            // A null character stops the copy as well, because StrToDoubleC reads a C string and
            // would end there anyway.
            if (!c.IsAscii() || c == 0)
                break;
            ascii += static_cast<char>(c.GetValue());
        }
        // Non-ASCII characters are never part of a number, so the length in
        // bytes of what was used is its length in characters.
        const double value = StrToDoubleC(ascii.c_str(), &used);
        // In "12.5 km" four characters are used and the first pass is final. With 70 digits all 64
        // are used, so the number may go on, and a second, unlimited pass reads the full 70.
        if (used < limit || limit == std::string::npos)
            return value;
    }
}

// value is written only on success, so a caller's default survives a failed parse.
bool ParseDouble(const std::string& text, double& value, bool allowNonFinite)
{
    std::size_t used = 0;
    double v = StrToDoubleC(text.c_str(), &used);
    if (used == 0)
        return false;
    // Leading blanks were skipped by strtod; what follows the number is checked here. "5 \n"
    // passes, "5 km" and "5,2" do not.
    for (std::size_t i = used; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n')
            return false;
    // Catches not only "inf" and "nan" but also overflow: "1e999" reads as infinity.
    if (!allowNonFinite && !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ParseDouble(const wxString& text, double& value, bool allowNonFinite)
{
    // Numbers are ASCII: narrowed directly, without the toolkit's converter.
    const wchar_t* wide = text.wc_str();
    const std::size_t length = text.length();
    std::string narrow(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
    {
        // Any null or non-ASCII character hands the whole text over as UTF-8, so the string
        // overload alone decides. "12€" fails there, because bytes that are not blanks follow the
        // number.
        if (wide[i] <= 0 || wide[i] >= 0x80)
            return ParseDouble(std::string(text.utf8_str()), value, allowNonFinite);
        narrow[i] = static_cast<char>(wide[i]);
    }
    return ParseDouble(narrow, value, allowNonFinite);
}

} // namespace Platform
