// Opening the city picker with the shipped list of major cities, and one
// redraw of the zoomed world map at 1280 x 640 from a 2048 x 1024 image
// (map2048.jpg beside the program, else a synthetic one). Need a display
// (run under xvfb-run -a); without one they are skipped.
#include "Common/CitySelectDlg.h"
#include "Common/FlatMap.h"
#include "Common/MapList.h"
#include "Common/Platform.h"
#include "Pelorin/MapDlg.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include <memory>

namespace
{

// The cast gives null when there is no application object or only a console one. SkipWithError
// does not leave the benchmark, so a caller must return when this is false.
bool HaveDisplay(benchmark::State& state)
{
    if (dynamic_cast<wxApp*>(wxTheApp))
        return true;
    state.SkipWithError("needs a display");
    return false;
}

wxString CityFile()
{
    return Platform::ProgramFolder() + wxFILE_SEP_PATH + "majorcities.txt";
}

// Read, build and fill: what the major-city command does before the dialog shows.
void BM_CityPickerOpen(benchmark::State& state)
{
    if (!HaveDisplay(state))
        return;
    if (!wxFileName::FileExists(CityFile()))
    {
        state.SkipWithError("majorcities.txt is not beside the program");
        return;
    }
    long rows = 0;
    for (auto _ : state)
    {
        // Declared inside the loop so that reading the file is timed too. It must outlive the
        // picker, which is given its address.
        MapList places;
        if (!places.LoadFile(CityFile()))
        {
            state.SkipWithError("the city list could not be read");
            return;
        }
        auto* picker = new CitySelectDlg(nullptr, -1, "Select City:");
        // The list and the name option are set before InitDialog, which runs the dialog's set-up
        // without showing it; the row count is read after that.
        picker->mapList = &places;
        picker->splitNames = true;
        picker->InitDialog();
        rows = picker->m_List->GetItemCount();
        // Deleted at once: Destroy would put a dialog off until idle time, which this loop does
        // not reach, and leave it pointing at a list already gone.
        delete picker;
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CityPickerOpen)->Unit(benchmark::kMillisecond);

// A map window in a frame that is never shown. The frame owns its child windows, while the large
// bitmap belongs to this struct and the map only borrows a pointer to it.
struct ZoomedMap
{
    ZoomedMap()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 300));
        host = new wxWindow(frame, wxID_ANY);
        map = new FlatMap(host);
        map->SetSize(0, 0, 1280, 640);
        map->ResetBitmap();
        const wxString path = Platform::ProgramFolder() + wxFILE_SEP_PATH + MapDlgHiresMapFile;
        wxImage image;
        if (wxFileName::FileExists(path))
        {
            // Silences the log for this block, so an unreadable image leads quietly to the
            // synthetic one.
            wxLogNull quiet;
            if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
                wxImage::AddHandler(new wxJPEGHandler);
            image.LoadFile(path, wxBITMAP_TYPE_JPEG);
        }
        // A missing file, a failed load and an image of another size all end here, so the bitmap
        // is 2048 x 1024 in every run.
        if (!image.IsOk() || image.GetWidth() != 2048 || image.GetHeight() != 1024)
        {
            image.Create(2048, 1024);
            // The divisors keep the colours within a byte: 2047 / 8 and 1023 / 4 both give 255.
            for (int y = 0; y < 1024; ++y)
                for (int x = 0; x < 2048; ++x)
                    image.SetRGB(x, y, static_cast<unsigned char>(x / 8), 100,
                                 static_cast<unsigned char>(y / 4));
        }
        hires = std::make_unique<wxBitmap>(image);
        map->hiresMap = hires.get();
        bool zoom = true;
        double lat = -33.87;
        double lon = 151.21;
        map->SetZoom(zoom, lat, lon);
    }
    ~ZoomedMap()
    {
        // Destroy may delete the frame later, whereas hires is freed as soon as this destructor
        // ends. Clearing the pointer first keeps the map from holding a freed bitmap.
        map->hiresMap = nullptr;
        frame->Destroy();
    }
    wxFrame* frame;
    wxWindow* host;
    FlatMap* map;
    std::unique_ptr<wxBitmap> hires;
};

void ZoomedRedraw(benchmark::State& state, bool grid)
{
    if (!HaveDisplay(state))
        return;
    // The windows and the image are set up once, before the loop, so only the drawing is timed.
    ZoomedMap z;
    z.map->showGrid = grid;
    for (auto _ : state)
    {
        z.map->DrawMap();
        z.map->SetTextSize(2);
        // Drawn after the map so that the marker lies on top, at the same coordinates as the zoom.
        z.map->DrawMapMarker(-33.87, 151.21, wxColour(255, 255, 255), "Sydney", 6);
        benchmark::DoNotOptimize(z.map->bitmap);
    }
}

void BM_WorldMapZoomedRedraw(benchmark::State& state)
{
    ZoomedRedraw(state, false);
}
BENCHMARK(BM_WorldMapZoomedRedraw)->Unit(benchmark::kMillisecond);

void BM_WorldMapZoomedRedrawWithGrid(benchmark::State& state)
{
    ZoomedRedraw(state, true);
}
BENCHMARK(BM_WorldMapZoomedRedrawWithGrid)->Unit(benchmark::kMillisecond);

} // namespace

namespace
{

// The part of the opening that reads the file, for comparison.
void BM_CityListRead(benchmark::State& state)
{
    // No display check is needed, as no window is made here.
    if (!wxFileName::FileExists(CityFile()))
    {
        state.SkipWithError("majorcities.txt is not beside the program");
        return;
    }
    for (auto _ : state)
    {
        // Both lists are new in each step, so none starts with cities from the step before.
        MapList places;
        places.LoadFile(CityFile());
        CityList cities;
        cities.LoadFromMapList(places, true);
        cities.SortAndRemoveDuplicates();
        benchmark::DoNotOptimize(cities.size());
    }
}
BENCHMARK(BM_CityListRead)->Unit(benchmark::kMillisecond);

} // namespace
