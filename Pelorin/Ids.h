// Command identifiers of the main window. The event table routes runs of
// them as ranges, so their order is fixed: the menu commands form one run
// (ID_LOAD_TLE .. ID_CHECK_UPDATE), the radio buttons another
// (ID_NORTH .. ID_ZENITH_YOVERX) and the display check boxes a third
// (ID_SHOW_HORIZON .. ID_SHOW_HORIZON_LABELS).
#pragma once

#include <wx/defs.h>

enum : int
{
    ID_STATUS_BAR = wxID_HIGHEST + 1,
    ID_LOAD_TLE,
    ID_SAVE_TLE,
    ID_CLEAR_TLE,
    ID_LOAD_HORIZON,
    ID_SAVE_IMAGE,
    ID_SAVE_LIST,
    ID_CLEAR_RECENT,
    ID_ITU_ALTITUDE,
    ID_CITY,
    ID_USER_SITE,
    ID_SET_DEFAULT_SITE,
    ID_AMG_COORD,
    ID_DOWNLOAD_TLE,
    ID_SORT_TLE,
    ID_STANDARD_PLOT,
    ID_ZENITH_PLOT_AZEL,
    ID_ZENITH_PLOT_XY1,
    ID_ZENITH_PLOT_XY2,
    ID_DEFAULT_AXES,
    ID_SAVE_PREFERENCES,
    ID_LOAD_PREFERENCES,
    ID_DEFAULT_FONTS,
    ID_DEFAULT_COLOURS,
    ID_OPTIONS,
    ID_TRACK_SETTINGS,
    ID_LICENCE,
    ID_CHECK_UPDATE,
    ID_CALC, // carried by no control: the queued recalculation
    ID_NORTH,
    ID_SOUTH,
    ID_EAST,
    ID_WEST,
    ID_HORIZON_PLOT,
    ID_ZENITH_AZEL,
    ID_ZENITH_XOVERY,
    ID_ZENITH_YOVERX,
    ID_SHOW_HORIZON,
    ID_SHOW_ANTENNA_LIMITS,
    ID_SHOW_TIME_LABELS,
    ID_SHOW_HORIZON_LABELS,
    ID_MAP_BUTTON,
    ID_SPARE
};
