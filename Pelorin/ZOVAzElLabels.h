// The timed look angles of the current pass (one label per label step at
// which the satellite stands at or above the site's horizon) and their
// pointing lists as CSV, HTML or PDF files.
//
// Azimuths are degrees clockwise from true north: -180..180 for a site south
// of the equator, 0..360 for any other site. Elevations are refracted degrees.
// Times are UTC, "YYYY-MM-DD HH:MM:SS".
#pragma once

#include <wx/string.h>

#include <list>

class HtmlReport;
class NoradSat;
class OrbitRunCache;
class PdfReport;
class wxDateTime;
class wxWindow;

struct AzElLabel
{
    double m_Az = 0.0; // degrees from true north
    double m_El = 0.0; // degrees above the horizon, never below 0
    wxString m_Time;   // UTC time of the sample, 19 characters
};

class ZOVAzElLabels
{
public:
    ZOVAzElLabels();
    ~ZOVAzElLabels();
    ZOVAzElLabels(const ZOVAzElLabels&) = delete;
    ZOVAzElLabels& operator=(const ZOVAzElLabels&) = delete;

    // Propagates sat afresh from t0 to t1 (minutes since the element epoch)
    // at step minutes and keeps every sample at or above the horizon of the
    // site (degrees north and east positive, altitude in km). Returns the
    // propagation's result: true also when no sample clears the horizon.
    // With orbits, the samples and their look terms come from it when it
    // holds a run of the same elements and samples (sat is left as the
    // propagation leaves it).
    bool CalcPass(NoradSat& sat, double latitude, double longitude, double altitudeKm, double t0,
                  double t1, double step, OrbitRunCache* orbits = nullptr);
    // Empties the list and the name; the label step stays.
    void Clear();

    // Minutes from the exact element epoch to the first whole UTC second at
    // or after the track start, so that every sample at a whole-second step
    // falls on the second its label names. A start before the epoch is moved
    // to the epoch (its milliseconds) and gives the first whole second after
    // it. Not-a-number when either time is not valid.
    static double TrackStartMinutes(const NoradSat& sat, wxDateTime& trackStart);

    // Asks for a file name (folder in/out) and writes the list in the form
    // the extension names: "pdf" PDF, "htm" or "html" HTML, anything else
    // CSV. Returns the path written, or empty when nothing was written.
    wxString ChooseAndSaveFile(wxWindow* parent, wxString& folder, double latitude,
                               double longitude, double altitudeKm, wxString siteName);
    // The name proposed for the list: satellite, site and first time.
    wxString DefaultFileName(const wxString& siteName) const;

    // Each writes the whole list under a temporary name beside the path and
    // moves it into place only when every write succeeded; true then. An
    // older file of that name survives a failure.
    bool SaveCSVFile(wxString path, double latitude, double longitude, double altitudeKm,
                     wxString siteName);
    bool SaveHTMLFile(wxString path, double latitude, double longitude, double altitudeKm,
                      wxString siteName);
    bool SavePDFFile(wxString path, double latitude, double longitude, double altitudeKm,
                     wxString siteName);

    // The site block: location heading, latitude, longitude and altitude,
    // the magnetic declination line (degrees east positive) and the notes.
    void WriteHTMLSiteHeader(HtmlReport& report, double latitude, double longitude,
                             double altitudeKm, double declination, wxString siteName);
    void WritePDFSiteHeader(PdfReport& report, double latitude, double longitude, double altitudeKm,
                            double declination, wxString siteName);

    static const wxString SaveFilter;
    static const wxString DefaultExtension;
    static const wxString SaveTitle;

    std::list<AzElLabel> m_List; // time order
    wxString m_SatName;          // satellite of the last successful computation
    double m_LabelStep;          // minutes; kept by Clear, finds the breaks between passes
};
