#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace skin {

// Finds the PNG pictures of the user interface by name in the Qt resources: the current skin's
// tree (":/<skin>/") first, then the built-in tree (":/"), in each the user's language folder
// before the plain one and the largest scale folder the screen needs before "1x". Every found
// picture is kept, so a name is read from the resources once per skin; the skin's misses are
// remembered too, the built-in misses are not.
class KSkinResourceLoader
{
public:
    // scaleLimit: the screen factor above which the "2x" pictures are tried first. It is read
    // once; a later change of the screen factor does not change the folders tried.
    KSkinResourceLoader(const QString &language, double scaleLimit);
    virtual ~KSkinResourceLoader();

    KSkinResourceLoader(const KSkinResourceLoader &) = delete;
    KSkinResourceLoader &operator=(const KSkinResourceLoader &) = delete;

    // Forgets the pictures of the previous skin; the built-in ones stay cached.
    virtual bool setSkinName(const QString &skinName);
    QString skinName() const { return m_skinName; }
    int highestScaleIndex() const { return m_highestScaleIndex; }

    // The picture of that name (without ".png"), or an empty pixmap when no tree has it.
    QPixmap pixmap(const QString &name);

private:
    using PixmapCache = QHash<QString, QPixmap *>;

    // The first picture found below the prefix, language folder first; null when none.
    QPixmap *loadInto(PixmapCache *cache, const QString &prefix, const QString &name) const;
    QPixmap *loadScaled(const QString &folder, const QString &name) const;
    static void clearCache(PixmapCache *cache);

    // A null entry records a name that the current skin lacks.
    PixmapCache m_skinPixmaps;
    PixmapCache m_builtinPixmaps;
    QString m_skinName;
    int m_highestScaleIndex = 0;
    QStringList m_scaleFolders;
    QString m_language;
};

} // namespace skin
