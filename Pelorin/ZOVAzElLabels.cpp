#include "Pelorin/ZOVAzElLabels.h"

#include "Common/AppIdentity.h"
#include "Common/AzElTrack.h"
#include "Common/DateTimeUtils.h"
#include "Common/DegreeSign.h"
#include "Common/HtmlReport.h"
#include "Common/Log.h"
#include "Common/MagneticDeclination.h"
#include "Common/MathHelpers.h"
#include "Common/NoradSat.h"
#include "Common/OrbitRunCache.h"
#include "Common/PdfReport.h"
#include "Common/Platform.h"
#include "Common/StagedFile.h"
#include "Common/World.h"
#include "Common/zwxFileCommon.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace bpt = boost::posix_time;

namespace
{

const char* const kSource = "Pelorin/ZOVAzElLabels";

const wxString ListTitle = "ZOV SATELLITE POINTING ANGLES";
const wxString PageBackground = "#e0ffff";
const wxString HeadingRow1[] = {"Elevation over Azimuth", "X over Y Mount", "Y over X Mount"};
const wxString HeadingRow2[] = {"Azimuth", "Elevation", "X-Angle", "Y-Angle", "X-Angle", "Y-Angle"};
const wxString BreakRow = "-\t\t-\t-\t-\t-\t-\t-";
const wxString AzimuthNote = "Note all azimuth values given below are relative to True North.";
const wxString MountNote = "Note X-Y assumes: X-Axis aligned to True North; 0,0 zenith; X positive "
                           "East; Y positive North.";

// The seven values of a row: time, azimuth, elevation, then X and Y of the
// X-over-Y and of the Y-over-X mount.
struct RowValues
{
    explicit RowValues(const AzElLabel& label) : az(label.m_Az), el(label.m_El)
    {
        AzElToXY(az, el, x1, y1, true);
        AzElToXY(az, el, x2, y2, false);
    }
    // A value as the one-decimal columns print it.
    static double Shown(double angle) { return UnsignedZero(angle, 1); }
    double az, el, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

wxString CsvRow(const AzElLabel& label)
{
    RowValues v(label);
    return label.m_Time + Platform::FormatC(",%4.1f,%4.1f,%4.1f,%4.1f,%4.1f,%4.1f\n", v.Shown(v.az),
                                            v.Shown(v.el), v.Shown(v.x1), v.Shown(v.y1),
                                            v.Shown(v.x2), v.Shown(v.y2));
}

// Tab separated; the double tab lets the time span two columns.
wxString ReportRow(const AzElLabel& label)
{
    RowValues v(label);
    return label.m_Time + Platform::FormatC("\t\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f",
                                            v.Shown(v.az), v.Shown(v.el), v.Shown(v.x1),
                                            v.Shown(v.y1), v.Shown(v.x2), v.Shown(v.y2));
}

// A field of the CSV header: quoted, any quote inside doubled.
wxString CsvQuoted(wxString text)
{
    text.Replace("\"", "\"\"");
    return "\"" + text + "\"";
}

// Seconds since 1970 of "YYYY-MM-DD HH:MM:SS"; false for any other text.
bool TimeTextSeconds(const wxString& text, long long& seconds)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    if (std::sscanf(text.utf8_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s,
                    &tail) != 6)
        return false;
    if (!(mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 &&
          s >= 0 && s <= 60))
        return false;
    // Days from the civil date (H. Hinnant's algorithm, proleptic Gregorian).
    const int yy = y - (mo <= 2 ? 1 : 0);
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    seconds = days * 86400 + h * 3600 + mi * 60 + s;
    return true;
}

// Walks the rows in list order and tells where a new pass begins: a row more
// than one label step after the row before it.
class PassBreaks
{
public:
    explicit PassBreaks(double stepMinutes)
    {
        const bpt::time_duration step = MinutesToDuration(stepMinutes, false);
        // departure: half a second of allowance, because the row times are
        // rounded to whole seconds; with a whole-second step (all the track
        // settings can give) the rule is unchanged.
        m_LimitMs = step.is_special() ? -1 : step.total_milliseconds() + 500;
    }

