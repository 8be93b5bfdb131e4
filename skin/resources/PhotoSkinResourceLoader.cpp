/*
 * Finds, renders and caches icons by name. getIconPool runs poolPhase over the current skin's
 * folder and then over the built-in tree; each phase tries its cache, then the preload worker,
 * then a render through loadLocalizedIcon. Rendering works on IconImages, which the worker can
 * share, and cachedIcon turns the result into a QIcon and stores it. Both caches are keyed by name
 * alone and hold one icon per name, and in m_skinIcons a null icon means that the name was looked
 * for and not found.
 */
#include "skin/resources/PhotoSkinResourceLoader.h"

#include "foundation/core/LogFacade.h"
#include "foundation/settings/DarkSkinName.h"
#include "platform/suite/DpiScale.h"
#include "resources/BuiltinResources.h"
#include "skin/resources/KResourcePreload.h"

#include <QFile>
#include <utility>

namespace {

// Pairs a QIcon mode with the IconState index that renders it from a built-in icon.
struct DerivedMode
{
    QIcon::Mode mode;
    int state;
};

} // namespace

PhotoSkinResourceLoader::PhotoSkinResourceLoader(const QString &language, double scaleLimit)
    : skin::KSkinResourceLoader(language, scaleLimit)
    , m_language(language)
{
    registerBuiltinResources();
}

// Releasing m_preload blocks until a running worker has finished, if the loader holds the last
// pointer to it.
PhotoSkinResourceLoader::~PhotoSkinResourceLoader() = default;

bool PhotoSkinResourceLoader::setSkinName(const QString &skin)
{
    // Cleared even if the base class then refuses the skin. This also drops the recorded misses,
    // so names the old skin lacked are looked for again.
    m_skinIcons.clear();
    return skin::KSkinResourceLoader::setSkinName(skin);
}

QIcon PhotoSkinResourceLoader::loadThemedIcon(const QString &folder, IconCache *cache,
                                              const QString &name, const QSize &size,
                                              IconStyle style, const QString &role) const
{
    return cachedIcon(cache, name, loadThemedImages(folder, name, size, style, role));
}

QIcon PhotoSkinResourceLoader::loadLocalizedIcon(const QString &folder, IconCache *cache,
                                                 const QString &name, const QSize &size,
                                                 IconStyle style, const QString &role) const
{
    return cachedIcon(cache, name, loadLocalizedImages(folder, name, size, style, role));
}

QIcon PhotoSkinResourceLoader::cachedIcon(IconCache *cache, const QString &name,
                                          const IconImages &images)
{
    // Nothing is stored for a miss; the callers decide whether to record one.
    if (images.isNull())
        return QIcon();
    const QIcon icon = images.toIcon();
    cache->insert(name, icon);
    return icon;
}

IconImages PhotoSkinResourceLoader::loadThemedImages(const QString &folder, const QString &name,
                                                     const QSize &size, IconStyle style,
                                                     const QString &role) const
{
    // The folder ":/" and the name "titlebar/more" give ":/1x/titlebar/more". The suffix stays off
    // because the sibling files add their own, as in ":/1x/titlebar/more-active.svg".
    const QString base = folder + QStringLiteral("1x/") + name;
    const QString path = base + QStringLiteral(".svg");
    const QImage normal = m_recolourer.renderFile(path, size, style, IconState(0), role);
    if (normal.isNull()) {
        // Only folders with the dark skin's name in their path may borrow a built-in icon, and
        // that includes the dark skin's language folder. For other skins a missing normal SVG
        // means that the icon is missing.
        if (!folder.contains(kDarkSkinName) || style.code == IconStyle::NoBuiltinFallback)
            return IconImages();
        return deriveFromBuiltin(folder, name, size, style, role);
    }

    struct Sibling
    {
        const char *suffix;
        IconState state;
        QIcon::Mode mode;
    };
    static const Sibling siblings[] = {
        { "-active.svg", IconState(1), QIcon::Active },
        { "-selected.svg", IconState(2), QIcon::Selected },
        { "-disabled.svg", IconState(3), QIcon::Disabled },
    };
    IconImages icon;
    icon.add(QIcon::Normal, normal);
    for (const Sibling &sibling : siblings) {
        // A state with an SVG of its own is rendered without style or role. Otherwise the normal
        // SVG is recoloured for that state, and if that fails too, add drops the null image and
        // the icon goes without the mode.
        QImage look = SvgRecolourer::renderPlainFile(base + QLatin1String(sibling.suffix), size);
        if (look.isNull())
            look = m_recolourer.renderFile(path, size, style, sibling.state, role);
        icon.add(sibling.mode, look);
    }
    return icon;
}

