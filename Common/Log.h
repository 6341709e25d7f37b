// Log records in the program's form: each names the source file as
// "Common/NoradSat" (never a build path) and the qualified function name
// ("NoradSat::CalcOrbit"), which __func__ cannot give.
//
//   PZ_LOG_ERROR("Common/NoradSat", "NoradSat::CalcOrbit")("Error %i", code);
#pragma once

#include <wx/log.h>

#define PZ_LOG(level, source, function) \
    wxLogger((level), (source), __LINE__, (function), wxLOG_COMPONENT).Log

#define PZ_LOG_ERROR(source, function) PZ_LOG(wxLOG_Error, source, function)
#define PZ_LOG_WARNING(source, function) PZ_LOG(wxLOG_Warning, source, function)
#define PZ_LOG_MESSAGE(source, function) PZ_LOG(wxLOG_Message, source, function)
#define PZ_LOG_STATUS(source, function) PZ_LOG(wxLOG_Status, source, function)
#define PZ_LOG_INFO(source, function) PZ_LOG(wxLOG_Info, source, function)
