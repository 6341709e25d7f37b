// What every element reader's fuzz target checks of the sets the reader
// kept: both lines pass the text reader's checks (length, checksum, the
// field check, one catalogue number) and decode without a layout or
// checksum code to finite values. A set that fails ends the run.
#pragma once

#include "Common/TLEElements.h"
#include "Common/TLEList.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace FuzzSupport
{

inline void CheckKeptSets(const TLEList& list)
{
    for (const TLEData& r : list)
    {
        const char* fault = nullptr;
        if (!TLELineValid(r.line1) || !TLELineValid(r.line2) || r.line1[0] != '1' ||
            r.line2[0] != '2')
            fault = "a line of the wrong length or checksum";
        else if (TLEBadFieldColumn(r.line1, r.line1[62]) != 0 ||
                 TLEBadFieldColumn(r.line2, r.line1[62]) != 0)
            fault = "a field holding what the format does not allow";
        else if (!TLESameCatalogNumber(r.line1, r.line2))
            fault = "lines of two satellites";
        else
        {
            const std::string l1 = r.line1.ToStdString(), l2 = r.line2.ToStdString();
            TLEElements e{};
            if (ParseTLE(l1.c_str(), l2.c_str(), e) != 0)
                fault = "lines the decoder refuses";
            else if (!std::isfinite(e.epoch) || !std::isfinite(e.inclination) ||
                     !std::isfinite(e.node) || !std::isfinite(e.eccentricity) ||
                     !std::isfinite(e.argPerigee) || !std::isfinite(e.meanAnomaly) ||
                     !std::isfinite(e.meanMotion) || !(e.eccentricity >= 0 && e.eccentricity < 1))
                fault = "a value out of its range";
        }
        if (fault)
        {
            std::fprintf(stderr, "kept set with %s:\n%s\n%s\n", fault,
                         static_cast<const char*>(r.line1.utf8_str()),
                         static_cast<const char*>(r.line2.utf8_str()));
            std::abort();
        }
    }
}

} // namespace FuzzSupport
