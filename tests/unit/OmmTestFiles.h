// One element set written as an OMM file in each of its three forms (JSON,
// CSV, NDM XML), with any value's text replaced or left out, for the reader
// tests. The values are those of the ISS example set in the format
// description (element set 292 of 2008 day 264), at noon of that day.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace OmmTestFiles
{

struct Key
{
    const char* key;
    const char* text; // as the CSV and XML forms write it
    bool isText;      // a JSON string rather than a number
    const char* part; // the XML element that holds it
};

inline const std::vector<Key>& Keys()
{
    static const std::vector<Key> keys = {
        {"OBJECT_NAME", "ISS (ZARYA)", true, "metadata"},
        {"OBJECT_ID", "1998-067A", true, "metadata"},
        {"EPOCH", "2008-09-20T12:00:00", true, "meanElements"},
        {"MEAN_MOTION", "15.72125391", false, "meanElements"},
        {"ECCENTRICITY", "0.0006703", false, "meanElements"},
        {"INCLINATION", "51.6416", false, "meanElements"},
        {"RA_OF_ASC_NODE", "247.4627", false, "meanElements"},
        {"ARG_OF_PERICENTER", "130.536", false, "meanElements"},
        {"MEAN_ANOMALY", "325.0288", false, "meanElements"},
        {"EPHEMERIS_TYPE", "0", false, "tleParameters"},
        {"CLASSIFICATION_TYPE", "U", true, "tleParameters"},
        {"NORAD_CAT_ID", "25544", false, "tleParameters"},
        {"ELEMENT_SET_NO", "292", false, "tleParameters"},
        {"REV_AT_EPOCH", "56353", false, "tleParameters"},
        {"BSTAR", "-0.000011606", false, "tleParameters"},
        {"MEAN_MOTION_DOT", "-0.00002182", false, "tleParameters"},
        {"MEAN_MOTION_DDOT", "0", false, "tleParameters"},
    };
    return keys;
}

// Replacements of a set's values by key: the text written in the file's own
// syntax (a JSON value, a CSV cell, an XML element's content), or kAbsent to
// leave the key out.
using Values = std::map<std::string, std::string>;
inline const std::string kAbsent = "(absent)";

// A set named name, with the replacements. The name is plain text in every
// form (JSON quotes it).
inline Values Named(const std::string& name, Values values = {})
{
    values.emplace("OBJECT_NAME", name);
    return values;
}

inline const std::string* Replaced(const Values& values, const char* key)
{
    const auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

inline std::string Json(const std::vector<Values>& sets)
{
    std::string out = "[";
    for (const Values& set : sets)
    {
        out += out.size() > 1 ? ",\n{" : "\n{";
        bool first = true;
        for (const Key& k : Keys())
        {
            const std::string* raw = Replaced(set, k.key);
            if (raw && *raw == kAbsent)
                continue;
            std::string value = k.isText ? "\"" + std::string(k.text) + "\"" : k.text;
            if (raw)
                value = k.key == std::string("OBJECT_NAME") ? "\"" + *raw + "\"" : *raw;
            out += (first ? "\"" : ", \"") + std::string(k.key) + "\": " + value;
            first = false;
        }
        out += "}";
    }
    return out + "\n]\n";
}

// The header names the keys in the order given (all of them when empty);
// each row has a cell per header column, replaced ones as written, and a
// row whose last replacement is kAbsent ends before that cell.
inline std::string Csv(const std::vector<Values>& sets, std::vector<std::string> order = {})
{
    if (order.empty())
        for (const Key& k : Keys())
            order.push_back(k.key);
    std::string out;
    for (std::size_t i = 0; i < order.size(); ++i)
        out += (i ? "," : "") + order[i];
    out += "\n";
    for (const Values& set : sets)
    {
        std::vector<std::string> cells;
        for (const std::string& name : order)
        {
            std::string cell;
            for (const Key& k : Keys())
                if (name == k.key)
                    cell = k.text;
            if (const std::string* raw = Replaced(set, name.c_str()))
                cell = *raw;
            cells.push_back(cell);
        }
        while (!cells.empty() && cells.back() == kAbsent)
            cells.pop_back(); // a short row
        for (std::size_t i = 0; i < cells.size(); ++i)
            out += (i ? "," : "") + cells[i];
        out += "\n";
    }
    return out;
}

// One omm element per set, each value an element of its part.
inline std::string Xml(const std::vector<Values>& sets)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ndm>\n";
    for (const Values& set : sets)
    {
        std::map<std::string, std::string> parts;
        for (const Key& k : Keys())
        {
            std::string text = k.text;
            if (const std::string* raw = Replaced(set, k.key))
                text = *raw;
            if (text == kAbsent)
                continue;
            parts[k.part] += "<" + std::string(k.key) + ">" + text + "</" + k.key + ">";
        }
        out += "<omm id=\"CCSDS_OMM_VERS\" version=\"2.0\"><header/><body><segment><metadata>" +
               parts["metadata"] +
               "<CENTER_NAME>EARTH</CENTER_NAME><REF_FRAME>TEME</REF_FRAME>"
               "<TIME_SYSTEM>UTC</TIME_SYSTEM><MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY>"
               "</metadata><data><meanElements>" +
               parts["meanElements"] + "</meanElements><tleParameters>" + parts["tleParameters"] +
               "</tleParameters></data></segment></body></omm>\n";
    }
    return out + "</ndm>\n";
}

// A TLE field by its 1-based columns, inclusive.
inline std::string Columns(const std::string& line, int from, int to)
{
    return line.size() >= static_cast<std::size_t>(to) ? line.substr(from - 1, to - from + 1)
                                                        : std::string("(short line)");
}

} // namespace OmmTestFiles
