// Loading generated catalogues of 30,000 element sets into a TLEList: TLE
// text, and OMM as JSON, CSV and NDM XML.
#include "Common/CSVTable.h"
#include "Common/OMMElements.h"
#include "Common/Platform.h"
#include "Common/TLEList.h"

#include <benchmark/benchmark.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Builds generated catalogues, plus a few files with one huge line or field, in a temporary folder
// and times how TLEList reads each of them. The first call of Files() writes them all and program
// exit deletes them, so writing stays out of the timed loops. Each record comes from Generated()
// and is written in every format by the constructor of Catalogues, so the ordinary catalogues
// describe the same satellites. The loading benchmarks share Load(), which also checks that a file
// was accepted or refused as expected; the CSV header benchmark needs no file.
const int kSets = 30000;

// The record depends on i alone, so every run measures the same data. The fields wrap at different
// lengths, which keeps neighbouring records from looking alike.
OMMElements Generated(int i)
{
    OMMElements r;
    // 7919 shares no factor with 100000, so the names are distinct for all 30,000 sets but not in
    // sorted order: i = 1 gives SAT 07919 and i = 13 gives SAT 02947.
    r.OBJECT_NAME = Platform::FormatC("SAT %05d", (i * 7919) % 100000);
    r.OBJECT_ID = Platform::FormatC("20%02d-%03dA", i % 25, i % 1000);
    // The day stops at 28, so the date exists in every month, February included.
    r.EPOCH = Platform::FormatC("2024-%02d-%02dT%02d:%02d:%02d.%06d", 1 + i % 12, 1 + i % 28, i % 24,
                                i % 60, (i / 60) % 60, (i * 37) % 1000000);
    // i = 19999 gives 99996 and i = 20000 gives 100001, so the last 10,000 sets have numbers too
    // long for five digits.
    r.NORAD_CAT_ID = 1 + i * 5; // up to 150,000: the alphanumeric forms too
    // Runs from 1.0027 to 14.9927 revolutions a day, from about geosynchronous to low orbits.
    r.MEAN_MOTION = 1.0027 + (i % 1400) * 0.01;
    r.ECCENTRICITY = (i % 997) * 1e-5;
    r.INCLINATION = (i % 1800) * 0.1;
    r.RA_OF_ASC_NODE = (i % 3600) * 0.1;
    r.ARG_OF_PERICENTER = (i * 7 % 3600) * 0.1;
    r.MEAN_ANOMALY = (i * 13 % 3600) * 0.1;
    r.CLASSIFICATION_TYPE = "U";
    r.ELEMENT_SET_NO = i % 1000;
    r.REV_AT_EPOCH = i % 99999;
    // Covers both signs and zero: i % 200 = 0 gives -0.0011, 100 gives 0 and 199 gives 0.001089.
    r.BSTAR = (i % 200 - 100) * 1.1e-5;
    r.MEAN_MOTION_DOT = (i % 100 - 50) * 1e-7;
    r.MEAN_MOTION_DDOT = 0;
    return r;
}

// Owns the temporary folder and the files in it: the constructor writes them and the destructor
// removes them. The members are full paths.
struct Catalogues
{
    wxString folder, tle, json, csv, xml, twoLine, hugeName, hugeJson, hugeCsv, hugeXml;
    wxString hugeNameSet, hugeLine1;

