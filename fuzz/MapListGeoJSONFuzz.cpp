// The place-file reader for GeoJSON (features and geometries) on a file's bytes, through
// MapList::LoadFile as the site commands call it.
#include "fuzz/MapListFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MapListFuzz::LoadAndCheck(data, size, "geojson");
    return 0;
}
