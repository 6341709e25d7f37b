// The program's identity texts as the running application object holds them.
// Windows shown under another application (the tests run them under their
// own) and the file helpers of a console program fall back on that
// application's names and the program's defaults.
#pragma once

#include <wx/string.h>

// The texts an application object that holds the program's identity gives
// (the program's own, MainApp, does).
struct AppIdentityTexts
{
    wxString name;        // application and display name
    wxString vendorName;  // of every preferences object
    wxString versionText; // "Pelorin version ..."
    wxString version;     // compared by the update check
    wxString productPage; // opened when a newer version is accepted
    wxString noticeText;  // the rights notice
};

class AppIdentitySource
{
public:
    virtual AppIdentityTexts Identity() const = 0;

protected:
    ~AppIdentitySource() = default;
};

// The program's own texts, which an application without them falls back on.
namespace AppDefaults
{
inline constexpr const char* Name = "Pelorin";
inline constexpr const char* VersionText = "Pelorin version 1.5";
inline constexpr const char* Version = "1.5";
inline constexpr const char* ProductPage = "https://www.tellwater.example/pelorin/";
wxString NoticeText();
} // namespace AppDefaults

// Application and display name: titles, the help book, preferences, the
// documents sub-folder.
wxString AppName();
// Vendor name of every preferences object.
wxString AppVendorName();
// "Pelorin version ...": the About box and the pointing lists.
wxString AppVersionText();
// The bare version the update check compares.
wxString AppVersion();
// The rights notice of the About box and the splash.
wxString AppNoticeText();
// The page opened when a newer version is accepted.
wxString AppProductPage();
