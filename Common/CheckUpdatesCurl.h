// The update check: fetches the version list from the update server and
// picks out the version listed for a program. Synchronous; failures of the
// transfer are logged here.
#pragma once

#include <wx/string.h>

class CheckUpdates
{
public:
    // The update server's list of programs and versions.
    static const char* const DefaultUrl;

    struct Options
    {
        wxString url = DefaultUrl;
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
    };

    // True with the listed version in version (written only then); false on
    // any failure, after logging transfer errors at error level.
    static bool GetVersion(const wxString& name, wxString& version);
    static bool GetVersion(const wxString& name, wxString& version, const Options& options);

    // The version after the first occurrence of name in the list: the text
    // after the next comma outside double quotes, up to the end of the line
    // (quotes removed, a doubled quote inside quotes kept as one), trimmed of
    // " ,\t\r\n". False when the name is missing or the version is empty.
    static bool ParseVersion(const wxString& list, const wxString& name, wxString& version);
};

// Logs "No updates found." at message level.
void LogNoUpdatesFound();
