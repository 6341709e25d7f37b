// Static file and text helpers shared by every reader and writer: path
// parts, the open and save dialogs with the overwrite prompt and numbered
// renaming, the write check, the standard file messages, and the token,
// number, colour, tag, HTML and file-name helpers. Never instantiated.
#pragma once

#include <wx/colour.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <functional>

class wxWindow;

class qzFileCommon
{
public:
    qzFileCommon() = delete;

    // ---- Paths ----------------------------------------------------------
    // Paths are native ('/' separated). "Normalised" means environment
    // variables and a leading tilde expanded, made absolute against the
    // current folder and . and .. resolved; letter case is kept.

    // The folder of the normalised path, without a trailing separator
    // (except the root "/"), when the path holds a '/'; otherwise empty.
    static wxString GetFolder(wxString path);
    // The name with its extension when the path holds a '/'; a path
    // without one is returned unchanged.
    static wxString GetFullName(wxString path);
    // The extension without its dot, in its own letter case; empty when the
    // path holds no '.' or only a folder name has one.
    static wxString GetExtension(wxString path);
    // The path without its extension and without dots left at its end
    // ("sats..tle" gives "sats"); ".tle", "/data.old/sats" stay as they are.
    static wxString RemoveExtension(wxString path);
    // The nearest existing folder of the path, or the application
    // documents folder when there is none, the path is relative, or it is
    // the root "/" or "/home".
    static wxString DefaultFolder(wxString path);

    // ---- Dialogs and checks -------------------------------------------------
    // Both return wxID_OK or wxID_CANCEL; callers use path, extension and
    // folder only after wxID_OK. The extension comes back in lower case.
    static int ChooseInFile(wxWindow* parent, wxString wildcard, wxString& folder,
                            wxString& path, wxString& extension, wxString title);
    // wxID_OK means the path may now be written: it is free, or the user
    // chose to overwrite it, and its folder exists and can be written.
    // A typed name without an extension gets the first extension of the
    // selected filter (none for "*.*"), as GTK's dialog does not do itself.
    // completeName, when given, turns the chosen path into the one that will
    // be written before the overwrite question is asked about it.
    static int ChooseOutFile(wxWindow* parent, wxString wildcard, wxString& folder,
                             wxString& path, wxString& extension, wxString title,
                             const std::function<wxString(const wxString&)>& completeName = {});
    // The first extension of the filter at index in a wildcard
    // ("CSV (*.csv;*.txt)|*.csv;*.txt|..." gives "csv" for 0); empty for a
    // pattern such as "*.*" or "*", or an index past the filters.
    static wxString FilterExtension(const wxString& wildcard, int index);
    // wxID_YES (overwrite), wxID_NO (don't save) or wxID_DUPLICATE (rename).
    static int AskOverwrite(wxWindow* parent, wxString path);
    // Changes an existing file's name to the first free "name(i).ext",
    // i = 1 ... 9999. True when the name (changed or not) is free.
    static bool NumberedFileName(wxFileName& file);
    // True when the file can be written; otherwise one error is logged.
    // A name reached through symbolic links is checked where a save writes
    // it (StagedFile): the file the links end at, and that file's folder.
    static bool CanWriteFile(wxFileName file);

    // ---- The standard file messages (error level) ---------------------------
    static void OpenFailedMessage(wxString path);
    static void FileNotFoundMessage(wxString path);
    static void FileWriteErrorMessage(wxString path);
    static void FileReadErrorMessage(wxString path);
    static void DefaultViewerFailMessage(wxString path);

    // ---- Text and tokens (never log, never fail) ----------------------------

    // Takes the next field, up to an unquoted separator, off the line.
    // keepQuotes keeps the quote characters in the field (otherwise a doubled
    // quote stands for one); addNewlineWhenOpen appends "\n" when the line
    // ends inside a quote, so the caller can join the next line and call
    // again with startInQuote true.
    static wxString PopToken(wxString& line, wxUniChar separator, bool keepQuotes,
                             bool addNewlineWhenOpen, bool startInQuote);
    // The leading decimal integer (blanks skipped, optional sign), clamped to
    // the 32-bit range; the number and one character after it are removed.
    // No digits: 0, and only the first character is removed.
    static int PopInt(wxString& text);
    // 0..255 from the two leading hex digits, which are removed; 0 and the
    // text unchanged when it holds fewer than two characters.
    static int PopHexByte(wxString& text);
    // Three numbers (red, green, blue), each taken as its magnitude capped
    // at 255; an empty or blank text gives an invalid colour.
    static wxColour StringToColour(wxString& text);
    // Removes every <tag> and collapses doubled line breaks.
    static void StripTags(wxString& text);
    // A place description's markup as plain text: StripTags, then the four
    // entities such descriptions use (&amp; &nbsp; &lt; &gt;) decoded.
    static void MarkupToText(wxString& text);
    // Remove leading (trailing) characters that belong to the set; characters
    // outside Windows-1252 compare as '?'.
    static void TrimLeading(wxString& text, wxString set);
    static void TrimTrailing(wxString& text, wxString set);
    // &, <, > and line breaks escaped; &amp; and &nbsp; already in the text
    // are kept as they are.
    static wxString HTMLEscape(wxString text);
    // A text fit to be part of a file name (at most 200 characters, may be
    // empty).
    static wxString SafeFileName(wxString text);
};
