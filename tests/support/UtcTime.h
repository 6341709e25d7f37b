// Instants given by their UTC fields, and back, for tests of the code that
// must keep UTC fields out of local time.
#pragma once

#include <wx/datetime.h>
#include <wx/longlong.h>

#include <ctime>
#include <string>

namespace TestSupport
{

// A wxDateTime holding the UTC instant of these fields, built the way the
// program builds them: from seconds since 1970 computed in UTC.
inline wxDateTime UtcDateTime(int year, int month, int day, int hour, int minute, int second,
                              int millisecond = 0)
{
    std::tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const wxLongLong ms = wxLongLong(static_cast<long long>(timegm(&tm))) * 1000 + millisecond;
    return wxDateTime(ms);
}

// "YYYY-MM-DD HH:MM:SS" in UTC, or "invalid".
inline std::string UtcFields(const wxDateTime& dt)
{
    return dt.IsValid() ? dt.Format("%Y-%m-%d %H:%M:%S", wxDateTime::UTC).ToStdString()
                        : std::string("invalid");
}

} // namespace TestSupport
