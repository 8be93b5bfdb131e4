/*
 * Builds the context in two ways: one constructor makes the system's services itself, the other
 * takes references to services its caller keeps.
 */
#include "app/application/PhotoContext.h"

#include "app/application/PhotoSystemSeams.h"

// m_systemSeams is declared before m_seams, so the services exist when seams() hands out
// references to them.
PhotoContext::PhotoContext(PSettings &settings, platform::SettingsStore &store, PhotoSkinHost &skin,
                           ImageFormats &formats, WebViewContainerFactory &webViews)
    : m_settings(settings)
    , m_store(store)
    , m_skin(skin)
    , m_formats(formats)
    , m_webViews(webViews)
    , m_systemSeams(std::make_unique<PhotoSystemSeams>())
    , m_seams(m_systemSeams->seams())
{
}

// m_systemSeams stays null here, so the services behind the passed references must outlive the
// context.
PhotoContext::PhotoContext(PSettings &settings, platform::SettingsStore &store, PhotoSkinHost &skin,
                           ImageFormats &formats, WebViewContainerFactory &webViews,
                           const PhotoSeams &seams)
    : m_settings(settings)
    , m_store(store)
    , m_skin(skin)
    , m_formats(formats)
    , m_webViews(webViews)
    , m_seams(seams)
{
}

// Defined here, where PhotoSystemSeams is a complete type; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
PhotoContext::~PhotoContext() = default;
