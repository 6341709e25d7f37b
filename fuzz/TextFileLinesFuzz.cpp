// The text decoders on a file's bytes: the line reader of the element-set
// files (byte-order mark, else UTF-8, else Windows-1252; LF, CR LF or CR)
// from a stream and from bytes, which must give the same lines, and the
// whole-text decoder the other readers use.
#include "Common/Platform.h"
#include "Common/TextFileLines.h"
#include "fuzz/FuzzSupport.h"

#include <wx/mstream.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

std::vector<wxString> AllLines(TextFileLines& lines)
{
    std::vector<wxString> all;
    while (!lines.AtEnd())
    {
        bool reachedEnd = false;
        all.push_back(lines.Next(reachedEnd));
        if (reachedEnd)
            break;
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Init();
    const std::string bytes = FuzzSupport::Bytes(data, size);

    TextFileLines fromBytes;
    fromBytes.LoadBytes(bytes);
    const std::vector<wxString> a = AllLines(fromBytes);

    wxMemoryInputStream stream(data, size);
    TextFileLines fromStream;
    fromStream.Load(stream);
    const std::vector<wxString> b = AllLines(fromStream);
    if (a != b)
    {
        std::fprintf(stderr, "%zu lines from the bytes, %zu from the stream\n", a.size(), b.size());
        std::abort();
    }

    Platform::DecodeText(bytes.data(), bytes.size());
    Platform::IsValidUtf8(bytes.data(), bytes.size());
    Platform::DecodeWindows1252(bytes.data(), bytes.size());
    return 0;
}