    Catalogues()
    {
        folder = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/pelorin-bench");
        // CreateTempFileName has already created an empty file to reserve the name; it has to go
        // before a folder can take that name.
        wxRemoveFile(folder);
        wxMkdir(folder);
        tle = folder + "/c.tle";
        json = folder + "/c.json";
        csv = folder + "/c.csv";
        xml = folder + "/c.xml";
        twoLine = folder + "/two.txt";
        hugeName = folder + "/huge.tle";
        {
            // a 20 MB name line: refused, in one pass over the file
            std::ofstream h(hugeName.fn_str());
            // Both lines are 20 MB of the letter N, so the file holds no element line at all.
            h << std::string(20 * 1024 * 1024, 'N') << "\n" << std::string(20 * 1024 * 1024, 'N') << "\n";
        }
        hugeNameSet = folder + "/huge-set.tle";
        hugeLine1 = folder + "/huge-line1.tle";
        {
            // a set whose name line is 20 MB long: read whole; and a 20 MB
            // line 1: refused
            const char* const iss1 =
                "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
            const char* const iss2 =
                "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
            std::ofstream s(hugeNameSet.fn_str()), l(hugeLine1.fn_str());
            s << std::string(20 * 1024 * 1024, 'N') << "\n" << iss1 << "\n" << iss2 << "\n";
            l << "ISS\n1 " << std::string(20 * 1024 * 1024, 'X') << "\n" << iss2 << "\n";
        }
        // These streams stay open for the whole loop below and are flushed and closed when the
        // constructor returns, before a benchmark can read the files.
        std::ofstream t(tle.fn_str()), j(json.fn_str()), c(csv.fn_str()), x(xml.fn_str());
        std::ofstream w(twoLine.fn_str());
        // one OMM set of each form whose name is 20 MB long
        hugeJson = folder + "/huge.json";
        hugeCsv = folder + "/huge.csv";
        hugeXml = folder + "/huge.xml";
        {
            const std::string name(20 * 1024 * 1024, 'N');
            // The same moment as the epoch 08264.51782528 in the ISS lines above: day 264 of 2008
            // is 20 September, and 0.51782528 of a day is 12:25:40.104192.
            const std::string rest = "2008-09-20T12:25:40.104192";
            std::ofstream hj(hugeJson.fn_str()), hc(hugeCsv.fn_str()), hx(hugeXml.fn_str());
            hj << "[{\"OBJECT_NAME\":\"" << name << "\",\"OBJECT_ID\":\"1998-067A\",\"EPOCH\":\"" << rest
               << "\",\"MEAN_MOTION\":15.72125391,\"ECCENTRICITY\":0.0006703,\"INCLINATION\":51.6416,"
                  "\"RA_OF_ASC_NODE\":247.4627,\"ARG_OF_PERICENTER\":130.536,\"MEAN_ANOMALY\":325.0288,"
                  "\"NORAD_CAT_ID\":25544}]";
            // The values must follow the order of the 17 names in the header, since a CSV row
            // carries no keys.
            hc << "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
                  "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
                  "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n"
               << name << ",1998-067A," << rest
               << ",15.72125391,.0006703,51.6416,247.4627,130.5360,325.0288,0,U,25544,292,56353,0,0,0\n";
            hx << "<ndm><omm><body><segment><metadata><OBJECT_NAME>" << name
               << "</OBJECT_NAME><OBJECT_ID>1998-067A</OBJECT_ID></metadata><data><meanElements><EPOCH>"
               << rest
               << "</EPOCH><MEAN_MOTION>15.72125391</MEAN_MOTION><ECCENTRICITY>0.0006703</ECCENTRICITY>"
                  "<INCLINATION>51.6416</INCLINATION><RA_OF_ASC_NODE>247.4627</RA_OF_ASC_NODE>"
                  "<ARG_OF_PERICENTER>130.536</ARG_OF_PERICENTER><MEAN_ANOMALY>325.0288</MEAN_ANOMALY>"
                  "</meanElements><tleParameters><NORAD_CAT_ID>25544</NORAD_CAT_ID></tleParameters>"
                  "</data></segment></body></omm></ndm>";
        }
        c << "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
             "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
             "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\r\n";
        j << "[\n";
        x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ndm>\n";
        for (int i = 0; i < kSets; ++i)
        {
            const OMMElements r = Generated(i);
            wxString l1, l2;
            // Both text catalogues take their element lines from this one conversion; they differ
            // in that the second has no name lines and ends its lines with CR LF.
            OMMElements::ToTLE(r, l1, l2);
            t << r.OBJECT_NAME.utf8_string() << "\n" << l1.utf8_string() << "\n" << l2.utf8_string() << "\n";
            w << l1.utf8_string() << "\r\n" << l2.utf8_string() << "\r\n";
            // One formatter serves the JSON, CSV and XML output, so a value has the same text in
            // all three.
            auto n = [](double v) { return Platform::ShortestNumber(v); };
            const std::string name = r.OBJECT_NAME.utf8_string(), id = r.OBJECT_ID.utf8_string(),
                              epoch = r.EPOCH.utf8_string();
            // The comma goes before each object except the first, which leaves none after the
            // last. Names and ids are written unescaped, which works because Generated() puts no
            // quotes, commas or markup in them.
            j << (i ? ",\n" : "") << "{\"OBJECT_NAME\":\"" << name << "\",\"OBJECT_ID\":\"" << id
              << "\",\"EPOCH\":\"" << epoch << "\",\"MEAN_MOTION\":" << n(r.MEAN_MOTION)
              << ",\"ECCENTRICITY\":" << n(r.ECCENTRICITY) << ",\"INCLINATION\":" << n(r.INCLINATION)
              << ",\"RA_OF_ASC_NODE\":" << n(r.RA_OF_ASC_NODE)
              << ",\"ARG_OF_PERICENTER\":" << n(r.ARG_OF_PERICENTER)
              << ",\"MEAN_ANOMALY\":" << n(r.MEAN_ANOMALY)
              << ",\"EPHEMERIS_TYPE\":0,\"CLASSIFICATION_TYPE\":\"U\",\"NORAD_CAT_ID\":"
              << r.NORAD_CAT_ID << ",\"ELEMENT_SET_NO\":" << r.ELEMENT_SET_NO
              << ",\"REV_AT_EPOCH\":" << r.REV_AT_EPOCH << ",\"BSTAR\":" << n(r.BSTAR)
              << ",\"MEAN_MOTION_DOT\":" << n(r.MEAN_MOTION_DOT) << ",\"MEAN_MOTION_DDOT\":0}";
            // The ephemeris type, the class U and the zero second derivative are literals here and
            // in the JSON and XML. If Generated() changes the last two, change them in all three
            // places, or the formats stop describing the same sets.
            c << name << "," << id << "," << epoch << "," << n(r.MEAN_MOTION) << ","
              << n(r.ECCENTRICITY) << "," << n(r.INCLINATION) << "," << n(r.RA_OF_ASC_NODE) << ","
              << n(r.ARG_OF_PERICENTER) << "," << n(r.MEAN_ANOMALY) << ",0,U," << r.NORAD_CAT_ID
              << "," << r.ELEMENT_SET_NO << "," << r.REV_AT_EPOCH << "," << n(r.BSTAR) << ","
              << n(r.MEAN_MOTION_DOT) << ",0\r\n";
            x << "<omm id=\"CCSDS_OMM_VERS\" version=\"2.0\"><header><CREATION_DATE/></header>"
                 "<body><segment><metadata><OBJECT_NAME>"
              << name << "</OBJECT_NAME><OBJECT_ID>" << id
              << "</OBJECT_ID><CENTER_NAME>EARTH</CENTER_NAME><REF_FRAME>TEME</REF_FRAME>"
                 "<TIME_SYSTEM>UTC</TIME_SYSTEM><MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY>"
                 "</metadata><data><meanElements><EPOCH>"
              << epoch << "</EPOCH><MEAN_MOTION>" << n(r.MEAN_MOTION) << "</MEAN_MOTION><ECCENTRICITY>"
              << n(r.ECCENTRICITY) << "</ECCENTRICITY><INCLINATION>" << n(r.INCLINATION)
              << "</INCLINATION><RA_OF_ASC_NODE>" << n(r.RA_OF_ASC_NODE)
              << "</RA_OF_ASC_NODE><ARG_OF_PERICENTER>" << n(r.ARG_OF_PERICENTER)
              << "</ARG_OF_PERICENTER><MEAN_ANOMALY>" << n(r.MEAN_ANOMALY)
              << "</MEAN_ANOMALY></meanElements><tleParameters><EPHEMERIS_TYPE>0</EPHEMERIS_TYPE>"
                 "<CLASSIFICATION_TYPE>U</CLASSIFICATION_TYPE><NORAD_CAT_ID>"
              << r.NORAD_CAT_ID << "</NORAD_CAT_ID><ELEMENT_SET_NO>" << r.ELEMENT_SET_NO
              << "</ELEMENT_SET_NO><REV_AT_EPOCH>" << r.REV_AT_EPOCH << "</REV_AT_EPOCH><BSTAR>"
              << n(r.BSTAR) << "</BSTAR><MEAN_MOTION_DOT>" << n(r.MEAN_MOTION_DOT)
              << "</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT></tleParameters></data>"
                 "</segment></body></omm>\n";
        }
        j << "\n]\n";
        x << "</ndm>\n";
    }
    ~Catalogues()
    {
        // The folder can only be removed once it is empty, so a file added to the constructor must
        // be added to this list too.
        for (const wxString& f : {tle, json, csv, xml, twoLine, hugeName, hugeJson, hugeCsv,
                                  hugeXml, hugeNameSet, hugeLine1})
            wxRemoveFile(f);
        wxRmdir(folder);
    }
};

