// The place-file reader for AMG grid text (zone, easting, northing; datum commands) on a file's bytes, through
// MapList::LoadFile as the site commands call it.
#include "fuzz/MapListFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Converted grid points are brought into -180..180.
    MapListFuzz::LoadAndCheck(data, size, "amg", 180);
    return 0;
}
