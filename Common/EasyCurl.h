// One libcurl easy handle performing HTTP(S) GETs into text. Certificate
// checks stay at libcurl's defaults (on); redirects are not followed; a
// transfer gives up after the connect and total time-outs, so a stalled
// server cannot hold the window for ever.
#pragma once

#include <wx/string.h>

#include <string>

typedef void CURL;

class EasyCurl
{
public:
    explicit EasyCurl(const wxString& userAgent);
    virtual ~EasyCurl();
    EasyCurl(const EasyCurl&) = delete;
    EasyCurl& operator=(const EasyCurl&) = delete;

    // GET of the URL. On success (0) the body, decoded as UTF-8 or else as
    // Windows-1252, is in text; otherwise text is empty. Returns libcurl's
    // result code: an HTTP status other than 2xx gives
    // CURLE_HTTP_RETURNED_ERROR, a body over MaxBodyBytes CURLE_WRITE_ERROR;
    // -1 when there is no handle.
    int Get(const wxString& url, wxString& text);

    // libcurl's write callback: appends the bytes to the std::string target
    // while the body stays within MaxBodyBytes.
    static size_t WriteCallback(char* bytes, size_t size, size_t count, void* target);

    static const size_t MaxBodyBytes = 1024 * 1024;

    wxString userAgent;
    CURL* handle = nullptr;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long responseCode = 0; // HTTP status of the last transfer, 0 when none came
    wxString errorDetail;  // libcurl's own words on the last failure, may be empty
};
