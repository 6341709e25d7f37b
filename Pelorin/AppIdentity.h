// The program's identity texts as the running application object holds them.
// Windows shown under another application (the tests run them under their
// own) fall back on that application's names and the program's defaults.
#pragma once

#include <wx/string.h>

// Application and display name: titles, the help book, preferences.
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
