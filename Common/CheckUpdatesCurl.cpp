/*
 * Downloads a text list through EasyCurl, looks up a program's name in it and hands back the
 * version that follows. GetVersion makes the transfer, logs a failure in two records and passes
 * the text on to ParseVersion, which needs no network and keeps no state between calls. The caller
 * waits until the transfer has ended.
 */
#include "Common/CheckUpdatesCurl.h"

#include "Common/EasyCurl.h"
#include "Common/Log.h"
#include "Common/zwxFileCommon.h"

#include <curl/curl.h>

const char* const CheckUpdates::DefaultUrl = "https://updates.pelorin.example/soft/versions.txt";

CheckUpdates::Result CheckUpdates::GetVersion(const wxString& name, wxString& version)
{
    return GetVersion(name, version, Options());
}

CheckUpdates::Result CheckUpdates::GetVersion(const wxString& name, wxString& version,
                                              const Options& options)
{
    EasyCurl curl("Mozilla/5.0");
    curl.connectTimeoutMs = options.connectTimeoutMs;
    curl.totalTimeoutMs = options.totalTimeoutMs;
    wxString list;
    int result = curl.Get(options.url, list);
    // A negative result means that CURL could not be set up; a positive one is a CURLcode, and
    // only that has a text from curl_easy_strerror.
    if (result != 0)
    {
        wxString reason = result < 0 ? wxString(_("Failed to initialise CURL!"))
                                     : wxString::FromUTF8(curl_easy_strerror(
                                           static_cast<CURLcode>(result)));
        if (!curl.errorDetail.empty())
            reason += " (" + curl.errorDetail + ")";
        PZ_LOG_ERROR("Common/CheckUpdatesCurl", "CheckUpdates::GetVersion")("%s", reason);
        PZ_LOG_ERROR("Common/CheckUpdatesCurl", "CheckUpdates::GetVersion")
        ("%s", wxString(_("Network Error!\n\n")) + "URL:\n" + options.url);
        return Result::TransferFailed;
    }
    return ParseVersion(list, name, version) ? Result::Found : Result::NotListed;
}

bool CheckUpdates::ParseVersion(const wxString& list, const wxString& name, wxString& version)
{
    // An empty name would be found at position 0 and pick up the first version in the list.
    if (name.empty())
        return false;
    size_t at = list.find(name);
    if (at == wxString::npos)
        return false;
    wxString rest = list.substr(at);
    qzFileCommon::PopToken(rest, ',', false, false, false);

    wxString value;
    bool quoted = false;
    bool justClosed = false; // the previous character closed a quote
    for (wxUniChar c : rest)
    {
        if (c == '\n' && !quoted)
            break;
        if (c == '"')
        {
            // A quote straight after a closing one is the second of a pair: it adds one quote and
            // reopens the quoted text, so "1.2 ""beta""" gives 1.2 "beta".
            if (justClosed)
            {
                value += '"';
                quoted = true;
                justClosed = false;
                continue;
            }
            justClosed = quoted;
            quoted = !quoted;
            continue;
        }
        justClosed = false;
        value += c;
    }
    // Commas go only at the two ends: 1.2, b, followed by a carriage return gives 1.2, b.
    const wxString trimSet = " ,\t\r\n";
    qzFileCommon::TrimLeading(value, trimSet);
    qzFileCommon::TrimTrailing(value, trimSet);
    if (value.empty())
        return false;
    version = value;
    return true;
}

void LogNoUpdatesFound()
{
    PZ_LOG_MESSAGE("Common/CheckUpdatesCurl", "LogNoUpdatesFound")(_("No updates found."));
}
