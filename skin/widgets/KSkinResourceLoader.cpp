/*
 * Looks a picture up in the skin's cache, then in the skin's resource tree, then does the same for
 * the built-in tree, and keeps what it finds. The caches own their pixmaps through raw pointers,
 * so clearing one deletes them, while callers receive implicitly shared copies. Until a skin name
 * is set, lookups use the built-in tree alone.
 */
#include "skin/widgets/KSkinResourceLoader.h"

#include "platform/suite/DpiScale.h"

#include <memory>

namespace skin {

KSkinResourceLoader::KSkinResourceLoader(const QString &language, double scaleLimit)
    : m_highestScaleIndex(dpiScaleFactor() > scaleLimit ? 1 : 0)
    , m_scaleFolders { QStringLiteral("1x"), QStringLiteral("2x") }
    , m_language(language)
{
}

KSkinResourceLoader::~KSkinResourceLoader()
{
    clearCache(&m_skinPixmaps);
    clearCache(&m_builtinPixmaps);
}

bool KSkinResourceLoader::setSkinName(const QString &skinName)
{
    // The entries, null ones included, hold for the old skin only; if kept, they would hide the
    // new skin's pictures.
    clearCache(&m_skinPixmaps);
    m_skinName = skinName;
    return true;
}

QPixmap KSkinResourceLoader::pixmap(const QString &name)
{
    if (!m_skinName.isEmpty()) {
        const auto cached = m_skinPixmaps.constFind(name);
        if (cached == m_skinPixmaps.constEnd()) {
            if (const QPixmap *found
                = loadInto(&m_skinPixmaps, QStringLiteral(":/") + m_skinName + '/', name))
                return *found;
            // Spares later calls the failed search; the name then goes straight to the built-in
            // cache.
            m_skinPixmaps.insert(name, nullptr);
        } else if (*cached) {
            return **cached;
        }
    }
    if (const QPixmap *cached = m_builtinPixmaps.value(name))
        return *cached;
    if (const QPixmap *found = loadInto(&m_builtinPixmaps, QStringLiteral(":/"), name))
        return *found;
    return QPixmap();
}

QPixmap *KSkinResourceLoader::loadInto(PixmapCache *cache, const QString &prefix,
                                       const QString &name) const
{
    // With language "de" and scale index 1 the order is de/2x, de/1x, 2x, 1x, so a small language
    // picture wins over a large plain one.
    QPixmap *found = m_language.isEmpty() ? nullptr : loadScaled(prefix + m_language + '/', name);
    if (!found)
        found = loadScaled(prefix, name);
    if (found)
        cache->insert(name, found);
    return found;
}

QPixmap *KSkinResourceLoader::loadScaled(const QString &folder, const QString &name) const
{
    for (int index = m_highestScaleIndex; index >= 0; --index) {
        auto picture = std::make_unique<QPixmap>(folder + m_scaleFolders.at(index) + '/' + name
                                                 + QStringLiteral(".png"));
        if (!picture->isNull())
            return picture.release();
    }
    return nullptr;
}

void KSkinResourceLoader::clearCache(PixmapCache *cache)
{
    qDeleteAll(*cache);
    cache->clear();
}

} // namespace skin
