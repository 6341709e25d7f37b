// Build tool: draws the high-resolution world map "map2048.jpg" (2048 x 1024,
// equirectangular, longitude -180..180 across, latitude 90..-90 down) from
// Natural Earth's 1:50m land polygons (public domain).
//
//     pelorin_make_worldmap land-50m.geojson map2048.jpg
#include <cairo.h>
#include <nlohmann/json.hpp>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <vector>

namespace
{

// Both axes share one scale, 2048 / 360 = 1024 / 180, about 5.7 pixels a degree, so a new size has
// to keep the 2:1 ratio.
const int Width = 2048;
const int Height = 1024;

using Ring = std::vector<std::pair<double, double>>; // lon, lat

// A ring that crosses the antimeridian made continuous in longitude; one
// around a pole is closed along the pole.
Ring Unwrap(const nlohmann::json& ring)
{
    Ring out;
    // Whole turns added to the longitudes so far; it carries over from point to point, so a ring
    // may cross the antimeridian several times.
    double offset = 0;
    double previous = 0;
    for (const auto& p : ring)
    {
        const double lon = p.at(0).get<double>();
        const double lat = p.at(1).get<double>();
        if (!out.empty())
        {
            // No real edge spans more than half a turn, so a larger step is a crossing: 179 to
            // -179 is -358, the offset grows by 360 and the point is stored as 181.
            if (lon - previous > 180)
                offset -= 360;
            else if (lon - previous < -180)
                offset += 360;
        }
        // Keeps the longitude as read, without the offset: comparing -178 with a stored 181 would
        // count the same crossing twice.
        previous = lon;
        out.emplace_back(lon + offset, lat);
    }
    // A ring that crosses and returns ends near its start; one that circles a pole ends a whole
    // turn away, such as -170 to 190.
    if (!out.empty() && std::fabs(out.back().first - out.front().first) > 180)
    {
        double minLat = 90;
        for (const auto& p : out)
            minLat = std::min(minLat, p.second);
        const double pole = minLat < 0 ? -90 : 90;
        // Order matters: from the last point to the pole, then along it to the first longitude.
        // Closing the path later draws the edge back to the first point.
        out.emplace_back(out.back().first, pole);
        out.emplace_back(out.front().first, pole);
    }
    return out;
}

// Only adds to the current path and fills nothing, so an outline and its holes can be filled
// together.
void AddRing(cairo_t* cr, const Ring& ring, double shift)
{
    bool first = true;
    for (const auto& [lon, lat] : ring)
    {
        const double x = (lon + shift + 180.0) / 360.0 * Width;
        const double y = (90.0 - lat) / 180.0 * Height;
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

// The gradient spans the map's height, not the shape's, so colour follows latitude: 0 is the north
// edge, 0.5 the equator. The caller must destroy the pattern.
cairo_pattern_t* Gradient(std::initializer_list<std::pair<double, std::array<int, 3>>> stops)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, Height);
    for (const auto& [at, c] : stops)
        cairo_pattern_add_color_stop_rgb(p, at, c[0] / 255.0, c[1] / 255.0, c[2] / 255.0);
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s land.geojson out.jpg\n", argv[0]);
        return 2;
    }
    wxInitializer init;
    std::ifstream in(argv[1]);
    nlohmann::json land;
    try
    {
        in >> land;
    }
    catch (const std::exception& e)
    {
        // A file that cannot be opened ends here too, since parsing its empty input throws.
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
    cairo_t* cr = cairo_create(surface);
    // Ocean: lighter at the equator.
    cairo_pattern_t* ocean = Gradient({{0.0, {14, 40, 86}}, {0.5, {28, 78, 140}}, {1.0, {14, 40, 86}}});
    cairo_set_source(cr, ocean);
    cairo_paint(cr);
    cairo_pattern_destroy(ocean);

    std::vector<std::vector<Ring>> green, ice;
    for (const auto& feature : land.at("features"))
    {
        const auto& geometry = feature.at("geometry");
        const bool multi = geometry.at("type") == "MultiPolygon";
        const auto& coordinates = geometry.at("coordinates");
        // A Polygon is wrapped as a list of one, so both geometry types go through the same loop.
        std::vector<nlohmann::json> parts;
        if (multi)
            for (const auto& part : coordinates)
                parts.push_back(part);
        else
            parts.push_back(coordinates);
        for (const auto& part : parts)
        {
            std::vector<Ring> rings;
            for (const auto& ring : part)
                rings.push_back(Unwrap(ring));
            // Only the first ring, the outer boundary, sets the box; the others are holes within
            // it.
            double minLon = 360, maxLon = -360, minLat = 90, maxLat = -90;
            for (const auto& [lon, lat] : rings.front())
            {
                minLon = std::min(minLon, lon);
                maxLon = std::max(maxLon, lon);
                minLat = std::min(minLat, lat);
                maxLat = std::max(maxLat, lat);
            }
            // Chosen by extent alone: a box from -73 to -12 and 60 to 83 passes. Land wholly south
            // of -60 is ice as well.
            const bool greenland = minLon > -75 && maxLon < -10 && minLat > 58 && maxLat > 80;
            (greenland || maxLat < -60 ? ice : green).push_back(std::move(rings));
        }
    }

    // Even-odd filling leaves holes open whichever way their rings run.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Each polygon is filled on its own, which also clears the path, so overlapping polygons
    // cannot cancel out.
    auto fill = [&](const std::vector<std::vector<Ring>>& polygons, cairo_pattern_t* colour) {
        for (const auto& rings : polygons)
        {
            // A polygon that leaves -180..180 after unwrapping shows again
            // from the other edge of the map.
            for (double shift : {-360.0, 0.0, 360.0})
                for (const auto& ring : rings)
                    AddRing(cr, ring, shift);
            cairo_set_source(cr, colour);
            cairo_fill(cr);
        }
    };
    cairo_pattern_t* landColour =
        Gradient({{0.0, {160, 168, 146}}, {0.14, {108, 128, 78}}, {0.36, {96, 140, 68}},
                  {0.5, {52, 128, 58}}, {0.64, {96, 140, 68}}, {0.86, {108, 128, 78}},
                  {1.0, {160, 168, 146}}});
    cairo_pattern_t* iceColour = Gradient({{0.0, {236, 242, 248}}, {1.0, {214, 224, 236}}});
    fill(green, landColour);
    fill(ice, iceColour);
    cairo_pattern_destroy(landColour);
    cairo_pattern_destroy(iceColour);
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);

    wxImage image(Width, Height, false);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows may be padded, so they are stepped by stride rather than by Width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < Height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < Width; ++x)
        {
            // Each pixel is a native-endian word with red in bits 16 to 23, so shifts work on
            // either byte order.
            const uint32_t p = row[x];
            *rgb++ = static_cast<unsigned char>(p >> 16);
            *rgb++ = static_cast<unsigned char>(p >> 8);
            *rgb++ = static_cast<unsigned char>(p);
        }
    }
    // The pixel data belongs to the surface, so this must follow the copy.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    wxImage::AddHandler(new wxJPEGHandler);
    image.SetOption(wxIMAGE_OPTION_QUALITY, 88);
    if (!image.SaveFile(argv[2], wxBITMAP_TYPE_JPEG))
    {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
