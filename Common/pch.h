// Precompiled header: the toolkit and library headers that nearly every
// source includes. Sources still include what they use.
#pragma once

#include <wx/wx.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/string.h>
#include <wx/log.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
