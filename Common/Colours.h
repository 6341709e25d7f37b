// The program's named colours: place records, file readers, the world-map
// picker's markers and the charts take their defaults from here. All opaque.
// Three pairs share a value: DarkBlue/Navy, Magenta/Fuchsia, Chartreuse/LawnGreen.
#pragma once

#include <wx/colour.h>

// Inline so that every module sees the same objects, initialised before any
// later static of a file that includes this header.
inline const wxColour ColourBlack(0, 0, 0);
inline const wxColour ColourRed(255, 0, 0);
inline const wxColour ColourDarkRed(127, 0, 0);
inline const wxColour ColourMidRed(180, 0, 0);
inline const wxColour ColourGreen(0, 255, 0);
inline const wxColour ColourDarkGreen(0, 127, 0);
inline const wxColour ColourMidGreen(0, 180, 0);
inline const wxColour ColourBlue(0, 0, 255);
inline const wxColour ColourSoftBlue(80, 80, 255);
inline const wxColour ColourPaleBlue(127, 127, 255);
inline const wxColour ColourDarkBlue(0, 0, 127);
inline const wxColour ColourMidBlue(0, 0, 180);
inline const wxColour ColourCyan(0, 255, 255);
inline const wxColour ColourMagenta(255, 0, 255);
inline const wxColour ColourYellow(255, 255, 0);
inline const wxColour ColourOlive(128, 128, 0);
inline const wxColour ColourWhite(255, 255, 255);
inline const wxColour ColourOffWhite(250, 250, 250);
inline const wxColour ColourUmber(121, 86, 57);
inline const wxColour ColourBrown(150, 74, 0);
inline const wxColour ColourDarkBrown(95, 67, 46);
inline const wxColour ColourSilver(192, 192, 192);
inline const wxColour ColourGrey(128, 128, 128);
inline const wxColour ColourDarkGrey(64, 64, 64);
inline const wxColour ColourOrange(255, 128, 0);
inline const wxColour ColourViolet(140, 0, 255);
inline const wxColour ColourMidnightBlue(26, 26, 112);
inline const wxColour ColourNavy(0, 0, 127);
inline const wxColour ColourAzure(0, 127, 255);
inline const wxColour ColourSkyBlue(164, 214, 228);
inline const wxColour ColourSpringGreen(0, 255, 127);
inline const wxColour ColourIndigo(74, 0, 130);
inline const wxColour ColourBlueViolet(138, 43, 227);
inline const wxColour ColourRedOrange(255, 64, 0);
inline const wxColour ColourFuchsia(255, 0, 255);
inline const wxColour ColourPurple(128, 0, 128);
inline const wxColour ColourPink(255, 191, 204);
inline const wxColour ColourCrimson(220, 20, 60);
inline const wxColour ColourChartreuse(127, 255, 0);
inline const wxColour ColourLawnGreen(127, 255, 0);
inline const wxColour ColourForestGreen(34, 139, 34);
inline const wxColour ColourLimeGreen(50, 205, 50);
inline const wxColour ColourChocolate(210, 105, 30);
inline const wxColour ColourGoldenrod(218, 165, 32);
