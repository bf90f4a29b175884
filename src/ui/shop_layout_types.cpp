/*
 * Makes the shop tabs' components available to layout files under their own class names, together
 * with the members a layout may set or wire. The upper limits given for count equal the members'
 * defaults, 24 and 8.
 */
#include "ui/shop_layout_types.hpp"

#include "engine/layout_registry.hpp"
#include "engine/widgets.hpp"
#include "ui/shop_lists.hpp"

namespace hs {

void RegisterShopLayoutTypes(engine::LayoutRegistry& r) {
    r.add<TabPropertyScrollView>("TabPropertyScrollView")
        .property("count", &TabPropertyScrollView::count, {0, 24});
    r.add<TabPotionScrollView>("TabPotionScrollView").property("count", &TabPotionScrollView::count, {0, 8});
    using S = TabStoneScrollView;
    r.add<S>("TabStoneScrollView")
        .wire("m_btnAdsChannel", &S::m_btnAdsChannel)
        .wire("m_lblAdsChannel", &S::m_lblAdsChannel);
    // The layout names a handler but an enum is stored: "OnClickChannel2" sets m_eChannel to
    // Channel::Channel2.
    r.add<ListShowAds>("ListShowAds")
        .property("onClick", &ListShowAds::m_eChannel,
                  {{"OnClickChannel1", ListShowAds::Channel::Channel1},
                   {"OnClickChannel2", ListShowAds::Channel::Channel2},
                   {"OnClickChannel3", ListShowAds::Channel::Channel3}});
}

} // namespace hs
