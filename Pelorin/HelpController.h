// The help layer: the program's own HTML help book (Pelorin.htb beside the
// executable) shown by the toolkit's HTML help viewer, answering the same
// section numbers as the program's help topics; section -1 shows the
// contents. Without a book every request says so in one message-level line.
#pragma once

#include <wx/string.h>

#include <memory>

class wxHtmlHelpController;
class wxHtmlHelpWindow;

class HelpController
{
public:
    HelpController();
    ~HelpController();
    HelpController(const HelpController&) = delete;
    HelpController& operator=(const HelpController&) = delete;

    // The book's path without extension (".htb", ".zip" or ".hhp" is
    // looked for). Its presence is tested when help is asked for.
    void Initialize(const wxString& bookPath);

    // True when the section was shown, and also when the missing book has
    // just been reported, so a caller's fallback to the contents does not
    // report it a second time. False when the book lacks the section.
    bool DisplaySection(int section);
    bool DisplayContents();

    // Closes an open help viewer.
    bool Quit();

    // The book can be read.
    bool IsInstalled();

    // The viewer's window while it is open, else null.
    wxHtmlHelpWindow* Window() const;

private:
    bool LoadBook();
    void ReportMissing(const char* function);

    std::unique_ptr<wxHtmlHelpController> m_controller;
    wxString m_bookPath;
    bool m_loaded = false;
};
