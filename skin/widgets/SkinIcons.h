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
QPixmap skinPicture(const QString &name);
