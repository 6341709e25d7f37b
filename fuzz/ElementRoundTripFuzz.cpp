// Whatever an element reader keeps, saved as TLE text and read again, gives
// the same sets with the same names, and the saved file reads without a
// message. The first byte of the input picks the reader ('T' TLE text, 'J'
// OMM JSON, 'C' OMM CSV, 'X' OMM XML; any other byte by its value), the
// rest is the file.
#include "Common/Platform.h"
#include "Common/TLEList.h"
#include "fuzz/ElementSetChecks.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using Set = std::tuple<std::wstring, std::wstring, std::wstring>;

// Sorted: the XML reader keeps the file's order, the text reader sorts.
std::vector<Set> Sets(const TLEList& list)
{
    std::vector<Set> sets;
    for (const TLEData& r : list)
        sets.emplace_back(r.name.ToStdWstring(), r.line1.ToStdWstring(), r.line2.ToStdWstring());
    std::sort(sets.begin(), sets.end());
    return sets;
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "ElementRoundTrip: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kExtensions[] = {"tle", "json", "csv", "xml"};
    const char* extension = data[0] == 'T'   ? "tle"
                            : data[0] == 'J' ? "json"
                            : data[0] == 'C' ? "csv"
                            : data[0] == 'X' ? "xml"
                                             : kExtensions[data[0] % 4];
    const wxString path = FuzzSupport::WriteInput(data + 1, size - 1, extension);
    TLEList list;
    list.LoadFile(path); // false on a bad file; the sets read before it stay
    FuzzSupport::CheckKeptSets(list);
    if (list.empty())
        return 0;
    const wxString saved = FuzzSupport::TempPath("saved.tle");
    if (!list.SaveTLEFile(saved, wxString()))
        Fail("the save failed");

    std::ifstream in(static_cast<const char*>(saved.fn_str()), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Platform::IsValidUtf8(bytes.data(), bytes.size()))
        Fail("the saved file is not UTF-8");

    TLEList back;
    if (!back.LoadFile(saved))
        Fail("the saved file does not read back");
    if (Sets(back) != Sets(list))
        Fail("the saved file reads back as other sets or names");
    return 0;
}
