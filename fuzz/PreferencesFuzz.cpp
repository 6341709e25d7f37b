// The preferences reader on a file's bytes: the values the program reads at
// start-up and for the chart look, each range-checked, then the file written
// back as UTF-8 and read again, which must give the same values. A file
// with NUL bytes outside a UTF-16 or UTF-32 text is damaged and gives none.
#include "Pelorin/PreferencesValues.h"
#include "fuzz/FuzzSupport.h"

#include <wx/fileconf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

void Fail(const char* what, double value)
{
    std::fprintf(stderr, "%s out of range: %g\n", what, value);
    std::abort();
}

void CheckRange(const char* what, double value, double lo, double hi)
{
    if (!(value >= lo && value <= hi))
        Fail(what, value);
}

struct Values
{
    PreferencesValues::Site site;
    PreferencesValues::ChartLook look;
    bool hasLook = false;
    long width = -1, height = -1;
    bool maximised = false;
};

Values ReadAll(const wxFileConfig& config)
{
    Values v;
    PreferencesValues::ReadSite(config, v.site);
    v.look.fontFactors[3] = 1.2;
    v.hasLook = PreferencesValues::ReadChartLook(config, v.look);
    v.width = PreferencesValues::ReadWhole(config, "INIT/LAST_X", -1, -1,
                                           PreferencesValues::MaxWindowExtent);
    v.height = PreferencesValues::ReadWhole(config, "INIT/LAST_Y", -1, -1,
                                            PreferencesValues::MaxWindowExtent);
    v.maximised = PreferencesValues::ReadFlag(config, "INIT/MAX", false);

    CheckRange("latitude", v.site.latitude, -90, 90);
    CheckRange("longitude", v.site.longitude, -360, 360);
    if (!std::isfinite(v.site.altitudeM))
        Fail("altitude", v.site.altitudeM);
    CheckRange("width", v.width, -1, PreferencesValues::MaxWindowExtent);
    CheckRange("height", v.height, -1, PreferencesValues::MaxWindowExtent);
    if (v.hasLook)
    {
        CheckRange("axes factor", v.look.fontFactors[3], PreferencesValues::MinFontFactor,
                   PreferencesValues::MaxFontFactor);
        CheckRange("background type", v.look.backgroundType, 0, 3);
        CheckRange("background location", v.look.backgroundLocation, 0, 1);
        CheckRange("track line width", v.look.trackLineWidth, 1, 10);
    }
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = FuzzSupport::WriteInput(data, size, "ini");
    wxString readError;
    std::unique_ptr<wxFileConfig> config =
        PreferencesValues::Open(path, "Pelorin", "Tellwater Software", &readError);
    // NUL bytes are damage unless a UTF-16 or UTF-32 mark makes them part of
    // the encoding; a damaged file gives no value at all.
    const bool nul = size > 0 && std::memchr(data, 0, size) != nullptr;
    const bool wideMark =
        size >= 2 &&
        ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF) ||
         (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0xFE && data[3] == 0xFF));
    if (!readError.empty() && !nul)
    {
        std::fprintf(stderr, "a file without NUL bytes was judged unreadable\n");
        std::abort();
    }
    if (nul && !wideMark && readError.empty())
    {
        std::fprintf(stderr, "NUL bytes outside a UTF-16 or UTF-32 text were read\n");
        std::abort();
    }
    if (!readError.empty() &&
        (config->GetNumberOfEntries(true) != 0 || config->GetNumberOfGroups(true) != 0))
    {
        std::fprintf(stderr, "a damaged file gave values\n");
        std::abort();
    }
    const Values first = ReadAll(*config);

    const wxString saved = FuzzSupport::TempPath("saved.ini");
    if (!PreferencesValues::Save(*config, saved))
    {
        std::fprintf(stderr, "the preferences could not be written back\n");
        std::abort();
    }
    const Values second = ReadAll(*PreferencesValues::Open(saved, "Pelorin", "Tellwater Software"));
    if (second.site.latitude != first.site.latitude ||
        second.site.longitude != first.site.longitude ||
        second.site.altitudeM != first.site.altitudeM || second.site.name != first.site.name ||
        second.width != first.width || second.hasLook != first.hasLook)
    {
        std::fprintf(stderr, "values changed by writing the file back\n");
        std::abort();
    }
    return 0;
}
