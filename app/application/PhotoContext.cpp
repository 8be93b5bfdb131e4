#include "app/application/PhotoContext.h"

PhotoContext::PhotoContext(PSettings &settings, platform::SettingsStore &store, PhotoSkinHost &skin,
                           ImageFormats &formats, const PhotoSeams &seams)
    : m_settings(settings)
    , m_store(store)
    , m_skin(skin)
    , m_formats(formats)
    , m_seams(seams)
{
}
