// The place-file reader for OpenStreetMap XML (nodes and ways) on a file's bytes, through
// MapList::LoadFile as the site commands call it.
#include "fuzz/MapListFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MapListFuzz::LoadAndCheck(data, size, "osm");
    return 0;
}
