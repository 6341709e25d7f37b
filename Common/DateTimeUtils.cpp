/*
 * Converts between wxDateTime and Boost's ptime, formats a ptime as text and turns minutes into a
 * duration. Both date conversions work in UTC and round to whole seconds, halves upwards, so
 * milliseconds do not survive a round trip. Values that cannot be converted come back as the
 * invalid value of the target type rather than as an exception.
 */
#include "Common/DateTimeUtils.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

namespace bpt = boost::posix_time;
namespace bg = boost::gregorian;

namespace
{

const bg::date& Epoch1970()
{
    static const bg::date epoch(1970, 1, 1);
    return epoch;
}

} // namespace

bpt::ptime WxDateTimeToPtime(const wxDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return bpt::ptime(bpt::not_a_date_time);
    // UTC fields: never through local time.
    const wxDateTime::Tm tm = dateTime.GetTm(wxDateTime::UTC);
    const int year = tm.year;
    const int month = static_cast<int>(tm.mon) + 1;
    const int day = tm.mday;
    // Boost's Gregorian dates cover the years 1400 to 9999. The check also keeps the casts to
    // unsigned short below from wrapping a negative year.
    if (!(day >= 1 && day <= 31) || !(month >= 1 && month <= 12) || !(year >= 1400 && year <= 9999))
        return bpt::ptime(bpt::not_a_date_time);
    try
    {
        const bg::date date(static_cast<unsigned short>(year), static_cast<unsigned short>(month),
                            static_cast<unsigned short>(day));
        long seconds = tm.hour * 3600L + tm.min * 60L + tm.sec;
        // The sum may reach 86400: 23:59:59.700 becomes midnight of the next day, as ptime carries
        // the excess into the date.
        if (tm.msec >= 500)
            ++seconds;
        return bpt::ptime(date, bpt::seconds(seconds));
    }
    catch (const std::exception&)
    {
        return bpt::ptime(bpt::not_a_date_time);
    }
}

wxDateTime PtimeToWxDateTime(const bpt::ptime& time)
{
    if (time.is_special())
        return wxInvalidDateTime;
    const std::int64_t days = (time.date() - Epoch1970()).days();
    const bpt::time_duration tod = time.time_of_day();
    // Before 1970 days is negative while the time of day still counts forwards: 1969-12-31
    // 23:59:59 gives -86400 + 86399 = -1.
    std::int64_t seconds =
        days * 86400 + tod.hours() * 3600LL + tod.minutes() * 60LL + tod.seconds();
    const std::int64_t fraction = tod.fractional_seconds(); // ticks, always 0 or more here
    if (fraction * 2 >= bpt::time_duration::ticks_per_second())
        ++seconds;
    return wxDateTime(wxLongLong(seconds * 1000));
}

wxString PtimeToString(const bpt::ptime& time, bool milliseconds)
{
    if (time.is_special())
        return wxString(bpt::to_iso_extended_string(time));
    std::string text;
    try
    {
        // Adding half a second and cutting the fraction off rounds to the nearest second:
        // 12:00:59.600 becomes 12:01:00.100 and is shown as 12:01:00.
        text = bpt::to_iso_extended_string(milliseconds ? time : time + bpt::milliseconds(500));
    }
    catch (const std::exception&)
    {
        // Rounding up past 9999-12-31 23:59:59 leaves the Gregorian range.
        text = bpt::to_iso_extended_string(time);
    }
    if (text.size() > 10)
        text[10] = ' ';
    if (!milliseconds)
    {
        text.resize(std::min<std::size_t>(text.size(), 19));
    }
    else if (text.size() > 19)
    {
        // Character 19 is the separator before the fraction. Milliseconds are cut, not rounded,
        // and Boost writes no fraction when it is zero, so such a time keeps 19 characters.
        text[19] = '.';
        text.resize(std::min<std::size_t>(text.size(), 23));
    }
    return wxString(text);
}

bpt::time_duration MinutesToDuration(double minutes, bool roundToSeconds)
{
    // Written as a negated comparison so that NaN is refused too; the limit keeps the hours, at
    // most about 167 million, within a long.
    if (!(std::fabs(minutes) <= 1e10))
        return bpt::time_duration(bpt::not_a_date_time);
    // floor makes only the hours negative: -1.5 minutes is -1 h + 58 min + 30 s.
    const double h = std::floor(minutes / 60.0);
    const double r = minutes - 60.0 * h;
    const double n = std::floor(r);
    const double secondsWithFraction = (r - n) * 60.0;
    const double s = std::floor(secondsWithFraction);
    // Rounding can give 1000 here, which either branch below carries into the next second.
    const double f = std::floor((secondsWithFraction - s) * 1000.0 + 0.5);
    bpt::time_duration d = bpt::hours(static_cast<long>(h)) + bpt::minutes(static_cast<long>(n)) +
                           bpt::seconds(static_cast<long>(s));
    if (roundToSeconds)
    {
        if (f >= 500.0)
            d += bpt::seconds(1);
    }
    else
    {
        d += bpt::milliseconds(static_cast<long>(f));
    }
    return d;
}
