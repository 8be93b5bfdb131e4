#pragma once

#include "skin/resources/IconImages.h"
#include "skin/resources/IconState.h"
#include "skin/resources/IconStyle.h"
#include "skin/resources/SvgRecolourer.h"
#include "skin/widgets/KSkinResourceLoader.h"

#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPair>
#include <QPixmap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class KResourcePreload;
class QByteArray;
class QSize;

// Turns icon names into icons that match the current skin; the skin's PNG pictures come from the
// picture loader it derives from. Every icon is an SVG under the Qt
// resource tree: the built-in tree ":/", the folders of the current skin (":/<skin>/") that the
// theme loader registers from resource bundles, and the fixed dark folder ":/phantom/". Each
// folder keeps its SVGs in a "1x" sub-folder and may hold a language variant
// ("<folder><language>/1x/") that hides the plain one.
//
// One loader lives in the application; all operations run on the GUI thread, except that the
// icon preload worker calls loadLocalizedImages. That call reads only the immutable recolourer
// and the language, both fixed at construction.
//
// Icons are cached by value: QIcon is implicitly shared, so an entry dropped from a cache can
// never leave a caller with a dangling icon.
class PhotoSkinResourceLoader : public skin::KSkinResourceLoader
{
public:
    using IconCache = QHash<QString, QIcon>;

    // scaleLimit: the screen factor above which the "2x" pictures are used.
    PhotoSkinResourceLoader(const QString &language, double scaleLimit);
    ~PhotoSkinResourceLoader() override;

    // Drops the icons and the pictures of the previous skin; the built-in caches stay.
    bool setSkinName(const QString &skin) override;
    QString language() const { return m_language; }

    // Builds one icon from one folder (ending in "/") and stores it in cache; a null icon (and
    // nothing cached) when the folder lacks it and cannot derive it from the built-in tree.
    QIcon loadThemedIcon(const QString &folder, IconCache *cache, const QString &name,
                         const QSize &size, IconStyle style, const QString &role) const;
    // The language variant of the folder first, then the folder itself.
    QIcon loadLocalizedIcon(const QString &folder, IconCache *cache, const QString &name,
                            const QSize &size, IconStyle style, const QString &role) const;
    // The same lookup as images, for the preload worker: safe on any thread, caches nothing.
    IconImages loadLocalizedImages(const QString &folder, const QString &name, const QSize &size,
                                   IconStyle style, const QString &role) const;

    // The icon from the dark folder, or a null icon; a name found missing once stays missing
    // until the skin changes.
    QIcon getPhantomIcon(const QString &name, const QSize &size, IconStyle style,
                         const QString &role);

    // Reads the SVG file and renders it recoloured; a null pixmap when the file cannot be read.
    QPixmap changeSVGBackColor(const QString &path, const QSize &size, IconStyle style,
                               IconState state, const QString &role) const;
    // Renders the SVG recoloured on a transparent pixmap of the size; null for empty bytes.
    QPixmap changeSVGBackColor(const QByteArray &svg, const QSize &size, IconState state,
                               IconStyle style, const QString &role) const;
    // The two overloads take style and state in opposite orders; a call with the other
    // overload's order must not compile (a byte array would silently become a file path).
    QPixmap changeSVGBackColor(const QByteArray &svg, const QSize &size, IconStyle style,
                               IconState state, const QString &role) const = delete;
    QPixmap changeSVGBackColor(const QString &path, const QSize &size, IconState state,
                               IconStyle style, const QString &role) const = delete;

    // The icon pool: most widgets ask for their icons here. The current skin's icon first (none
    // for style IgnoreSkin), else the built-in one; each rendered once per name and size and then
    // served from the caches, the first ones from the preload worker. An empty icon when neither
    // tree has the name.
    QIcon getIconPool(const QString &name, const QSize &size, IconStyle style, const QString &role);
    // Forgets the name in both caches, so the next request renders it anew (or takes it from a
    // live preload worker again).
    void removeFromIconPool(const QString &name);
    // Starts a preload worker for the current skin; a worker held before is released first.
    void createResourcePreload();
    // Hands the worker over and forgets it; the skin change releases it this way.
    QSharedPointer<KResourcePreload> takeResourcePreload();
    QSharedPointer<KResourcePreload> resourcePreload() const { return m_preload; }

private:
    // One phase of the pool over one cache; a null icon when the phase has no icon.
    QIcon poolPhase(IconCache *cache, const QString &folder, bool skinPhase, const QString &name,
                    const QSize &size, IconStyle style, const QString &role);
    // Images of the icon, made the way loadThemedIcon and loadLocalizedIcon make it; safe on
    // any thread.
    IconImages loadThemedImages(const QString &folder, const QString &name, const QSize &size,
                                IconStyle style, const QString &role) const;
    IconImages deriveFromBuiltin(const QString &folder, const QString &name, const QSize &size,
                                 IconStyle style, const QString &role) const;
    // The found icon as stored in the cache; a null icon (nothing stored) for no images.
    static QIcon cachedIcon(IconCache *cache, const QString &name, const IconImages &images);

    IconCache m_defaultIcons;
    // A null icon records a name that the current skin lacks.
    IconCache m_skinIcons;
    const QString m_language;

    // Immutable: the preload worker renders with it while the GUI thread does.
    const SvgRecolourer m_recolourer;

    // Declared last so it goes first: a running worker still renders with the tables above.
    QSharedPointer<KResourcePreload> m_preload;
};
