/*
 * Shortens long text for messages.
 */
#include "Common/QuotedText.h"

wxString Quoted(const wxString& text)
{
    if (text.length() <= kQuotedTextLimit)
        return text;
    // The dots add length: 201 characters become 203.
    return text.Left(kQuotedTextLimit) + "...";
}
