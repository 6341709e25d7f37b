// The TLE line decoder on a name and two lines (the input's first three
// lines, decoded as the file readers decode text): the layout and checksum
// checks and the element fields, then the epoch, the model choice and a day
// of orbit from the decoded elements, as the pass and track code use them.
#include "Common/NoradSat.h"
#include "Common/Platform.h"
#include "Common/TLEElements.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Init();
    const std::string bytes = FuzzSupport::Bytes(data, size);

    // The narrow decoder as it stands, on the raw bytes.
    std::string parts[3];
    std::size_t start = 0;
    for (int i = 0; i < 3 && start <= bytes.size(); ++i)
    {
        std::size_t end = i < 2 ? bytes.find('\n', start) : std::string::npos;
        if (end == std::string::npos)
            end = bytes.size();
        parts[i] = bytes.substr(start, end - start);
        start = end + 1;
    }
    TLEElements elements{};
    ParseTLE(parts[1].c_str(), parts[2].c_str(), elements);
    CheckTLELine(parts[1].c_str());
    char field[6] = {};
    parts[1].copy(field, 5);
    DecodeCatalogNumber(field);

    // The satellite's own decoding of the text.
    const wxString text = Platform::DecodeText(bytes.data(), bytes.size());
    wxString lines[3];
    int n = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        if (*it == '\n' && n < 2)
            ++n;
        else
            lines[n] += *it;
    }
    TLELineValid(lines[1]);
    TLEChecksum(lines[2]);
    NoradSat sat;
    if (sat.SetTLELines(lines[0], lines[1], lines[2]))
    {
        sat.GetEpoch(true);
        sat.GetEpoch(false);
        sat.ChooseModel();
        sat.CalcOrbit(0.0, 1440.0, 240.0);
    }
    return 0;
}