    bool Before(const AzElLabel& label)
    {
        long long seconds = 0;
        if (!TimeTextSeconds(label.m_Time, seconds))
            return false;
        const bool gap =
            m_HavePrevious && m_LimitMs >= 0 && (seconds - m_Previous) * 1000 > m_LimitMs;
        m_Previous = seconds;
        m_HavePrevious = true;
        return gap;
    }

private:
    long long m_LimitMs = -1;
    long long m_Previous = 0;
    bool m_HavePrevious = false;
};

const bpt::ptime kUnixEpoch(boost::gregorian::date(1970, 1, 1));

// The element epoch in seconds since 1970 with its whole fraction of a
// second (the Julian date's resolution, some 0.05 ms): the instant t = 0.
double EpochSeconds(const NoradSat& sat)
{
    return (sat.elements.epoch - 2440587.5) * 86400.0;
}

// The declination at the site (degrees east of true north) for the current
// year, which the model caps at the end of its span.
double SiteDeclination(double latitude, double longitude, double altitudeKm)
{
    CMagneticDeclination model;
    int maxDegree = 12;
    double declination = 0, dip = 0, intensity = 0, gridVariation = 0;
    CMagneticDeclination::E0000(1, &maxDegree, altitudeKm, latitude, longitude,
                                CMagneticDeclination::GetCurrentYear(), &declination, &dip,
                                &intensity, &gridVariation);
    return declination;
}

wxString DeclinationValue(double declination)
{
    return Platform::FormatC("%5.1f", UnsignedZero(declination, 1)) + DegreeSign + " ";
}

wxString DeclinationEpoch(const wxString& spacing)
{
    return spacing +
           wxString::Format("(%s, Epoch: %i)", CMagneticDeclination::GetModelName(),
                            static_cast<int>(std::lround(CMagneticDeclination::GetCurrentYear())));
}

wxString SiteValue(double degrees, bool isLatitude)
{
    return CWorld::FormatDMS(degrees, isLatitude) + "\n" + FormatNumberC(degrees, 6) + DegreeSign;
}

wxString AltitudeValue(double altitudeKm)
{
    return Platform::FormatC("%1.0f m\n", UnsignedZero(altitudeKm * 1000.0, 0));
}

// The site block's texts, the same in HTML and PDF: the location heading,
// the rows of latitude, longitude and altitude (label and value) and the
// parts of the magnetic declination line, its epoch after epochSpacing.
struct SiteHeaderTexts
{
    wxString heading;
    std::array<std::pair<wxString, wxString>, 3> rows;
    wxString declinationLabel, declination, epoch;
};

SiteHeaderTexts SiteHeader(double latitude, double longitude, double altitudeKm,
                           double declination, const wxString& siteName,
                           const wxString& epochSpacing)
{
    SiteHeaderTexts header;
    header.heading = "Earth Station Location: " + siteName;
    header.rows = {{
        {"Latitude : \n", SiteValue(latitude, true)},
        {"Longitude : \n", SiteValue(longitude, false)},
        {"Altitude : \n", AltitudeValue(altitudeKm)},
    }};
    header.declinationLabel = "Approximate local magnetic deviation relative to True North: ";
    header.declination = DeclinationValue(declination);
    header.epoch = DeclinationEpoch(epochSpacing);
    return header;
}

// The site rows, each value in a cell of valueClass.
template <class Report>
void WriteSiteRows(Report& report, const SiteHeaderTexts& header, const wxString& valueClass)
{
    for (const auto& row : header.rows)
    {
        report.StartRow(wxString());
        report.WriteCell(row.first, wxString(), 1, 1);
        report.WriteCell(row.second, valueClass, 1, 1);
    }
}

// The two heading rows of the angle table, the same in HTML and PDF.
template <class Report>
void WriteHeadingRows(Report& report)
{
    report.StartRow(wxString());
    report.WriteCell("Time (UTC)\n ", "mid", 2, 2);
    for (const wxString& text : HeadingRow1)
        report.WriteCell(text, "mid", 2, 1);
    report.StartRow(wxString());
    for (const wxString& text : HeadingRow2)
        report.WriteCell(text, "mid", 1, 1);
}

} // namespace

const wxString ZOVAzElLabels::SaveFilter =
    "Comma Separated (*.csv)|*.csv|Text Files (*.txt)|*.txt|HTML Format (*.htm)|*.htm|PDF Format "
    "(*.pdf)|*.pdf";
const wxString ZOVAzElLabels::DefaultExtension = "csv";
const wxString ZOVAzElLabels::SaveTitle = "Select AzEl Output File Name...";

ZOVAzElLabels::ZOVAzElLabels() : m_LabelStep(0.0) {}

ZOVAzElLabels::~ZOVAzElLabels()
{
    Clear();
}

void ZOVAzElLabels::Clear()
{
    m_List.clear();
    m_SatName.clear();
}

