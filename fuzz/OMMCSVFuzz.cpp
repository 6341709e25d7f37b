// The element-set reader for OMM CSV on a file's bytes, through the
// list's LoadFile as the file dialog calls it; what it read is then written
// as TLE text, as the save command does. Every set kept must pass the
// text reader's checks and decode.
#include "Common/TLEList.h"
#include "fuzz/ElementSetChecks.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = FuzzSupport::WriteInput(data, size, "csv");
    TLEList list;
    list.LoadFile(path); // false on a bad file; the sets read before it stay
    FuzzSupport::CheckKeptSets(list);
    if (!list.empty())
        list.SaveTLEFile(FuzzSupport::TempPath("saved.tle"), wxString());
    return 0;
}