// The dark folder lacks the icon: its four looks are made from the built-in light icon.
IconImages PhotoSkinResourceLoader::deriveFromBuiltin(const QString &folder, const QString &name,
                                                      const QSize &size, IconStyle style,
                                                      const QString &role) const
{
    // The emptiness test is needed because every string contains the empty one; without it a
    // loader with no language would build the path "://1x/...".
    const bool languageFolder = !m_language.isEmpty() && folder.contains(m_language);
    const QString path = languageFolder
        ? QStringLiteral(":/") + m_language + QStringLiteral("/1x/") + name + QStringLiteral(".svg")
        : QStringLiteral(":/1x/") + name + QStringLiteral(".svg");

    static const DerivedMode modes[] = {
        { QIcon::Normal, 4 },
        { QIcon::Active, 5 },
        { QIcon::Selected, 6 },
        { QIcon::Disabled, 7 },
    };
    IconImages icon;
    for (const DerivedMode &look : modes) {
        const QImage image
            = m_recolourer.renderFile(path, size, style, IconState(look.state), role);
        // Normal comes first in the table, so a missing built-in file ends the loop before
        // anything is added. A later look that fails is only left out.
        if (image.isNull() && look.mode == QIcon::Normal)
            return IconImages();
        icon.add(look.mode, image);
    }
    return icon;
}

IconImages PhotoSkinResourceLoader::loadLocalizedImages(const QString &folder, const QString &name,
                                                        const QSize &size, IconStyle style,
                                                        const QString &role) const
{
    // Without a language there is no language folder; asking for "<folder>/" would only find
    // the plain folder again under a malformed path.
    if (!m_language.isEmpty()) {
        // In the dark folder this call may itself derive from the built-in tree. With the language
        // "en_US" the order is the dark en_US folder, the built-in en_US folder, the plain dark
        // folder and last the plain built-in one, so a built-in language variant wins over a plain
        // dark icon.
        IconImages localized
            = loadThemedImages(folder + m_language + QLatin1Char('/'), name, size, style, role);
        if (!localized.isNull())
            return localized;
    }
    return loadThemedImages(folder, name, size, style, role);
}

QIcon PhotoSkinResourceLoader::getPhantomIcon(const QString &name, const QSize &size,
                                              IconStyle style, const QString &role)
{
    const QString folder = QStringLiteral(":/") + kDarkSkinName + QLatin1Char('/');

    const auto cached = m_skinIcons.constFind(name);
    if (cached != m_skinIcons.constEnd()) {
        if (cached->isNull())
            return QIcon();
        const QList<QSize> sizes = cached->availableSizes(QIcon::Normal, QIcon::Off);
        if (sizes.isEmpty() || sizes.first() == size)
            return *cached;
        m_skinIcons.remove(name);
    }
    const QIcon icon = loadLocalizedIcon(folder, &m_skinIcons, name, size, style, role);
    // loadLocalizedIcon stores nothing for a miss, so it is recorded here and the next request
    // returns at the null check without rendering.
    if (icon.isNull())
        m_skinIcons.insert(name, QIcon());
    return icon;
}

QPixmap PhotoSkinResourceLoader::changeSVGBackColor(const QString &path, const QSize &size,
                                                    IconStyle style, IconState state,
                                                    const QString &role) const
{
    return QPixmap::fromImage(m_recolourer.renderFile(path, size, style, state, role));
}

