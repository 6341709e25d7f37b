// The update check: fetches the version list from the update server and
// picks out the version listed for a program. Synchronous; failures of the
// transfer are logged here.
#pragma once

#include <wx/string.h>

class CheckUpdates
{
public:
    // The update server's list of programs and versions. A placeholder: no
    // server answers there yet.
    static const char* const DefaultUrl;

    struct Options
    {
        wxString url = DefaultUrl;
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
    };

    enum class Result
    {
        Found,         // the list names the program; its version is in version
        NotListed,     // the list was read and holds no version for the name
        TransferFailed // no list: the transfer's two error records are logged
    };

    // The version listed for name; version is written only with Found.
    static Result GetVersion(const wxString& name, wxString& version);
    static Result GetVersion(const wxString& name, wxString& version, const Options& options);

    // The version after the first occurrence of name in the list: the text
    // after the next comma outside double quotes, up to the end of the line
    // (quotes removed, a doubled quote inside quotes kept as one), trimmed of
    // " ,\t\r\n". False when the name is missing or the version is empty.
    static bool ParseVersion(const wxString& list, const wxString& name, wxString& version);
};

// Logs "No updates found." at message level.
void LogNoUpdatesFound();
