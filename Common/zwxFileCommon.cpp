/*
 * Takes a file from the user's choice in a dialog to a checked path, and offers the text helpers
 * for reading delimited lines, colours and marked-up text. The choosers work out a start folder,
 * show the dialog and hand back path, folder and lower-case extension; the output one also
 * completes the name, asks about overwriting and tests write access before it answers wxID_OK.
 * Relative paths are resolved against the process's working directory, which both choosers may
 * change. The Pop functions consume their input from the front of the caller's string, so the
 * order of calls is the order of the fields.
 */
#include "Common/zwxFileCommon.h"

#include "Common/AppIdentity.h"
#include "Common/AsciiCase.h"
#include "Common/Log.h"
#include "Common/MessageText.h"
#include "Common/Platform.h"
#include "Common/StagedFile.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <climits>
#include <cstdint>
#include <cwctype>

namespace
{

const char* const kSource = "Common/zwxFileCommon";

// ABSOLUTE resolves a relative path against the current working directory, and variables and a
// leading tilde are expanded, so the result can differ from the text passed in and from one call
// to the next.
const int kNormaliseFlags = wxPATH_NORM_ENV_VARS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                            wxPATH_NORM_DOTS | wxPATH_NORM_SHORTCUT | wxPATH_NORM_LONG;

wxFileName Normalised(const wxString& path)
{
    wxFileName name(path);
    name.Normalize(kNormaliseFlags);
    return name;
}

// The folder of a file name without a trailing separator, except the root.
wxString FolderOf(const wxFileName& name)
{
    wxString folder = name.GetPath(wxPATH_GET_VOLUME);
    if (folder.empty() && name.IsAbsolute())
        folder = wxString(wxFILE_SEP_PATH);
    return folder;
}

// A character as it survives the trip to Windows-1252 and back: itself when
// the code page holds it, '?' otherwise.
wxUniChar AnsiChar(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    // These two ranges have the same codes in Windows-1252 as in Unicode, so the encoder is needed
    // only for 0x80 to 0x9F and for characters above 0xFF. A real '?' returns here too, which is
    // why a '?' from the encoder below can only mean a replaced character.
    if (v < 0x80 || (v >= 0xA0 && v <= 0xFF))
        return c;
    std::string narrow = Platform::EncodeWindows1252(wxString(c));
    if (narrow.size() != 1 || narrow[0] == '?')
        return wxUniChar('?');
    return c;
}

// Both sides go through AnsiChar, so characters outside the code page all compare as '?': they
// match each other and a '?' in the set.
bool InSet(wxUniChar c, const wxString& set)
{
    const wxUniChar a = AnsiChar(c);
    for (wxUniChar s : set)
        if (AnsiChar(s) == a)
            return true;
    return false;
}

// The file chosen in a file dialog. The GTK dialog answers from its widget;
// a dialog answered without being shown (the modal-dialog hook of the tests)
// has its path only in the common part.
wxString ChosenPath(const wxFileDialog& dialog)
{
    wxString path = dialog.GetPath();
    if (path.empty())
        path = dialog.wxFileDialogBase::GetPath();
    return path;
}

// The application's own subfolder is used only if it is already there; nothing is created here.
wxString AppDocumentsFolder()
{
    const wxString documents = Platform::DocumentsFolder();
    const wxString appName = AppName();
    const wxString sub = documents + wxFILE_SEP_PATH + appName;
    if (!appName.empty() && wxFileName::DirExists(sub))
        return sub;
    return documents;
}

} // namespace

// ---- Paths ------------------------------------------------------------------

wxString qzFileCommon::GetFolder(wxString path)
{
    // A bare name is answered before normalising, which would otherwise make it absolute and
    // report the working directory as its folder.
    if (path.Find(wxFILE_SEP_PATH) == wxNOT_FOUND)
        return wxString();
    return FolderOf(Normalised(path));
}

