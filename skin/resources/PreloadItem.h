#pragma once

#include <QSize>
#include <QString>

// One icon the preload worker renders, and the key of its result maps.
struct PreloadItem
{
    // Skin folder name; empty for a built-in icon.
    QString skin;
    QString name;
    QSize size;
    int style = 0;

    // Ordered by name alone: a map holds one icon per name, and a request finds the preloaded
    // icon whatever size or style it asks for.
    bool operator<(const PreloadItem &other) const { return name < other.name; }
};