bool ZOVAzElLabels::CalcPass(NoradSat& sat, double latitude, double longitude, double altitudeKm,
                             double t0, double t1, double step, OrbitRunCache* orbits)
{
    Clear();
    if (!sat.valid)
        return false;
    sat.ClearOrbit();
    m_LabelStep = step;
    if (!(orbits ? orbits->CalcOrbit(sat, t0, t1, step) : sat.CalcOrbit(t0, t1, step)))
        return false;

    // departure: each text names the UTC second nearest the instant whose angles
    // the row holds, epoch + t (a rounded epoch plus t put the two up to half a
    // second apart); the track start chooses t so that this is a whole second.
    const double epochSeconds = EpochSeconds(sat);
    const size_t count = std::min({sat.t.size(), sat.x.size(), sat.y.size(), sat.z.size()});
    const AzElStation station(latitude, longitude, altitudeKm);
    // A kept run brings its satellite's terms: only the site moved.
    const std::vector<AzElSatellite>* kept = orbits ? orbits->LookTerms() : nullptr;
    if (kept && kept->size() < count)
        kept = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        // Unlike the track, which breaks its line there, a sample without a
        // finite position or time is left out: a row needs both for its
        // angles and the time it names.
        const double t = sat.t[i];
        if (!(std::isfinite(sat.x[i]) && std::isfinite(sat.y[i]) && std::isfinite(sat.z[i]) &&
              std::isfinite(t)))
            continue;
        const AzElSatellite sample = kept ? (*kept)[i] : SatelliteLookTerms(sat, i);
        double az = 0.0;
        double el = 0.0;
        station.LookAbove(sample, az, el);
        if (latitude < 0.0 && az > 180.0)
            az -= 360.0;
        if (el >= 0.0)
        {
            AzElLabel label;
            label.m_Az = az;
            label.m_El = el;
            const double seconds = std::round(epochSeconds + t * 60.0);
            label.m_Time = std::fabs(seconds) < 1e12
                               ? PtimeToString(kUnixEpoch + bpt::seconds(static_cast<long>(seconds)),
                                               false)
                               : wxString();
            m_List.push_back(std::move(label));
        }
    }
    m_SatName = sat.name;
    return true;
}

double ZOVAzElLabels::TrackStartMinutes(const NoradSat& sat, wxDateTime& trackStart)
{
    const bpt::ptime epoch = sat.GetEpoch(false);
    const bpt::ptime start = WxDateTimeToPtime(trackStart);
    if (epoch.is_special() || start.is_special())
        return std::nan("");
    const double epochSeconds = EpochSeconds(sat);
    double from = static_cast<double>((start - kUnixEpoch).total_microseconds()) / 1e6;
    if (start < epoch)
    {
        trackStart = PtimeToWxDateTime(epoch);
        from = epochSeconds;
    }
    from = std::max(from, epochSeconds);
    // departure: the samples fall on the whole UTC seconds that their labels
    // name: t0 is the first whole second at or after the start (and the
    // epoch) minus the exact epoch. The allowance of 0.1 ms covers the
    // resolution of the epoch, so an epoch on a whole second starts there.
    const double first = std::ceil(from - 1e-4);
    return std::max(0.0, (first - epochSeconds) / 60.0);
}

wxString ZOVAzElLabels::DefaultFileName(const wxString& siteName) const
{
    wxString name = "SatellitePointingList-";
    if (!siteName.empty())
        name += siteName + "-";
    if (!m_SatName.empty())
        name += m_SatName + "-";
    if (!m_List.empty())
        name += m_List.front().m_Time;
    return qzFileCommon::SafeFileName(name);
}

wxString ZOVAzElLabels::ChooseAndSaveFile(wxWindow* parent, wxString& folder, double latitude,
                                          double longitude, double altitudeKm, wxString siteName)
{
    if (m_List.empty())
    {
        PZ_LOG_ERROR(kSource, "ZOVAzElLabels::ChooseAndSaveFile")(_("No AzEl data to save!"));
        return wxString();
    }
    wxString path = DefaultFileName(siteName);
    wxString extension = DefaultExtension;
    if (qzFileCommon::ChooseOutFile(parent, SaveFilter, folder, path, extension, SaveTitle) !=
        wxID_OK)
        return wxString();
    if (path.empty())
        return path;

    wxBusyCursor busy(&Platform::BusyCursor());
    bool written = false;
    if (extension == "pdf")
        written = SavePDFFile(path, latitude, longitude, altitudeKm, siteName);
    else if (extension == "htm" || extension == "html")
        written = SaveHTMLFile(path, latitude, longitude, altitudeKm, siteName);
    else
        written = SaveCSVFile(path, latitude, longitude, altitudeKm, siteName);
    if (!written)
        path.clear();
    return path;
}

