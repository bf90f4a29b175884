/*
 * Ties the names used in the layouts to C++ component types and their members. Each add call
 * starts a type, and the calls chained to it describe that type: wire binds a member by name
 * alone, while property also takes limits, a table of named values or a pair of accessors. Members
 * holding lists take the last form, with the pairs made by listProperty before the chain begins.
 */
#include "ui/story_layout_types.hpp"

#include "engine/layout_registry.hpp"
#include "engine/widgets.hpp"
#include "ui/cut_scene_controller.hpp"
#include "ui/gallery_controller.hpp"

namespace hs {

namespace {
// Makes a getter that returns a copy of the list and a setter that replaces it whole. Codec
// appears in no parameter, so the caller must name it, while T and V are deduced:
// &CS::m_TitleLocals gives CutSceneController and the type of that member. The lambdas hold the
// member pointer by value and so outlive this call.
template <class Codec, class T, class V> auto listProperty(V T::*member) {
    return std::make_pair(std::function<V(const T&)>([member](const T& t) { return t.*member; }),
                          std::function<void(T&, const V&)>([member](T& t, const V& v) { t.*member = v; }));
}
} // namespace

void RegisterStoryLayoutTypes(engine::LayoutRegistry& r) {
    using CS = CutSceneController;
    const auto transports = listProperty<CutScenePictureList>(&CS::m_CutSceneTransport);
    const auto properties = listProperty<CutScenePictureList>(&CS::m_CutSceneProperty);
    const auto towers = listProperty<CutScenePictureList>(&CS::m_CutSceneTower);
    const auto titles = listProperty<NameList>(&CS::m_TitleLocals);
    // The strings are what a layout has to spell. Renaming a member leaves them as they are;
    // changing a string means changing the layouts that use it.
    r.add<CS>("CutSceneController")
        .wire("m_CutScenePanel", &CS::m_CutScenePanel)
        .wire("m_Texture", &CS::m_Texture)
        .wire("m_Subject", &CS::m_Subject)
        .wire("m_Description", &CS::m_Description)
        .wire("m_DescriptionCard", &CS::m_DescriptionCard)
        .wire("m_TutorialPanel", &CS::m_TutorialPanel)
        .wire("m_OpeningPanel", &CS::m_OpeningPanel)
        .wire("m_TutorialButtons", &CS::m_TutorialButtons)
        .wire("m_OpeningButtons", &CS::m_OpeningButtons)
        .wire("m_btnOpeningPrev", &CS::m_btnOpeningPrev)
        .wire("m_OpeningPageLabel", &CS::m_OpeningPageLabel)
        .wire("m_TitleTexture", &CS::m_TitleTexture)
        .property<CutScenePictureList, std::vector<CutScenePicture>>("m_CutSceneTransport", transports.first,
                                                                     transports.second)
        .property<CutScenePictureList, std::vector<CutScenePicture>>("m_CutSceneProperty", properties.first,
                                                                     properties.second)
        .property<CutScenePictureList, std::vector<CutScenePicture>>("m_CutSceneTower", towers.first,
                                                                     towers.second)
        .property<NameList, std::vector<std::string>>("m_TitleLocals", titles.first, titles.second)
        .property("m_TransportSubjectSize", &CS::m_TransportSubjectSize, {0.0, 2000.0})
        .property("m_PropertySubjectSize", &CS::m_PropertySubjectSize, {0.0, 2000.0});
    r.add<ListCutScene>("ListCutScene");
    r.add<ListTutorial>("ListTutorial");
    // onClick stores a choice rather than a function: a layout that says "OnClickNext" sets
    // m_eAction to Action::Next.
    r.add<ListOpening>("ListOpening")
        .property(
            "onClick", &ListOpening::m_eAction,
            {{"OnClickPrevious", ListOpening::Action::Previous}, {"OnClickNext", ListOpening::Action::Next}});

    using GC = GalleryController;
    r.add<GC>("GalleryController")
        .wire("m_GalleryPanel", &GC::m_GalleryPanel)
        .wire("m_StatusPanel", &GC::m_StatusPanel)
        .wire("m_CouponPanel", &GC::m_CouponPanel)
        .wire("m_CouponInput", &GC::m_CouponInput);
    // The limits 0 and 1 fit a page that is a single row, as buildGalleryCell and buildStatusCell
    // make it.
    r.add<GalleryScrollView>("GalleryScrollView").property("count", &GalleryScrollView::count, {0, 1});
    r.add<StatusScrollView>("StatusScrollView").property("count", &StatusScrollView::count, {0, 1});
    // buildGalleryIcon adds this component in code, so buttons made from that template do not pass
    // through these entries.
    r.add<ListGallery>("ListGallery")
        .property("m_ImageType", &ListGallery::m_ImageType, {0, 3})
        .property("m_ImageIndex", &ListGallery::m_ImageIndex, {0, 23});
    r.add<ListStatus>("ListStatus");
    // Works like ListOpening's entry: "OnClickEnter" sets m_eAction to Action::Enter.
    r.add<ListCoupon>("ListCoupon")
        .property(
            "onClick", &ListCoupon::m_eAction,
            {{"OnClickEnter", ListCoupon::Action::Enter}, {"OnClickCancel", ListCoupon::Action::Cancel}});
}

} // namespace hs
