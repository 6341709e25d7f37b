// The pass of the selected satellite over the track window: the chart track
// at 0.1-minute steps and its time labels at the label step.
#include "Pelorin/MainFrame.h"

#include <cmath>

namespace
{
// Minutes between the samples of the chart track.
constexpr double TrackSampleStep = 0.1;
} // namespace

bool MainFrame::CalcTrack(NoradSat& sat, bool& aboveHorizon)
{
    aboveHorizon = false;
    m_Track.Clear();
    m_Labels.Clear();

    bool computed = false;
    if (sat.valid)
    {
        const double t0 = ZOVAzElLabels::TrackStartMinutes(sat, m_TrackStart);
        if (std::isfinite(t0))
        {
            const double t1 = m_TrackHours * 60.0 + t0 + m_TrackMinutes;
            const double labelStep = m_LabelStepMinutes + m_LabelStepSeconds / 60.0;
            // A site change propagates nothing: the orbits of the last runs
            // serve while the elements and the window stay.
            computed = m_Track.Calc(sat, m_Latitude, m_Longitude, m_AltitudeKm, t0, t1,
                                    TrackSampleStep, &m_TrackOrbit);
            if (computed && !m_Track.points.empty() && m_Track.maxElevation > 0.0)
            {
                computed = m_Labels.CalcPass(sat, m_Latitude, m_Longitude, m_AltitudeKm, t0, t1,
                                             labelStep, &m_LabelOrbit);
                aboveHorizon = computed && !m_Labels.m_List.empty();
            }
        }
    }

    // A window in which the satellite never clears the horizon (or clears it
    // only between two label samples) is a computed pass with nothing to
    // show: true with the indicator false. Only a failed computation is false.
    if (!aboveHorizon)
    {
        m_Track.Clear();
        m_Labels.Clear();
    }

    m_TrackPresent = !m_Track.points.empty();
    if (!m_TrackPresent)
        m_ShowTimeLabels = true;
    return computed;
}
