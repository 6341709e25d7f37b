// Element sets shared by the orbit tests, and a helper that edits one column
// of a line and writes its checksum digit again.
#pragma once

#include <string>

namespace TleTest
{

// Spacetrack Report No. 3, section 13: the near-earth test set 88888 and
// the deep-space test set 11801 (checksums as printed).
inline const std::string kLine1_88888 =
    "1 88888U          80275.98708465  .00073094  13844-3  66816-4 0    87";
inline const std::string kLine2_88888 =
    "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058";
inline const std::string kLine1_11801 =
    "1 11801U          80230.29629788  .01431103  00000-0  14311-1      13";
inline const std::string kLine2_11801 =
    "2 11801  46.7916 230.4354 7318036  47.4722  10.4117  2.28537848    13";

inline int Checksum(const std::string& line)
{
    int sum = 0;
    for (size_t i = 0; i < 68 && i < line.size(); ++i)
    {
        char c = line[i];
        if (c >= '0' && c <= '9')
            sum += c - '0';
        else if (c == '-')
            sum += 1;
    }
    return sum % 10;
}

// The line with `text` written from 1-based column `column` and its
// checksum digit (column 69) made to match.
inline std::string WithColumns(std::string line, int column, const std::string& text)
{
    line.replace(static_cast<size_t>(column - 1), text.size(), text);
    line[68] = static_cast<char>('0' + Checksum(line));
    return line;
}

} // namespace TleTest