bool ZOVAzElLabels::SaveCSVFile(wxString path, double latitude, double longitude, double altitudeKm,
                                wxString siteName)
{
    if (path.empty())
    {
        PZ_LOG_ERROR(kSource, "ZOVAzElLabels::SaveCSVFile")(_("Error saving to empty file name."));
        return false;
    }
    StagedFile staged(path);
    wxFFile file;
    if (staged.Ok() && StagedFile::TargetWritable(path))
    {
        wxLogNull quiet;
        file.Open(staged.TempPath(), "w");
    }
    if (!file.IsOpened())
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }

    // The toolkit would name the temporary file in its own messages: ours
    // below names the list.
    bool ok = false;
    {
        wxLogNull quiet;
        ok = file.Write("\xEF\xBB\xBF", 3) == 3;
        wxString header = "\"ZOV SATELLITE POINTING ANGLES:\"," + CsvQuoted(m_SatName) + "\n";
        header += "\"From Site:\"," + CsvQuoted(siteName) + "\n";
        header += "\"Latitude:\"," + FormatNumberC(latitude, 6) + "\n";
        header += "\"Longitude:\"," + FormatNumberC(longitude, 6) + "\n";
        header += "\"Altitude (m):\"," + FormatNumberC(altitudeKm * 1000.0, 1) + "\n\n";
        header += "Time,Elevation over Azimuth,,X over Y Mount,,Y over X Mount\n";
        header += "Time,Azimuth,Elevation,X-Angle,Y-Angle,X-Angle,Y-Angle\n";
        ok = ok && file.Write(header, wxConvUTF8);

        PassBreaks breaks(m_LabelStep);
        for (const AzElLabel& label : m_List)
        {
            if (!ok || file.Error())
                break;
            wxString row = breaks.Before(label) ? "\n" : "";
            row += CsvRow(label);
            ok = file.Write(row, wxConvUTF8);
        }
        ok = ok && !file.Error() && file.Flush();
        ok = StagedFile::CloseFile(file) && ok;
    }
    if (!ok || !staged.Commit())
    {
        qzFileCommon::FileWriteErrorMessage(path);
        return false;
    }
    return true;
}

bool ZOVAzElLabels::SaveHTMLFile(wxString path, double latitude, double longitude,
                                 double altitudeKm, wxString siteName)
{
    if (path.empty())
    {
        PZ_LOG_ERROR(kSource, "ZOVAzElLabels::SaveHTMLFile")(_("Error saving to empty file name."));
        return false;
    }
    StagedFile staged(path);
    if (!staged.Ok() || !StagedFile::TargetWritable(path))
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    HtmlReport report(staged.TempPath());
    if (!report.m_File.IsOpened())
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    const double declination = SiteDeclination(latitude, longitude, altitudeKm);
    bool ok = false;
    {
        // Our message below names the list, not the temporary file.
        wxLogNull quiet;
        // The page title names the file the reader opens, not the temporary one.
        report.m_FileName = qzFileCommon::HTMLEscape(qzFileCommon::GetFullName(path));
        report.m_Title = qzFileCommon::HTMLEscape(ListTitle);
        report.m_Generator = qzFileCommon::HTMLEscape(AppVersionText());
        report.WriteHeader(PageBackground);
        report.WriteHeading(wxString::Format("ZOV SATELLITE - %s", m_SatName), wxString());

        WriteHTMLSiteHeader(report, latitude, longitude, altitudeKm, declination, siteName);

        report.WriteHeading("Antenna Pointing Angles:", wxString());
        report.StartTable(wxString());
        WriteHeadingRows(report);

        PassBreaks breaks(m_LabelStep);
        for (const AzElLabel& label : m_List)
        {
            if (report.m_File.Error())
                break;
            if (breaks.Before(label))
                report.WriteRow(BreakRow, "mid");
            report.WriteRow(ReportRow(label), "mid");
            if (report.m_OpenRows > 0)
            {
                report.m_File.Write("\n</tr>\n", wxConvUTF8);
                --report.m_OpenRows;
            }
            if (report.m_OpenCells > report.m_OpenRows)
                report.m_OpenCells = report.m_OpenRows;
            report.m_ParagraphOpen = false;
        }

        ok = !report.m_File.Error();
        if (ok)
        {
            report.EndTable();
            report.m_File.Write("<br>\n<br>\n", wxConvUTF8);
            while (report.m_TableDepth > 0)
                report.EndTable();
            report.m_OpenRows = 0;
            report.m_OpenCells = 0;
            report.m_ParagraphOpen = false;
            report.m_File.Write("\n</body>\n</html>\n", wxConvUTF8);
            ok = !report.m_File.Error() && report.m_File.Flush();
        }
        ok = StagedFile::CloseFile(report.m_File) && ok;
    }
    if (!ok || !staged.Commit())
    {
        qzFileCommon::FileWriteErrorMessage(path);
        return false;
    }
    return true;
}