// Built on first use, so a run filtered to the CSV header benchmark writes no files. The
// benchmarks call it while forming the arguments of Load(), before timing starts.
const Catalogues& Files()
{
    static const Catalogues files;
    return files;
}

// With fails set, a refusal is the expected result and a successful load is the error.
void Load(benchmark::State& state, const wxString& path, bool fails = false)
{
    // Silences wxWidgets log messages until the function returns, so that reporting them does not
    // add to the measured time.
    wxLogNull quiet;
    size_t records = 0;
    for (auto _ : state)
    {
        // A new list for each iteration, so nothing carries over from the last load; its
        // construction and destruction are part of the time.
        TLEList list;
        // Equality means the wrong outcome: false == false is a catalogue that did not load, true
        // == true a file that should have been refused.
        if (list.LoadFile(path) == fails)
            state.SkipWithError(fails ? "the file was not refused" : "the catalogue did not load");
        records = list.size();
        benchmark::DoNotOptimize(records);
    }
    // The size after the last iteration; a full catalogue should show 30,000 here if every set was
    // kept.
    state.counters["sets"] = static_cast<double>(records);
}

void BM_LoadTLEText(benchmark::State& state) { Load(state, Files().tle); }
void BM_LoadOMMJSON(benchmark::State& state) { Load(state, Files().json); }
void BM_LoadOMMCSV(benchmark::State& state) { Load(state, Files().csv); }
void BM_LoadOMMXML(benchmark::State& state) { Load(state, Files().xml); }
void BM_LoadTwoLineText(benchmark::State& state) { Load(state, Files().twoLine); }
// The last argument expects a refusal; the set with an equally long name but valid element lines,
// timed next, is expected to load.
void BM_LoadHugeNameLine(benchmark::State& state) { Load(state, Files().hugeName, true); }
void BM_LoadHugeNameSet(benchmark::State& state) { Load(state, Files().hugeNameSet); }
void BM_LoadHugeLine1(benchmark::State& state) { Load(state, Files().hugeLine1, true); }
void BM_LoadHugeNameJSON(benchmark::State& state) { Load(state, Files().hugeJson); }
void BM_LoadHugeNameCSV(benchmark::State& state) { Load(state, Files().hugeCsv); }
void BM_LoadHugeNameXML(benchmark::State& state) { Load(state, Files().hugeXml); }

// A CSV header of 20,000 equal names, each made unique.
void BM_CSVEqualHeaderNames(benchmark::State& state)
{
    std::string header = "X";
    for (int i = 1; i < 20000; ++i)
        header += ",X";
    // Converted once outside the loop, so only the parsing of the 39,999 characters is timed.
    const wxString line(header);
    for (auto _ : state)
    {
        // A new table each time, so every pass starts without names from the one before.
        CSVTable table;
        table.ParseHeader(line);
        benchmark::DoNotOptimize(table.header.size());
    }
}

// Registration runs at program start and only records the function; the unit changes how times are
// reported, not how they are measured.
BENCHMARK(BM_LoadTLEText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOMMJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOMMCSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOMMXML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTwoLineText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeNameLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeNameSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeLine1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeNameJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeNameCSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHugeNameXML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CSVEqualHeaderNames)->Unit(benchmark::kMillisecond);

} // namespace
