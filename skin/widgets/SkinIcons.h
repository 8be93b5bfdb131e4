#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class PhotoOptionRoot;
class PhotoSkinResourceLoader;

// What the small skinned widgets take from the application style: its option tree, its icon
// loader, and the skin's icons in the primary icon colour of the light or the dark look. Each is
// null or empty while the application runs without the program's style.
PhotoOptionRoot *applicationOptionRoot();
PhotoSkinResourceLoader *applicationSkinLoader();
QIcon primaryColourIcon(const QString &name, const QSize &size);
// The current skin's icon from the icon pool, in icon mode mode and the colour role
// "zq-icon-primary".
QIcon skinPoolIcon(const QString &name, const QSize &size, int mode);
// The same icon from the dark skin's fixed icon set, whatever the current skin.
QIcon phantomPoolIcon(const QString &name, const QSize &size, int mode);
QPixmap skinPicture(const QString &name);
