#include "Pelorin/PreferencesValues.h"

#include "Common/Platform.h"

#include <wx/fileconf.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace PreferencesValues
{

namespace
{
bool IsSpace(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The toolkit's parser asserts on an entry without a name.
bool ParserRefuses(const wxString& line)
{
    for (wxUniChar c : line)
    {
        if (IsSpace(c))
            continue;
        return c == '=';
    }
    return false;
}
} // namespace

wxString CleanText(const char* data, std::size_t length)
{
    const wxString text = Platform::DecodeText(data, length);
    wxString out;
    out.reserve(text.length());
    wxString line;
    auto flush = [&](bool withEnd)
    {
        if (!ParserRefuses(line))
        {
            out += line;
            if (withEnd)
                out += '\n';
        }
        line.clear();
    };
    for (wxUniChar c : text)
    {
        const wxUint32 u = c.GetValue();
        if (u == '\n')
        {
            flush(true);
            continue;
        }
        if (u == 0 || (u >= 0xD800 && u < 0xE000) || u > 0x10FFFF)
            line += wxUniChar(0xFFFD);
        else
            line += c;
    }
    flush(false);
    return out;
}

std::unique_ptr<wxFileConfig> Open(const wxString& path, const wxString& appName,
                                   const wxString& vendorName)
{
    std::string bytes;
    if (!path.empty() && wxFileName::FileExists(path))
    {
        std::ifstream in(path.fn_str(), std::ios::binary);
        if (in)
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const wxString text = CleanText(bytes.data(), bytes.size());
    // Lines the parser still dislikes are logged by it: quiet, the readers
    // keep their defaults.
    wxLogNull quiet;
    wxStringInputStream stream(text);
    auto config = std::make_unique<wxFileConfig>(stream, wxConvUTF8);
    config->SetAppName(appName);
    config->SetVendorName(vendorName);
    // Paths and font names are kept as written: a "$" in them is no variable.
    config->SetExpandEnvVars(false);
    return config;
}

bool Save(wxFileConfig& config, const wxString& path)
{
    wxLogNull quiet;
    wxMemoryOutputStream stream;
    if (!config.Save(stream, wxConvUTF8))
        return false;
    const wxStreamBuffer* buffer = stream.GetOutputStreamBuffer();
    const std::size_t size = static_cast<std::size_t>(stream.GetLength());
    wxTempFile file(path);
    if (!file.IsOpened())
        return false;
    if (size > 0 && !file.Write(buffer->GetBufferStart(), size))
    {
        file.Discard();
        return false;
    }
    return file.Commit();
}

bool ParseNumber(const wxString& text, double& value)
{
    if (Platform::ParseDouble(text, value))
        return true;
    // "1,5": one comma with a digit on each side and no point.
    const int comma = text.Find(',');
    if (comma == wxNOT_FOUND || text.find(',', comma + 1) != wxString::npos ||
        text.find('.') != wxString::npos)
        return false;
    const size_t at = static_cast<size_t>(comma);
    if (at == 0 || at + 1 >= text.length() || !wxIsdigit(text[at - 1]) ||
        !wxIsdigit(text[at + 1]))
        return false;
    wxString pointed = text;
    pointed[at] = '.';
    return Platform::ParseDouble(pointed, value);
}

double ReadNumber(const wxFileConfig& config, const wxString& key, double fallback, double lo,
                  double hi)
{
    wxString text;
    double value = 0;
    if (!config.Read(key, &text) || !ParseNumber(text, value))
        return fallback;
    if (!(value >= lo && value <= hi))
        return fallback;
    return value;
}

long ReadWhole(const wxFileConfig& config, const wxString& key, long fallback, long lo, long hi)
{
    const double value = ReadNumber(config, key, std::nan(""), lo, hi);
    if (!(value == std::floor(value)))
        return fallback;
    return static_cast<long>(value);
}

bool ReadFlag(const wxFileConfig& config, const wxString& key, bool fallback)
{
    return ReadWhole(config, key, fallback ? 1 : 0, 0, 1) == 1;
}

wxColour ReadColour(const wxFileConfig& config, const wxString& key, const wxColour& fallback)
{
    const long packed = ReadWhole(config, key, -1, 0, 0xFFFFFF);
    if (packed < 0)
        return fallback;
    return wxColour(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, 255);
}

wxString ReadFontInfo(const wxFileConfig& config, const wxString& key)
{
    wxString description;
    if (!config.Read(key, &description))
        return wxString();
    return description;
}

void ReadSite(const wxFileConfig& config, Site& site)
{
    site.lastPath = config.Read("INIT/LAST_PATH", site.lastPath);
    site.satPath = config.Read("INIT/SAT_PATH", site.satPath);
    site.pointPath = config.Read("INIT/POINT_PATH", site.pointPath);
    // The longitude entry takes up to 360 degrees either way; any finite
    // altitude can be entered.
    const double huge = std::numeric_limits<double>::max();
    site.latitude = ReadNumber(config, "DEFAULT/LAT", site.latitude, -90, 90);
    site.longitude = ReadNumber(config, "DEFAULT/LON", site.longitude, -360, 360);
    site.altitudeM = ReadNumber(config, "DEFAULT/ALTM", site.altitudeM, -huge, huge);
    site.name = config.Read("DEFAULT/NAME", site.name);
}

bool ReadChartLook(const wxFileConfig& config, ChartLook& look)
{
    wxString axes;
    if (!config.Read("Font/Axes", &axes) || axes.empty())
        return false;

    look.fontInfo[3] = ReadFontInfo(config, "Font/Axes");
    look.fontInfo[5] = ReadFontInfo(config, "Font/Labels");
    look.fontInfo[1] = ReadFontInfo(config, "Font/Sats");
    look.fontInfo[0] = ReadFontInfo(config, "Font/Hor");
    look.fontInfo[7] = ReadFontInfo(config, "Font/Title");
    look.fontInfo[6] = ReadFontInfo(config, "Font/Info");

    const struct
    {
        const char* key;
        int index;
    } factors[] = {{"Font/FHAxes", 3}, {"Font/FHLabels", 5}, {"Font/FHSats", 1},
                   {"Font/FHHor", 0},  {"Font/FHTitle", 7},  {"Font/FHInfo", 6}};
    for (const auto& factor : factors)
        look.fontFactors[factor.index] = ReadNumber(
            config, factor.key, look.fontFactors[factor.index], MinFontFactor, MaxFontFactor);

    const struct
    {
        const char* key;
        int index;
    } colours[] = {{"Colours/Hor", 0},      {"Colours/HorLab", 1}, {"Colours/Sat", 2},
                   {"Colours/Fore", 3},     {"Colours/Back", 4},   {"Colours/Track", 7},
                   {"Colours/BackPolar", 5}};
    for (const auto& colour : colours)
        look.colours[colour.index] = ReadColour(config, colour.key, look.colours[colour.index]);
    look.backTop = ReadColour(config, "Background/Back-Top", look.backTop);
    look.backBottom = ReadColour(config, "Background/Back-Bottom", look.backBottom);

    look.backgroundType = ReadWhole(config, "Background/Back-Type", look.backgroundType, 0, 3);
    look.backgroundLocation =
        ReadWhole(config, "Background/Back-Location", look.backgroundLocation, 0, 1);
    look.backFilename = config.Read("Background/Back-Filename", look.backFilename);
    if (look.backgroundType != 2)
        look.backFilename.clear();
    look.trackLineWidth = ReadWhole(config, "LineWidth/TLE", look.trackLineWidth, 1, 10);
    return true;
}

} // namespace PreferencesValues
