// The preferences file's text and the values read back from it, without a
// window: the file is decoded here (byte-order mark, else UTF-8 when valid,
// else Windows-1252), cleared of lines the toolkit's parser cannot take, and
// written back as UTF-8. Every value read is range-checked; one that is
// missing or bad keeps the default it is given.
#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>

class wxFileConfig;

namespace PreferencesValues
{

// The text of the file's bytes, as the configuration object is given it:
// decoded as above, with "\n" line ends, code points no text can hold (NUL,
// lone surrogates) replaced by U+FFFD, entry lines without a name (a line
// holding only "=") left out, and the lines under a group header that
// repeats an earlier one moved under that first header (the toolkit's
// parser asserts on both). Every other line is kept as it stands.
wxString CleanText(const char* data, std::size_t length);

// The configuration object holding the values of the file at path; empty
// when the file is missing or cannot be read, and then, for a file that is
// there but cannot be read, the reason in readError: the system's, or that
// a folder, a FIFO or a device stands in its place (none is opened), or that
// its text holds NUL bytes (damage, as a power cut leaves; the NUL bytes of
// a text marked as UTF-16 or UTF-32 are no damage). An empty file is no
// damage. It writes nothing by itself: Save writes it.
std::unique_ptr<wxFileConfig> Open(const wxString& path, const wxString& appName,
                                   const wxString& vendorName, wxString* readError = nullptr);

// How many times Open has parsed a file in this process: the file is read
// once at start and once at close, whatever its size.
std::size_t ParseCount();

// Writes every line of config to path as UTF-8, through a staged file.
// False when the file could not be written; the old one is then as it was.
bool Save(wxFileConfig& config, const wxString& path);

// The most characters of a site name: a name is cut to this where it is
// taken (a place file, the city list, this file), so that no name of
// megabytes reaches the chart, the entries or the file.
constexpr std::size_t MaxSiteNameLength = 256;
wxString SiteName(const wxString& taken);

// A decimal number written with '.' or, by a program under a
// decimal-comma locale, with one ',' between digits ("1,5"). False for
// anything else, hexadecimal ("0x1e"), inf and nan included.
bool ParseNumber(const wxString& text, double& value);

// The number of key when it reads as one within [lo, hi], else fallback.
double ReadNumber(const wxFileConfig& config, const wxString& key, double fallback, double lo,
                  double hi);
// A whole number within [lo, hi], else fallback.
long ReadWhole(const wxFileConfig& config, const wxString& key, long fallback, long lo, long hi);
// 0 or 1, else fallback.
bool ReadFlag(const wxFileConfig& config, const wxString& key, bool fallback);
// Packed as red + 256 green + 65536 blue.
wxColour ReadColour(const wxFileConfig& config, const wxString& key, const wxColour& fallback);
// The native font description of key as written, empty without one. It is
// checked where the font is made: the toolkit needs a display for that.
wxString ReadFontInfo(const wxFileConfig& config, const wxString& key);

// Limits of what the program itself can produce.
constexpr double MaxFontFactor = 50; // a font as high as the chart
constexpr double MinFontFactor = 0.01;
constexpr long MaxWindowExtent = 100000;

// The remembered folders and the default site.
struct Site
{
    wxString lastPath, satPath, pointPath; // as written; the caller checks them
    double latitude = 0;                   // degrees north, -90..90
    double longitude = 0;                  // degrees east, -360..360
    double altitudeM = 0;                  // metres above mean sea level, finite
    wxString name;
};
// Reads into site, whose members are the defaults.
void ReadSite(const wxFileConfig& config, Site& site);

// The chart look, indexed as the main window's fonts, factors and colours.
struct ChartLook
{
    wxString fontInfo[8]; // native descriptions; empty: the font is kept
    double fontFactors[8] = {};
    wxColour colours[9];
    wxColour backTop, backBottom;
    long backgroundType = 0;     // 0..3
    long backgroundLocation = 0; // 0..1
    wxString backFilename;       // only with background type 2
    long trackLineWidth = 1;     // 1..10
};
// Reads into look, whose members are the defaults. False (look untouched)
// when the file holds no saved chart look (no axes font).
bool ReadChartLook(const wxFileConfig& config, ChartLook& look);

} // namespace PreferencesValues
