/*
 * Teaches a layout registry to build the ads controller and the video panel by type name, tying
 * each of the panel's wire names to the member it fills.
 */
#include "engine/layout_registry.hpp"
#include "engine/widgets.hpp"
#include "services/ads_controller.hpp"
#include "services/video_panel.hpp"

namespace hs {

void RegisterAdsLayoutTypes(engine::LayoutRegistry& r) {
    r.add<AdsController>("AdsController");
    using VP = VideoPanel;
    r.add<VP>("VideoPanel")
        .wire("m_Window", &VP::m_Window)
        .wire("m_lblCountdown", &VP::m_lblCountdown)
        .wire("m_sprProgress", &VP::m_sprProgress)
        .wire("m_btnClose", &VP::m_btnClose)
        .wire("m_Frames", &VP::m_Frames);
}

} // namespace hs
