// Loading generated place files into a MapList: a GPX track of 100,000
// points and a KML file of 100,000 placemarks. Target: under 200 ms each on
// a two-core CI machine. The same placemarks each with a Style of its own
// load in no more than 1.5 times the time of those sharing one (counter
// "ratio", both measured in the same run).
#include "Common/MapList.h"
#include "Common/Platform.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <chrono>
#include <fstream>
#include <string>

namespace
{

const int kPoints = 100000;

struct PlaceFiles
{
    wxString folder, gpx, kml, ownStyles;

    PlaceFiles()
    {
        folder = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/pelorin-bench");
        wxRemoveFile(folder);
        wxMkdir(folder);
        gpx = folder + "/track.gpx";
        kml = folder + "/places.kml";
        ownStyles = folder + "/own-styles.kml";
        std::ofstream g(gpx.fn_str()), k(kml.fn_str()), o(ownStyles.fn_str());
        g << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
             "<trk><name>Long walk</name><trkseg>\n";
        k << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n"
             "<Style id=\"s\"><LabelStyle><color>ff00ffff</color></LabelStyle></Style>\n";
        o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n";
        for (int i = 0; i < kPoints; ++i)
        {
            const double lat = -35.0 + i * 1e-5;
            const double lon = 149.0 + (i % 1000) * 1e-4;
            g << Platform::FormatCStd("<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%.1f</ele>"
                                      "<time>2024-01-01T00:00:00Z</time></trkpt>\n",
                                      lat, lon, 600 + (i % 500) * 0.1);
            k << Platform::FormatCStd("<Placemark><name>Place %d</name><styleUrl>#s</styleUrl>"
                                      "<Point><coordinates>%.6f,%.6f,%d</coordinates></Point>"
                                      "</Placemark>\n",
                                      i, lon, lat, i % 1000);
            // as a writer does that styles each place by its own colour
            o << Platform::FormatCStd("<Style id=\"s%d\"><LabelStyle><color>ff%06x</color>"
                                      "</LabelStyle></Style>\n"
                                      "<Placemark><name>Place %d</name><styleUrl>#s%d</styleUrl>"
                                      "<Point><coordinates>%.6f,%.6f,%d</coordinates></Point>"
                                      "</Placemark>\n",
                                      i, i * 97 % 0x1000000, i, i, lon, lat, i % 1000);
        }
        g << "</trkseg></trk>\n</gpx>\n";
        k << "</Document></kml>\n";
        o << "</Document></kml>\n";
    }
    ~PlaceFiles()
    {
        wxRemoveFile(gpx);
        wxRemoveFile(kml);
        wxRemoveFile(ownStyles);
        wxRmdir(folder);
    }
};

const PlaceFiles& Files()
{
    static const PlaceFiles files;
    return files;
}

void Load(benchmark::State& state, const wxString& path)
{
    wxLogNull quiet;
    size_t records = 0;
    for (auto _ : state)
    {
        MapList list;
        if (!list.LoadFile(path))
            state.SkipWithError("the place file did not load");
        records = list.size();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}

void BM_LoadGPXTrack(benchmark::State& state) { Load(state, Files().gpx); }
void BM_LoadKMLPlacemarks(benchmark::State& state) { Load(state, Files().kml); }

// The time is that of the file with a style per placemark; "ratio" divides
// it by the time of the shared-style file, loaded in turn in each iteration
// so that both meet the same machine load.
void BM_LoadKMLOwnStylesAgainstShared(benchmark::State& state)
{
    wxLogNull quiet;
    using Clock = std::chrono::steady_clock;
    double own = 0, shared = 0;
    size_t records = 0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        {
            MapList list;
            if (!list.LoadFile(Files().ownStyles))
                state.SkipWithError("the place file did not load");
            records = list.size();
        }
        const Clock::time_point middle = Clock::now();
        {
            MapList list;
            if (!list.LoadFile(Files().kml))
                state.SkipWithError("the place file did not load");
            benchmark::DoNotOptimize(list.size());
        }
        const Clock::time_point finish = Clock::now();
        const double ownSeconds = std::chrono::duration<double>(middle - start).count();
        own += ownSeconds;
        shared += std::chrono::duration<double>(finish - middle).count();
        state.SetIterationTime(ownSeconds);
    }
    state.counters["records"] = static_cast<double>(records);
    state.counters["ratio"] = shared > 0 ? own / shared : 0;
}

} // namespace

BENCHMARK(BM_LoadGPXTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKMLPlacemarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadKMLOwnStylesAgainstShared)->UseManualTime()->Unit(benchmark::kMillisecond);
