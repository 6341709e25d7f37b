// Two-line element set (TLE) decoding: line layout and checksum checks,
// catalogue numbers (plain, Alpha-5 and the further letter ranges) and the
// numeric element record that every orbit model reads.
// Columns are the 1-based columns of the published TLE format.
#pragma once

#include <wx/string.h>

#include <cstdint>

// The decoded element set. Angles in radians, mean motion in radians per
// minute. Not cleared by ParseTLE: fields it does not read keep their values.
//
// Ephemeris type 'H' sets carry a Cartesian state in the six orbital slots:
// inclination, node, eccentricity hold position x, y, z (metres) and
// argPerigee, meanAnomaly, meanMotion velocity x, y, z (metres per second),
// equatorial frame of the epoch.
struct TLEElements
{
    double epoch;        // Julian date, UTC
    double ndot2;        // first derivative of mean motion / 2, rad/min^2
    double nddot6;       // second derivative of mean motion / 6, rad/min^3
    double bstar;        // drag term, inverse earth radii, as written
    double inclination;  // rad
    double node;         // right ascension of the ascending node, rad
    double eccentricity; // 0..1
    double argPerigee;   // argument of perigee, rad
    double meanAnomaly;  // rad
    double meanMotion;   // Kozai mean motion of the line, rad/min
    std::int32_t catalogNumber;
    std::int32_t elementSet;
    std::int32_t revNumber;
    char classification;
    char ephemerisType; // '1'..'5' an OrbitModel, 'H' a state vector, else by period
    char designator[9]; // the eight characters as written, zero-terminated
};

// Layout and checksum check of one line (narrow text, zero-terminated).
// -1: not "1 " or "2 " at the start; -2: a character outside blank..'z' in
// columns 1-68 (or a shorter line); -3: a printable character in column 70,
// no checksum character, or a checksum character that is not a digit.
// Otherwise 0 when the checksum digit matches, 1..9 when it does not.
int CheckTLELine(const char* line);

// The catalogue number of five characters (exactly five are read); 0 for a
// field with a character outside blank, digits and upper-case letters other
// than I and O.
int DecodeCatalogNumber(const char* field);

// Checks both lines and fills elements. Returns 0; 1, 2 or 3 for a checksum
// mismatch on line 1, line 2 or both (elements filled all the same); or a
// negative layout code with elements untouched: -104 (line 1 not starting
// with '1' or line 2 with '2'), -101..-103 (line 1), -1..-3 (line 2).
int ParseTLE(const char* line1, const char* line2, TLEElements& elements);

// Checksum of the first 68 characters: digits add their value, '-' adds 1,
// everything else nothing; modulo 10. A shorter line is summed as far as it
// goes.
int TLEChecksum(const wxString& line);

// True when the line has exactly 69 characters and ends with the digit that
// TLEChecksum gives for it.
bool TLELineValid(const wxString& line);

// The field check of a line that TLELineValid accepts: each field holds
// only what the format allows there (digits, a point where the field has
// one, a sign only in the signed fields, blanks only as padding before a
// number (the epoch's year: only its tens digit), after the epoch's
// fraction and in the blank columns; catalogue numbers in the forms
// DecodeCatalogNumber reads; a letter or blank as the classification; a
// left-justified or blank designator; a digit, 'H' or a blank as the
// ephemeris type). ephemerisType is column 63 of the set's
// line 1: 'H' takes the state-vector layout (a sign and eight base-36 digits
// at columns 34, 44 and 54 of both lines, line 2's columns 9-33 blank).
// On line 1 the epoch's day of year must also lie in its year (1 to 365,
// 366 in a leap year); column 21 when it does not. This is the one check
// of the day for every reader that takes TLE lines.
// 0 when every field is well-formed, else the 1-based column of the first
// character its field cannot hold (1 for a line of another length).
int TLEBadFieldColumn(const wxString& line, wxUniChar ephemerisType);

// True when the catalogue fields (columns 3-7) of the two lines decode to
// the same number: "25544" and its blank-padded and letter forms agree.
bool TLESameCatalogNumber(const wxString& line1, const wxString& line2);
