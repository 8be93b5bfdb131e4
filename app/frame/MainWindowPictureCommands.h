#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <functional>

class ImageWrapper;
class PrintPrompts;
class PSettings;
class QClipboard;
class QImage;
class QWidget;

namespace platform {
class DesktopBackground;
}

// What the picture commands of the main window work with. Everything outlives the commands.
struct PictureCommandServices
{
    PSettings &settings;
    QClipboard &clipboard;
    PrintPrompts &prompts;
    platform::DesktopBackground &background;
    // Where the wallpaper copies live ("$XDG_DATA_HOME/photolumigrid/wallpaper").
    QString wallpaperFolder {};
    // The window's short hint over the middle view.
    std::function<void(const QString &)> showTip {};
    // The parent of the print dialog; may be null.
    std::function<QWidget *()> window {};
};

// The main window's commands on one picture: copy it to the clipboard (as a picture and as a
// file a file manager pastes), print it and make it the desktop background. GUI thread.
class MainWindowPictureCommands : public QObject
{
    Q_OBJECT

public:
    explicit MainWindowPictureCommands(const PictureCommandServices &services,
                                       QObject *parent = nullptr);

    void onCopy(const QSharedPointer<ImageWrapper> &picture, bool imageOnly);
    void onPrint(const QSharedPointer<ImageWrapper> &picture);
    // Style: 0 centred, 1 tiled, 2 stretched, 3 keep aspect, 4 crop to fit.
    bool setWallpaper(const QSharedPointer<ImageWrapper> &picture, int style);

    static bool isPrintableType(const QString &path);
    static bool isPrintableTypeVista(const QString &path);
    // The file the printing of a picture reads: its own when the type and format allow it,
    // else a temporary copy; empty when there is none.
    static QString printFileOf(ImageWrapper &picture);

private:
    void printImage(const QImage &image);
    void printFromFile(ImageWrapper &picture);
    // The picture's file copied under a new name into the wallpaper folder; empty on failure.
    QString wallpaperCopyOf(const QString &path) const;
    void removeOlderWallpapers(const QString &kept) const;

    PictureCommandServices m_services;
};