wxString qzFileCommon::GetFullName(wxString path)
{
    if (path.Find(wxFILE_SEP_PATH) == wxNOT_FOUND)
        return path;
    return Normalised(path).GetFullName();
}

wxString qzFileCommon::GetExtension(wxString path)
{
    // A dot in a folder name passes this quick test, but GetExt looks at the last component only:
    // "/a.b/c" gives an empty extension. The result has no leading dot and keeps its case.
    if (path.Find('.') == wxNOT_FOUND)
        return wxString();
    return Normalised(path).GetExt();
}

// Works on the text alone, without normalising, so a relative path stays relative. The last dot
// counts only if it stands after the last separator: "/a.b/c" comes back unchanged.
wxString qzFileCommon::RemoveExtension(wxString path)
{
    const int slash = path.Find(wxFILE_SEP_PATH, true);
    const int dot = path.Find('.', true);
    if (dot == wxNOT_FOUND || dot == 0 || (slash != wxNOT_FOUND && dot < slash))
        return path;
    wxString result = path.Left(dot);
    // Dots left before the removed extension go as well: "report..txt" is cut to "report." and
    // then to "report".
    while (!result.empty() && result.Last() == '.')
        result.RemoveLast();
    return result;
}

// Climbs from the given path to the nearest folder that exists: with only /data present,
// "/data/jobs/old" gives "/data". The whole text is taken as a folder, so a file's path loses its
// name in the first step. An empty or relative path ends in the documents folder.
wxString qzFileCommon::DefaultFolder(wxString path)
{
    wxString text = path;
    wxFileName folder = wxFileName::DirName(text);
    while (!text.empty() && !folder.DirExists())
    {
        // With no folder left to remove, the text is emptied to end the loop; otherwise a missing
        // relative folder would be tested for ever.
        if (folder.GetDirCount() > 0)
        {
            folder.RemoveLastDir();
            text = FolderOf(folder);
        }
        else
            text.clear();
    }
    if (text.empty() || !folder.IsAbsolute())
        return AppDocumentsFolder();
    const wxString found = FolderOf(folder);
    // The root and /home exist on practically any system, so arriving there says nothing about
    // where the user works; the documents folder is the more useful start.
    if (found == wxString(wxFILE_SEP_PATH) || found == "/home")
        return AppDocumentsFolder();
    return found;
}

// ---- Dialogs and checks ---------------------------------------------------------

