// The desktop services the program needs, in their Linux form: folders,
// pictures compiled into the program, busy cursor, quit request,
// notifications, opening files and links, Windows-1252 text and numbers
// written with '.' in every file whatever the user's locale.
#pragma once

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/string.h>
#include <wx/strconv.h>

#include <functional>
#include <memory>
#include <string>

class wxWindow;
class wxNotificationMessageBase;

namespace Platform
{

// ---- Folders -------------------------------------------------------------

// The executable's own folder, without a trailing separator. Data files (the
// help book, "majorcities.txt") are copied there by the build.
wxString ProgramFolder();

// The XDG config folder ($XDG_CONFIG_HOME, else ~/.config), created when it
// is missing; it stands for the roaming application-data folder.
wxString ConfigFolder();

// The one path of the preferences file: ConfigFolder()/Pelorin/Pelorin.ini.
// Nothing is created here.
wxString PreferencesFile();

// The user's Documents folder.
wxString DocumentsFolder();

// ---- Pictures compiled into the program ------------------------------------

// "programicon", "programiconbmp", "aboutback", "skerrow", "sky1",
// "defaultmap", "left", "right", "up", "down". Unknown names give an invalid
// (not Ok) result and log nothing.
bool HasPicture(const wxString& name);
wxImage LoadImageByName(const wxString& name);
wxBitmap LoadBitmapByName(const wxString& name);
wxIcon LoadIconByName(const wxString& name);

// ---- Busy cursor -----------------------------------------------------------

// The cursor long operations show. Until the application sets its own, the
// stock wait cursor. There is no animated cursor file here: no error is logged.
const wxCursor& BusyCursor();
void SetBusyCursor(const wxCursor* cursor); // null returns to the stock cursor

// Windows 8 or later: never on this platform.
bool IsWindows8OrLater();

// ---- Display -------------------------------------------------------------

// The work area (less panels and docks) of the display the window is on, or
// of the first display when it is on none yet.
wxRect WorkAreaOf(const wxWindow* window);

// ---- Quit request ----------------------------------------------------------

// Asks the program to end: closes the top window through its normal close
// handler (so the preferences are saved), after the current event.
void RequestQuit(int exitCode = 0);
// How many quit requests were made (for tests).
int QuitRequestCount();

// ---- Desktop notifications ---------------------------------------------------

// A notification that falls back to the toolkit's generic one when no
// notification service answers. Close() closes whichever was shown.
class Notification
{
public:
    Notification();
    ~Notification();
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    // timeoutSeconds: as wxNotificationMessage (Timeout_Auto, Timeout_Never
    // or seconds); flags: its icon (wxICON_INFORMATION, wxICON_WARNING, ...).
    // Returns false only when neither form could be shown.
    bool Show(const wxString& title, const wxString& message, int timeoutSeconds,
              wxWindow* parent = nullptr, int flags = wxICON_INFORMATION);
    bool Close();
    bool IsShown() const { return m_shown != nullptr; }
    bool UsedFallback() const { return m_usedFallback; }
    // The icon flags of the last Show.
    int Flags() const { return m_flags; }

private:
    std::unique_ptr<wxNotificationMessageBase> m_native;
    std::unique_ptr<wxNotificationMessageBase> m_generic;
    wxNotificationMessageBase* m_shown = nullptr;
    bool m_usedFallback = false;
    int m_flags = 0;
};

// ---- Opening files and links -------------------------------------------------

enum class OpenKind
{
    Browser,    // a URL or an HTML file in the default web browser
    Associated  // a file with the application associated with its type
};

// Both run xdg-open with an argument list (never a shell) and return at once.
// When it cannot be started, or ends with a failure however long it ran,
// `failed` is called once on the GUI thread (from the event loop when
// xdg-open ran) and shows the caller's own message; it should hold only
// what it needs (the window may be gone by then). Nothing is logged here.
using OpenFailed = std::function<void()>;
void OpenInBrowser(const wxString& urlOrPath, OpenFailed failed);
void OpenWithAssociatedApp(const wxString& path, OpenFailed failed);

// Tests: while a hook is set, it receives every request in place of xdg-open;
// a false result counts as a failure, reported at once. An empty function
// removes the hook.
using OpenerHook = std::function<bool(OpenKind kind, const wxString& target)>;
void SetOpenerHook(OpenerHook hook);

// ---- Text --------------------------------------------------------------------

// Windows-1252 stands for "the system's ANSI code page". Undefined bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the same value.
wxString DecodeWindows1252(const char* data, std::size_t length);
// Characters that Windows-1252 lacks become the replacement byte.
std::string EncodeWindows1252(const wxString& text, char replacement = '?');
// A converter for the toolkit (wxConvAuto's fallback, text streams).
wxMBConv& Windows1252Conv();

// How the text of a file is encoded. Every reader of text files takes this
// one rule: a byte-order mark of UTF-32 (LE or BE), UTF-16 (LE or BE) or
// UTF-8, else UTF-8 when the bytes are valid UTF-8, else Windows-1252 (also
// after a UTF-8 mark before bytes that are not UTF-8). FF FE 00 00 is
// UTF-32LE. markLength is the length of the mark in bytes (0 without one).
enum class TextEncoding
{
    Utf8,
    Utf16LE,
    Utf16BE,
    Utf32LE,
    Utf32BE,
    Windows1252
};
TextEncoding DetectTextEncoding(const char* data, std::size_t length, std::size_t& markLength);
// UTF-16 or UTF-32 text after its mark as wide characters; UTF-16 pairs are
// joined, an unpaired UTF-16 surrogate, a UTF-32 unit beyond U+10FFFF or a
// UTF-32 surrogate becomes U+FFFD. Empty for the other encodings.
std::wstring DecodeWide(const char* data, std::size_t length, TextEncoding encoding);
// Decodes file text by DetectTextEncoding. The mark itself is dropped.
wxString DecodeText(const char* data, std::size_t length);
// File text turned into UTF-8 in place, by DetectTextEncoding, for parsers
// that take only UTF-8 (JSON). UTF-8 text is left as it is, its mark
// included; a lone UTF-16 surrogate becomes U+FFFD.
void TextToUtf8(std::string& bytes);
bool IsValidUtf8(const char* data, std::size_t length);

// UTF-8 bytes as a wxString; plain ASCII (nearly every file field) is widened
// directly, without the toolkit's converter.
wxString FromUtf8(const char* data, std::size_t length);
inline wxString FromUtf8(const std::string& text)
{
    return FromUtf8(text.data(), text.size());
}

// ---- Numbers in files: '.' whatever the locale ---------------------------------

// printf into a wxString under the "C" numeric rules.
wxString FormatC(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string FormatCStd(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The shortest text that reads back as exactly the same double.
std::string ShortestNumber(double value);

// strtod under the "C" numeric rules. Leading white space is skipped; end
// receives the number of characters used (0 when no number was found).
double StrToDoubleC(const char* text, std::size_t* used = nullptr);
// The number at text[from] on, as StrToDoubleC reads it ('.' whatever the
// locale, leading white space skipped); used is its length in characters, 0
// when there is none. Only the ASCII characters before the first other one
// are looked at, and no more of them than the number takes: a line of text
// may be megabytes long.
double LeadingNumberC(const wxString& text, std::size_t& used, std::size_t from = 0);

// Whole-text number parsing: leading and trailing blanks are allowed, nothing
// else. Returns false for empty text, trailing garbage or a non-finite value
// unless allowNonFinite.
bool ParseDouble(const wxString& text, double& value, bool allowNonFinite = false);
bool ParseDouble(const std::string& text, double& value, bool allowNonFinite = false);

} // namespace Platform
