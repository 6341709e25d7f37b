/*
 * Fetches a web page into text over a single libcurl handle that lives as long as the object. Get
 * resets the handle, sets the options one by one until one fails, and runs the transfer, during
 * which WriteCallback collects the raw bytes in a local string. The outcome stays in responseCode
 * and errorDetail until the next Get.
 */
#include "Common/EasyCurl.h"

#include "Common/Log.h"
#include "Common/Platform.h"

#include <curl/curl.h>

EasyCurl::EasyCurl(const wxString& agent) : userAgent(agent)
{
    curl_global_init(CURL_GLOBAL_ALL);
    handle = curl_easy_init();
    if (!handle)
        PZ_LOG_ERROR("Common/EasyCurl", "EasyCurl::EasyCurl")(_("Failed to initialise CURL!"));
}

EasyCurl::~EasyCurl()
{
    // The handle has to go before libcurl's global clean-up.
    if (handle)
        curl_easy_cleanup(handle);
    curl_global_cleanup();
}

size_t EasyCurl::WriteCallback(char* bytes, size_t size, size_t count, void* target)
{
    if (!target)
        return 0;
    std::string* body = static_cast<std::string*>(target);
    // The body never grows past MaxBodyBytes, so the subtraction below cannot wrap: with 1,048,000
    // bytes held, a chunk of 576 still fits and one of 577 ends the transfer.
    size_t length = size * count;
    // Taking less than offered makes libcurl end the transfer with an error.
    if (length > MaxBodyBytes - body->size())
        return 0;
    body->append(bytes, length);
    return length;
}

int EasyCurl::Get(const wxString& url, wxString& text)
{
    responseCode = 0;
    errorDetail.clear();
    if (!handle)
        return -1;
    // Drops the options of the previous Get, whose pointers led to locals now gone; open
    // connections are kept for reuse.
    curl_easy_reset(handle);

    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = "";
    wxScopedCharBuffer urlUtf8 = url.utf8_str();
    wxScopedCharBuffer agentUtf8 = userAgent.utf8_str();
    CURLcode result = curl_easy_setopt(handle, CURLOPT_URL, urlUtf8.data());
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_USERAGENT, agentUtf8.data());
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &EasyCurl::WriteCallback);
    text.clear();
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    // A redirect therefore arrives as a plain 3xx reply and ends below as
    // CURLE_HTTP_RETURNED_ERROR with, say, "HTTP status 301".
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 0L);
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    // Time-outs must not rely on signals (the program is a GUI).
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    if (result == CURLE_OK)
        result = curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    if (result != CURLE_OK)
        return result;

    result = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &responseCode);
    // errorBuffer is local to this call while the handle lives on, so libcurl must let go of it
    // before the return.
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
    if (result == CURLE_OK && !(responseCode >= 200 && responseCode <= 299))
    {
        // libcurl counts an error page as a successful transfer.
        result = CURLE_HTTP_RETURNED_ERROR;
        errorDetail = wxString::Format("HTTP status %ld", responseCode);
        return result;
    }
    if (result != CURLE_OK)
    {
        errorDetail = wxString::FromUTF8(errorBuffer);
        if (result == CURLE_WRITE_ERROR)
            errorDetail = wxString::Format("the reply is longer than %u bytes",
                                           static_cast<unsigned>(MaxBodyBytes));
        return result;
    }
    // Decoded once, whole, so a character split between chunks stays intact.
    text = Platform::DecodeText(body.data(), body.size());
    return result;
}
