// One element set of the CCSDS Orbit Mean-Elements Message (OMM), as its
// JSON, CSV and NDM XML forms name the values, and its writing as the two
// lines of a two-line element set (TLE).
#pragma once

#include <wx/string.h>

class OMMElements
{
public:
    wxString OBJECT_NAME;          // satellite name
    wxString OBJECT_ID;            // international designator, "1998-067A"
    wxString EPOCH;                // UTC, "2024-01-15T12:34:56.789012", "2024-01-15" or "2009-087T12:00:00"
    int NORAD_CAT_ID = 0;          // catalogue number
    double MEAN_MOTION = 0;        // revolutions per day
    double ECCENTRICITY = 0;       // 0 to below 1
    double INCLINATION = 0;        // degrees
    double RA_OF_ASC_NODE = 0;     // right ascension of the ascending node, degrees
    double ARG_OF_PERICENTER = 0;  // argument of perigee, degrees
    double MEAN_ANOMALY = 0;       // degrees
    int EPHEMERIS_TYPE = 0;        // TLE ephemeris digit; 0 leaves the model to the period
    wxString CLASSIFICATION_TYPE;  // only the first character is written
    int ELEMENT_SET_NO = 0;
    int REV_AT_EPOCH = 0;
    double BSTAR = 0;              // drag term, inverse earth radii
    double MEAN_MOTION_DOT = 0;    // first derivative / 2, revolutions per day squared
    double MEAN_MOTION_DDOT = 0;   // second derivative / 6, revolutions per day cubed

    // Writes the record as line 1 and line 2 (69 characters each with the
    // checksum digit). False, with the lines not to be used, when the epoch
    // is missing or not a date (and time), or a value cannot be written
    // (not finite, an exponent out of the field's reach, a negative or too
    // large catalogue number). A value merely wider than its field gives a
    // longer line, which the line checks then refuse.
    static bool ToTLE(const OMMElements& record, wxString& line1, wxString& line2);
    // As above; on false, field names the value that could not be written
    // ("EPOCH", "ECCENTRICITY", ...), for the readers' message. The epoch's
    // fraction of the day is its time to the nearest 1e-8 day (864 us, a
    // half going up), so that the last 432 us of a day are written as the
    // next day's start. Values the lines cannot hold are refused rather than
    // written as something else: an epoch in neither the calendar nor the
    // day-of-year form, or (once rounded) outside 1957 to 2056 (the
    // two-digit year); a negative eccentricity, mean motion, revolution or
    // element set number; an inclination outside 0 to 180. The three angles
    // of the orbit's orientation are written in [0, 360) (rounded to the
    // field's four decimals, then folded), and no field is written as -0.
    static bool ToTLE(const OMMElements& record, wxString& line1, wxString& line2,
                      wxString& field);

    // The EPOCH forms read: "2008-09-20T12:25:40.104192" (a fraction of any
    // length up to ten digits, or none; the minutes and seconds may be left
    // out and the fields after the year written with one digit, as in
    // "2024-1-5T7"), "2024-01-15" (a date only), and the day-of-year forms
    // "2009-087T12:00:00.000" and "2009-087". White space around the text is
    // not part of it. Every field must lie in its range, but for two forms
    // of the day's end, read as the next day's start: hour 24 with zero
    // minutes, seconds and fraction ("T24", "T24:00:00.000"), and a leap
    // second at 23:59:60, whose fraction carries over. True with the year
    // and day of year (1-366) of the time so read, and its time of day in
    // whole microseconds (digits of the fraction past them dropped).
    static bool ReadEpoch(const wxString& text, int& year, int& dayOfYear,
                          long long& microseconds);

    // The five-character catalogue field: plain digits up to 99999, then the
    // letter forms that DecodeCatalogNumber reads (A0000 = 100000, ...,
    // 0000A = 340000, ... up to 45435423). Empty for a number that no form
    // holds.
    static wxString CatalogField(int number);
};