void ZOVAzElLabels::WriteHTMLSiteHeader(HtmlReport& report, double latitude, double longitude,
                                        double altitudeKm, double declination, wxString siteName)
{
    const SiteHeaderTexts header =
        SiteHeader(latitude, longitude, altitudeKm, declination, siteName, "&nbsp;&nbsp;");
    report.StartTable("nofrill");
    report.StartRow("nofrill");
    report.StartCell(1, 1, "nofrill");
    report.WriteHeading(header.heading, wxString());

    report.StartTable(wxString());
    WriteSiteRows(report, header, wxString());
    report.EndTable();
    report.EndTable();

    report.StartParagraph("ver", wxString());
    report.WriteText(header.declinationLabel);
    report.WriteText(header.declination);
    report.WriteText(header.epoch);
    report.EndParagraph();
    report.StartParagraph("note", wxString());
    report.WriteText(AzimuthNote + "\n");
    report.EndParagraph();
    report.StartParagraph("note", wxString());
    report.WriteText(MountNote);
    report.EndParagraph();
}

bool ZOVAzElLabels::SavePDFFile(wxString path, double latitude, double longitude, double altitudeKm,
                                wxString siteName)
{
    if (path.empty())
    {
        PZ_LOG_ERROR(kSource, "ZOVAzElLabels::SavePDFFile")(_("Error saving to empty file name."));
        return false;
    }
    // The write check names its reason for the target itself.
    if (!qzFileCommon::CanWriteFile(wxFileName(path)))
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    StagedFile staged(path);
    if (!staged.Ok())
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    PdfReport report(staged.TempPath(), wxString());
    if (!report.m_Document)
    {
        qzFileCommon::OpenFailedMessage(path);
        return false;
    }
    report.SetMargins(20, 15, -1);
    report.AddPage();

    report.m_Creator = AppVersionText();
    report.m_Title = ListTitle;
    report.WriteHeader();
    report.WriteHeading(wxString::Format("ZOV SATELLITE - %s", m_SatName), 16);

    WritePDFSiteHeader(report, latitude, longitude, altitudeKm,
                       SiteDeclination(latitude, longitude, altitudeKm), siteName);

    report.WriteHeading("Antenna Pointing Angles:", 10);
    report.StartTable(wxString(), nullptr);
    WriteHeadingRows(report);

    PassBreaks breaks(m_LabelStep);
    for (const AzElLabel& label : m_List)
    {
        if (breaks.Before(label))
            report.WriteRow(BreakRow, "mid");
        report.WriteRow(ReportRow(label), "mid");
        report.EndParagraph();
        report.EndRow();
    }
    report.EndParagraph();
    while (report.m_TableDepth > 0)
        report.EndTable();
    report.m_OpenRows = 0;
    report.m_OpenCells = 0;
    report.m_ParagraphOpen = false;
    report.Write(wxString());

    const bool saved = report.Close();
    if (!saved || !staged.Commit())
    {
        qzFileCommon::FileWriteErrorMessage(path);
        return false;
    }
    return true;
}

void ZOVAzElLabels::WritePDFSiteHeader(PdfReport& report, double latitude, double longitude,
                                       double altitudeKm, double declination, wxString siteName)
{
    const SiteHeaderTexts header =
        SiteHeader(latitude, longitude, altitudeKm, declination, siteName, "  ");
    report.WriteHeading(header.heading, 10);
    const std::vector<double> widths = {40, 40};
    report.StartTable(wxString(), &widths);
    WriteSiteRows(report, header, "mid");
    report.EndTable();

    report.StartParagraph("note");
    report.Write(qzFileCommon::HTMLEscape(header.declinationLabel));
    report.Write(qzFileCommon::HTMLEscape(header.declination));
    report.Write(qzFileCommon::HTMLEscape(header.epoch));
    report.Write("<br />");
    report.Write(qzFileCommon::HTMLEscape(AzimuthNote));
    report.Write("<br />");
    report.Write(qzFileCommon::HTMLEscape(MountNote));
    report.EndParagraph();
    report.Write("<br />");
}
