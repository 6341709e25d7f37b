// The place-file reader for map-list text (places by latitude and longitude, commands L P W S R C A H) on a file's bytes, through
// MapList::LoadFile as the site commands call it.
#include "fuzz/MapListFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MapListFuzz::LoadAndCheck(data, size, "maplist");
    return 0;
}
