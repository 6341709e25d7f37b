// UTF-8 test text written out in the encodings the text-file readers take,
// each with its byte-order mark, for the tests that every reader reads them
// alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TextEncodings
{

struct Form
{
    const char* name;
    int unit;    // bytes a code unit: 1 (UTF-8), 2 or 4
    bool little; // byte order of the wider units
};

inline const std::vector<Form>& MarkedForms()
{
    static const std::vector<Form> forms = {{"UTF-8", 1, true},    {"UTF-16LE", 2, true},
                                            {"UTF-16BE", 2, false}, {"UTF-32LE", 4, true},
                                            {"UTF-32BE", 4, false}};
    return forms;
}

// The code points of valid UTF-8 text.
inline std::vector<std::uint32_t> CodePoints(const std::string& utf8)
{
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < utf8.size();)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        std::uint32_t u = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            u = (u << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        points.push_back(u);
        i += 1 + extra;
    }
    return points;
}

// The text with the form's byte-order mark.
inline std::string Encode(const std::string& utf8, const Form& form)
{
    if (form.unit == 1)
        return "\xEF\xBB\xBF" + utf8;
    std::string bytes;
    auto put = [&](std::uint32_t unit) {
        for (int i = 0; i < form.unit; ++i)
        {
            const int shift = 8 * (form.little ? i : form.unit - 1 - i);
            bytes += static_cast<char>((unit >> shift) & 0xFF);
        }
    };
    put(0xFEFF);
    for (const std::uint32_t c : CodePoints(utf8))
    {
        if (form.unit == 2 && c > 0xFFFF)
        {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        else
            put(c);
    }
    return bytes;
}

} // namespace TextEncodings