QPixmap PhotoSkinResourceLoader::changeSVGBackColor(const QByteArray &svg, const QSize &size,
                                                    IconState state, IconStyle style,
                                                    const QString &role) const
{
    // render takes the state before the style, the reverse of renderFile.
    return QPixmap::fromImage(m_recolourer.render(svg, size, state, style, role));
}

// The icon pool and its preload worker.

QIcon PhotoSkinResourceLoader::getIconPool(const QString &name, const QSize &size, IconStyle style,
                                           const QString &role)
{
    // An empty skin name, whether from the style or because no skin is set, skips the skin phase.
    // With the skin "blue" the folders asked are ":/blue/" and then ":/".
    const QString skin = style.code == IconStyle::IgnoreSkin ? QString() : skinName();
    if (!skin.isEmpty()) {
        const QIcon skinned
            = poolPhase(&m_skinIcons, QStringLiteral(":/") + skin + QLatin1Char('/'), true, name,
                        size, style, role);
        if (!skinned.isNull())
            return skinned;
    }
    return poolPhase(&m_defaultIcons, QStringLiteral(":/"), false, name, size, style, role);
}

// The skin phase records a name its folder lacks, so later requests go straight on to the
// built-in phase; the built-in phase records nothing and renders a missing name every time.
QIcon PhotoSkinResourceLoader::poolPhase(IconCache *cache, const QString &folder, bool skinPhase,
                                         const QString &name, const QSize &size, IconStyle style,
                                         const QString &role)
{
    const auto cached = cache->constFind(name);
    if (cached != cache->constEnd()) {
        if (cached->isNull())
            return QIcon();
        // Of the request only the size is compared with the entry. If "logo" is cached at 16x16
        // and 24x24 is asked for, the entry is dropped and rendered anew; an icon that reports no
        // sizes is returned as it is.
        const QList<QSize> sizes = cached->availableSizes(QIcon::Normal, QIcon::Off);
        if (sizes.isEmpty() || sizes.first() == size)
            return *cached;
        // This invalidates the iterator, which is not used again. A size mismatch also bypasses
        // the preload worker, which holds one size per name and could bring the rejected one
        // straight back.
        cache->remove(name);
    } else if (m_preload) {
        if (skinPhase) {
            logWriteFmt(3, "", 0, "KResourcePreload::getIconPoolSkin", "photo", "", kLogEnd);
        } else {
            logWriteFmt(3, "", 0, "KResourcePreload::getIconPool", "photo", "", kLogEnd);
        }
        // A null result means that the worker has not rendered the name, either not yet or not at
        // all. The icon is then rendered here without waiting for the worker.
        const QIcon preloaded = cachedIcon(
            cache, name, skinPhase ? m_preload->skinIcon(name) : m_preload->defaultIcon(name));
        if (!preloaded.isNull())
            return preloaded;
    }
    const QIcon icon = loadLocalizedIcon(folder, cache, name, size, style, role);
    // Only a failed render counts as a miss; an empty answer from the worker is not recorded.
    if (icon.isNull() && skinPhase)
        cache->insert(name, QIcon());
    return icon;
}

void PhotoSkinResourceLoader::removeFromIconPool(const QString &name)
{
    // Removing the entry also forgets a recorded miss, so the skin's folder is searched again.
    m_skinIcons.remove(name);
    m_defaultIcons.remove(name);
}

void PhotoSkinResourceLoader::createResourcePreload()
{
    // The worker's renders read only what the constructor fixed: the recolourer and the
    // language. The loader outlives the worker (it releases the worker first).
    auto preload = QSharedPointer<KResourcePreload>::create(
        [this](const QString &folder, const PreloadItem &item, const QString &role) {
            return loadLocalizedImages(folder, item.name, item.size, IconStyle(item.style), role);
        });
    // The skin name is fixed when the run starts; the worker does not follow a later change of
    // skin.
    preload->startPreload(skinName());
    m_preload = preload;
}

QSharedPointer<KResourcePreload> PhotoSkinResourceLoader::takeResourcePreload()
{
    // The member is emptied at once, so later cache misses render directly. The worker itself ends
    // with the last shared pointer, and whoever drops that one waits for an unfinished run.
    return std::exchange(m_preload, {});
}
