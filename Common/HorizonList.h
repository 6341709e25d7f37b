// The earth station's local horizon profile: skyline elevation over azimuth with
// optional labels, read from a text file and kept sorted by azimuth for drawing.
#pragma once

#include <wx/string.h>

#include <limits>
#include <list>

// The horizon file dialog's default extension, filter and title.
inline constexpr char HorizonFileExtension[] = "txt";
inline constexpr char HorizonFileWildcard[] =
    "All Recognised Files|*.txt;*.csv|Text Files (*.txt)|*.txt|Comma Separated (*.csv)|*.csv|"
    "All Files (*.*)|*.*";
inline constexpr char HorizonFileDialogTitle[] = "Choose Horizon Input File...";

struct HorizonPoint
{
    double azimuth = 0.0;   // degrees clockwise from true north
    double elevation = 0.0; // degrees above the horizontal
    wxString label;         // shown at the point; may be empty
};

class HorizonList
{
public:
    ~HorizonList();

    // Empties the list and reads a profile file: lines of azimuth, elevation
    // and an optional label, separated by one blank, comma or tab; '/', ';'
    // or '#' starts a comment line; a blank line drops the outline to
    // elevation 0. A first data line whose azimuth and elevation are both
    // no number is a heading row and skipped. A later line whose azimuth or
    // elevation does not start with a number ends the read with a format
    // error, the points before it kept. Text decoded as
    // Platform::DetectTextEncoding says; numbers with '.' whatever the
    // locale. The last line is read with or without a line end. Ends with
    // Normalise(true). Failures are logged; the caller looks at `count`
    // afterwards.
    void LoadFile(const wxString& path);

    // Wraps every azimuth into 0..360 (range360 true) or -180..180, rounds it
    // to 1e-4 degree, adds one end point at the other limit for a point on
    // one, sorts by azimuth and merges equal azimuths (the higher elevation
    // wins). Sets `range360`. Does nothing for an empty list.
    void Normalise(bool range360);

    void Clear();
    void AddPoint(const HorizonPoint& point);

    // Degrees from the last point as listed back round to the first (0 when
    // the list goes once round or more); NaN when the listed order is not
    // known. Taken by the first Normalise after Clear, from the order the
    // points were added in.
    double OpenGap() const;

    // The sort order of Normalise: smaller azimuth first.
    static bool CompareAzimuth(const HorizonPoint& a, const HorizonPoint& b);

    std::list<HorizonPoint> points; // file order while reading, then by azimuth
    unsigned count = 0;             // number of points; 0: no profile loaded
    bool range360 = true;           // the range of the last normalisation

private:
    double m_listedSpan = std::numeric_limits<double>::quiet_NaN(); // last minus first, as listed
};
