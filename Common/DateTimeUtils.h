// Conversions between the three forms of time in the program: wxDateTime
// (what the date and time pickers give), the Boost UTC time point ptime with
// its time_duration (epoch arithmetic), and text. All times are UTC.
//
// The convention every module follows: a wxDateTime holds the UTC instant
// itself. Its UTC fields (GetTm(wxDateTime::UTC), FormatISOCombined(' ') on
// a UTC time zone, ...) are the UTC calendar fields; its local fields are
// never used for them. So:
//   - build a wxDateTime for UTC fields with PtimeToWxDateTime, or from
//     seconds / milliseconds since 1970 computed in UTC (timegm, or a ptime
//     minus the 1970 epoch) with wxDateTime(time_t) / wxDateTime(wxLongLong);
//   - read its fields with GetTm(wxDateTime::UTC) or WxDateTimeToPtime;
//   - never build one with the field constructor, Set(...), MakeFromUTC or
//     MakeFromTimezone, and never read UTC fields with GetTm() / GetHour()
//     without wxDateTime::UTC: those go through local time, so that for
//     example 2024-03-10 02:30 under TZ=America/New_York (a local time that
//     does not exist) would come out 03:30.
//   - date and time pickers show local fields: give the date picker the UTC
//     date at local noon and the time picker the UTC time of day on
//     2000-01-01 local, read both back as local fields and join them as UTC
//     fields.
// Where these functions are described as reading or writing "the calendar
// fields" of a wxDateTime, they are the UTC fields of its instant.
#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <wx/datetime.h>
#include <wx/string.h>

// The ptime with the wxDateTime's UTC calendar fields, in whole seconds
// (milliseconds of 500 or more round up one second). An invalid wxDateTime,
// or a year outside 1400..9999, gives not-a-date-time.
boost::posix_time::ptime WxDateTimeToPtime(const wxDateTime& dateTime);

// The wxDateTime whose UTC calendar fields are the ptime's, in whole seconds
// (a fraction of 0.5 s or more rounds up, carrying into minutes, hours and
// days). Not-a-date-time and the infinities give wxInvalidDateTime.
wxDateTime PtimeToWxDateTime(const boost::posix_time::ptime& time);

// "YYYY-MM-DD HH:MM:SS", rounded to the nearest second; with milliseconds
// true "YYYY-MM-DD HH:MM:SS.mmm", the fraction truncated to milliseconds (a
// time without fraction gives the 19-character form). A special value gives
// Boost's own text ("not-a-date-time", "+infinity", "-infinity").
wxString PtimeToString(const boost::posix_time::ptime& time, bool milliseconds = false);

// A duration of the given minutes: floor arithmetic from the hours down, so
// negative minutes give a negative hour count with positive minutes and
// seconds. The fraction of a second is rounded to milliseconds, or with
// roundToSeconds true to whole seconds (500 ms or more up). A non-finite or
// absurdly large count (beyond 10^10 minutes) gives not-a-date-time.
boost::posix_time::time_duration MinutesToDuration(double minutes, bool roundToSeconds = false);