int qzFileCommon::ChooseInFile(wxWindow* parent, wxString wildcard, wxString& folder,
                               wxString& path, wxString& extension, wxString title)
{
    extension.clear();
    if (title.empty())
        title = "Select Input File...";
    // Must come before GetFolder below, which resolves a relative path against the working
    // directory.
    if (!folder.empty())
        wxSetWorkingDirectory(folder);

    // The folder of the current path takes precedence; the remembered folder serves only when path
    // is a bare name or empty.
    const wxString pathFolder = GetFolder(path);
    const wxString start = DefaultFolder(pathFolder.empty() ? folder : pathFolder);

    // The toolkit takes the default file without its folder: the folder is
    // the start folder.
    wxFileDialog dialog(parent, title, start, wxFileName(path).GetFullName(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    int result = dialog.ShowModal();
    if (result == wxID_OK)
    {
        path = ChosenPath(dialog);
        extension = AsciiCase::Lowered(GetExtension(path));
        folder = GetFolder(path); // the folder the dialog ended in
        if (path.empty())
            result = wxID_CANCEL;
    }
    else
    {
        // Any other answer is reported as wxID_CANCEL. The folder argument keeps its value, so the
        // caller still has a start for the next dialog.
        result = wxID_CANCEL;
        path.clear();
        extension.clear();
    }
    return result;
}

// Path and extension are changed while the dialog runs, so the caller may use them only after
// wxID_OK; folder is written only then. The flags leave out wxFD_OVERWRITE_PROMPT because the
// question is asked below, on the completed name and with a choice to rename.
int qzFileCommon::ChooseOutFile(wxWindow* parent, wxString wildcard, wxString& folder,
                                wxString& path, wxString& extension, wxString title,
                                const std::function<wxString(const wxString&)>& completeName)
{
    wxString defaultName = path.empty() ? wxString() : GetFullName(path);
    if (title.empty())
        title = "Select Output File Name...";
    const wxString start = DefaultFolder(folder);
    wxSetWorkingDirectory(start);
    // An empty name stays empty: GTK takes "*" as a name, not a pattern.

    wxFileDialog dialog(parent, title, start, defaultName, wildcard, wxFD_SAVE,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // Only a declined overwrite comes round again, with the same dialog; every other outcome
    // returns.
    for (;;)
    {
        if (dialog.ShowModal() != wxID_OK)
            return wxID_CANCEL;
        path = ChosenPath(dialog);
        if (path.empty())
            return wxID_CANCEL;
        // The name has to be complete before the existence test, or the test would look at another
        // file than the one saved. With the filter "*.csv" chosen, "survey" becomes "survey.csv";
        // a typed extension is kept.
        if (!wxFileName(path).HasExt())
        {
            const wxString filterExtension = FilterExtension(wildcard, dialog.GetFilterIndex());
            if (!filterExtension.empty())
                path += "." + filterExtension;
        }
        // The caller's hook has the last word on the name, so the extension is read and the file
        // looked up after it.
        if (completeName)
            path = completeName(path);
        extension = AsciiCase::Lowered(GetExtension(path));

        wxFileName file(path);
        if (file.FileExists())
        {
            const int answer = AskOverwrite(parent, path);
            if (answer == wxID_NO)
                continue; // the declined file is not checked: nothing will be written to it
            if (answer == wxID_DUPLICATE)
            {
                // Changes file to the first free numbered name. Only the name part differs, so the
                // extension worked out above still holds.
                if (!NumberedFileName(file))
                {
                    PZ_LOG_ERROR(kSource, "qzFileCommon::ChooseOutFile")
                    ("Error saving to duplicate file name:\n%s", path);
                    path.clear();
                    return wxID_CANCEL;
                }
                path = file.GetFullPath();
            }
        }
        // CanWriteFile has already logged the reason when it answers false, so no message is added
        // here.
        if (!CanWriteFile(file))
            return wxID_CANCEL;
        folder = GetFolder(path);
        return wxID_OK;
    }
}

// The wildcard alternates descriptions and patterns, so filter n has its pattern at part 2n + 1.
// In "CSV|*.csv|All|*.*", index 0 reads part 1 and gives "csv"; index 1 reads part 3, whose
// remainder "*" is itself a wildcard, and gives an empty string.
wxString qzFileCommon::FilterExtension(const wxString& wildcard, int index)
{
    if (index < 0)
        return wxString();
    // The 0 switches off wxSplit's escape character, so a backslash in the wildcard is an ordinary
    // character.
    const wxArrayString parts = wxSplit(wildcard, '|', 0);
    const std::size_t at = 2 * static_cast<std::size_t>(index) + 1;
    if (at >= parts.size())
        return wxString();
    // Of several patterns the first one decides: "*.jpg;*.jpeg" gives "jpg".
    wxString pattern = parts[at].BeforeFirst(';');
    pattern.Trim(true).Trim(false);
    if (!pattern.StartsWith("*.", &pattern) || pattern.empty() ||
        pattern.find_first_of("*?") != wxString::npos)
        return wxString();
    return pattern;
}

// Answers wxID_YES to overwrite, wxID_DUPLICATE to save under a numbered name and wxID_NO for
// anything else, so closing the box never overwrites. The message box has no third button of its
// own to spare, so Help is relabelled as RENAME.
int qzFileCommon::AskOverwrite(wxWindow* parent, wxString path)
{
    wxString message = "File already exists";
    if (path.empty())
        message += "!";
    else
        message += ":\n\n" + path;
    message += "\n\nDo you want to Overwrite the file?\n";
    message += "\nSelect RENAME to save new files as numbered versions.\n";

    // A long path is broken into lines for the screen.
    wxMessageDialog dialog(parent, MessageText::ForBox(message, parent), "Warning",
                           wxYES_NO | wxHELP | wxYES_DEFAULT | wxICON_WARNING);
    dialog.SetYesNoLabels("OVERWRITE", "Don't Save");
    dialog.SetHelpLabel("RENAME");
    switch (dialog.ShowModal())
    {
        case wxID_YES:
            return wxID_YES;
        case wxID_HELP:
            return wxID_DUPLICATE;
        default:
            return wxID_NO;
    }
}

// For an existing "plan.kml" tries "plan(1).kml", "plan(2).kml" and so on up to 9999. A name that
// is free already is left alone, and file is unchanged when false is returned.
bool qzFileCommon::NumberedFileName(wxFileName& file)
{
    if (!file.FileExists())
        return true;
    const wxString base = file.GetName();
    wxFileName candidate = file;
    for (int i = 1; i <= 9999; ++i)
    {
        // Built from the original base each time, so the numbers do not pile up as "plan(1)(2)".
        candidate.SetName(wxString::Format("%s(%i)", base, i));
        if (!candidate.FileExists())
        {
            file = candidate;
            return true;
        }
    }
    return false;
}

// Logs a message before each false. The file name is a copy, so following a link here does not
// alter the caller's path.
bool qzFileCommon::CanWriteFile(wxFileName file)
{
    const char* const function = "qzFileCommon::CanWriteFile";
    wxString full = file.GetFullPath();
    if (!file.IsOk() || (!file.HasName() && !file.HasExt() && file.GetDirCount() == 0 &&
                         !file.IsAbsolute()))
    {
        PZ_LOG_ERROR(kSource, function)("Error - invalid filename:\n%s\n", full);
        return false;
    }
    // The save writes where the name's links end, beside that file: a link
    // in a folder that may not be written, to a file in one that may, can be
    // saved, and the messages name the file and folder the save would write.
    // Links that the save refuses (a loop, a FIFO) are left to its message.
    wxString target;
    if (StagedFile::LinkTarget(full, target) && !target.empty() && target != full)
    {
        file.Assign(target);
        full = target;
    }
    if (!file.DirExists())
    {
        PZ_LOG_ERROR(kSource, function)("Error - folder does not exist:\n%s\n", full);
        return false;
    }
    // Tested even when the file exists, because the save writes beside the file it replaces.
    if (!file.IsDirWritable())
    {
        PZ_LOG_ERROR(kSource, function)("Error - no write permission on this folder:\n%s\n", full);
        return false;
    }
    // A file that does not exist yet needs only the folder tests above.
    if (file.FileExists() && !file.IsFileWritable())
    {
        PZ_LOG_ERROR(kSource, function)
        ("Error - File is in use, or you do not have write permission:\n%s\n", full);
        return false;
    }
    return true;
}

// ---- Messages -------------------------------------------------------------------

void qzFileCommon::OpenFailedMessage(wxString path)
{
    PZ_LOG_ERROR(kSource, "qzFileCommon::OpenFailedMessage")("Error - Failed to open file:\n%s", path);
}

void qzFileCommon::FileNotFoundMessage(wxString path)
{
    PZ_LOG_ERROR(kSource, "qzFileCommon::FileNotFoundMessage")("Error - File not found:\n%s", path);
}

void qzFileCommon::FileWriteErrorMessage(wxString path)
{
    PZ_LOG_ERROR(kSource, "qzFileCommon::FileWriteErrorMessage")("Error Writing to File:\n%s", path);
}

void qzFileCommon::FileReadErrorMessage(wxString path)
{
    PZ_LOG_ERROR(kSource, "qzFileCommon::FileReadErrorMessage")("Error Reading from File:\n%s", path);
}

void qzFileCommon::DefaultViewerFailMessage(wxString path)
{
    PZ_LOG_ERROR(kSource, "qzFileCommon::DefaultViewerFailMessage")
    ("Failed to open file in default viewer:\n%s", path);
}

// ---- Text and tokens --------------------------------------------------------------

wxString qzFileCommon::PopToken(wxString& line, wxUniChar separator, bool keepQuotes,
                                bool addNewlineWhenOpen, bool startInQuote)
{
    const wxUniChar quote('"');
    wxString field;
    bool inQuote = startInQuote;
    wxUniChar previous(' ');
    bool finished = false;
    wxString::const_iterator it = line.begin();
    const wxString::const_iterator end = line.end();
    std::size_t used = 0;
    while (it != end && !finished)
    {
        const wxUniChar c = *it;
        ++it;
        ++used;
        if (c == quote)
        {
            const bool wasInQuote = inQuote;
            inQuote = !inQuote;
            // A quote that directly follows a closing one is a doubled quote, which stands for a
            // literal one: "a""b" gives a"b. The blank that previous starts with keeps the first
            // quote of the line from counting as the second of a pair.
            if (!wasInQuote && previous == quote && !keepQuotes)
                field += quote;
            if (keepQuotes)
                field += quote;
            // With the quote itself as separator, the opening quote does not end the field, only
            // the closing one does.
            if (separator == quote && wasInQuote)
                finished = true;
        }
        else if (c == separator && !inQuote)
            finished = true;
        else
            field += c;
        previous = c;
    }
    line.erase(0, used);
    // The quote is still open at the end of the line, so the line break belongs to the field. An
    // empty line inside a quoted field gives just the newline.
    if (addNewlineWhenOpen && line.empty() && inQuote)
        field += "\n";
    return field;
}

// Also removes the one character after the number, taken as its separator: "12,34" returns 12 and
// leaves "34".
int qzFileCommon::PopInt(wxString& text)
{
    // As wcstol in base 10, but clamped to 32 bits here: long is 64 bits on
    // this platform.
    const std::size_t n = text.length();
    std::size_t i = 0;
    while (i < n && std::iswspace(static_cast<wint_t>(text[i].GetValue())))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9')
    {
        // The magnitude stops growing once it is past 2147483648, so it stays below 2^35 however
        // many digits follow; those are still consumed. The limit is one above INT_MAX so that
        // INT_MIN can be read exactly.
        if (magnitude <= std::int64_t(INT_MAX) + 1)
            magnitude = magnitude * 10 + (text[i].GetValue() - '0');
        ++i;
    }
    if (i == digitsStart)
    {
        // Without digits one character is still dropped, so a caller that repeats the call until
        // the text is empty comes to an end.
        if (n > 0)
            text.erase(0, 1);
        return 0;
    }
    text.erase(0, std::min(i + 1, n));
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Reads two characters as one byte: "1F9" returns 16 * 1 + 15 = 31 and leaves "9". With fewer than
// two characters it returns 0 and removes nothing, so a loop has to test the length, not the
// result.
int qzFileCommon::PopHexByte(wxString& text)
{
    if (text.length() < 2)
        return 0;
    auto digit = [](wxUniChar c) -> int {
        const wxUint32 v = c.GetValue();
        if (v >= '0' && v <= '9')
            return int(v - '0');
        if (v >= 'a' && v <= 'f')
            return int(v - 'a' + 10);
        if (v >= 'A' && v <= 'F')
            return int(v - 'A' + 10);
        return 0; // below '0' as the format says, and any other non-hex character
    };
    const int value = 16 * digit(text[0]) + digit(text[1]);
    text.erase(0, 2);
    return value;
}

// Reads red, green and blue as decimal numbers and removes them from text. Signs are ignored,
// values above 255 become 255 and missing ones 0: "-5,300" gives 5, 255, 0. Blank text gives an
// invalid colour.
wxColour qzFileCommon::StringToColour(wxString& text)
{
    TrimLeading(text, " \t");
    if (text.empty())
        return wxColour();
    auto component = [&text]() -> unsigned char {
        const std::int64_t v = PopInt(text); // 64 bits: the magnitude of INT_MIN fits
        const std::int64_t magnitude = v < 0 ? -v : v;
        return static_cast<unsigned char>(std::min<std::int64_t>(magnitude, 255));
    };
    // Three separate statements, because each call consumes text and C++ does not fix the order in
    // which function arguments are evaluated.
    const unsigned char red = component();
    const unsigned char green = component();
    const unsigned char blue = component();
    return wxColour(red, green, blue, 255);
}

void qzFileCommon::StripTags(wxString& text)
{
    wxString result;
    result.reserve(text.length());
    bool inTag = false;
    for (wxUniChar c : text)
    {
        if (inTag)
        {
            if (c == '>')
                inTag = false;
        }
        else if (c == '<')
            inTag = true;
        else
            result += c;
    }
    // One pass does not rescan what it has replaced: four newlines become two and need a second
    // pass to become one. Each pass that replaces something shortens the text, so the loop ends.
    while (result.Replace("\n\n", "\n") > 0)
    {
    }
    if (!result.empty() && result[0] == '\n')
        result.erase(0, 1);
    text = result;
}

void qzFileCommon::MarkupToText(wxString& text)
{
    // Tags go first; after decoding, an escaped angle bracket would look like the start of one and
    // be removed with the text behind it.
    StripTags(text);
    // Wide literals: a narrow one would pass through the locale's converter
    // on every call.
    text.Replace(L"&amp;", L"&");
    text.Replace(L"&nbsp;", L" ");
    text.Replace(L"&lt;", L"<");
    text.Replace(L"&gt;", L">");
}

// Characters match as InSet compares them, through Windows-1252. An empty set leaves the text
// unchanged.
void qzFileCommon::TrimLeading(wxString& text, wxString set)
{
    if (set.empty())
        return;
    std::size_t n = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end() && InSet(*it, set); ++it)
        ++n;
    if (n > 0)
        text.erase(0, n);
}

void qzFileCommon::TrimTrailing(wxString& text, wxString set)
{
    if (set.empty())
        return;
    std::size_t len = text.length();
    while (len > 0 && InSet(text[len - 1], set))
        --len;
    if (len < text.length())
        text.erase(len);
}

wxString qzFileCommon::HTMLEscape(wxString text)
{
    if (text.empty())
        return text;
    // The ampersand comes first, since the later steps insert ampersands of their own. The next
    // two lines then restore the ampersand and non-breaking space entities that the input already
    // held; other entities are escaped and so show as typed.
    text.Replace("&", "&amp;");
    text.Replace("&amp;amp;", "&amp;");
    text.Replace("&amp;nbsp;", "&nbsp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    // Comes after the angle brackets are escaped, or the inserted break would be escaped too.
    text.Replace("\n", "<br/>");
    return text;
}

// Makes a plain ASCII name part: "Plan 1: A/B.kml" becomes "Plan_1-_A-B_kml". Dots are replaced
// too, so an extension has to be added afterwards. A text with nothing usable gives an empty
// string, which the caller must expect.
wxString qzFileCommon::SafeFileName(wxString text)
{
    wxString result;
    result.reserve(text.length());
    for (wxUniChar c : text)
    {
        const wxUint32 v = c.GetValue();
        if (v > 127)
            result += '_';
        else if (wxString("/\\:*?<>|\"").Find(c) != wxNOT_FOUND)
            result += '-';
        else if (v == ' ' || v == '.')
            result += '_';
        else if (v <= 32 || v == 127)
            continue;
        else
            result += c;
    }
    TrimLeading(result, "_-");
    TrimTrailing(result, "_-");
    // Only ASCII is left by now, so 200 characters are also 200 bytes.
    if (result.length() > 200)
        result.Truncate(200);
    return result;
}
