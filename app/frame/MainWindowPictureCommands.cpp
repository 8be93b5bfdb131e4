/*
 * Carries out copy, print and wallpaper requests for one picture, using the services handed over
 * at construction. Printing starts either from the picture in memory or from a file, and both ways
 * meet in printImage(). The wallpaper is set from a separate copy of the picture's file, and older
 * copies go only after the desktop has accepted the new one. A null picture is ignored by copying
 * and reported to the user by the other two commands.
 */
#include "app/frame/MainWindowPictureCommands.h"

#include "actions/menus/FileClipboard.h"
#include "app/frame/PrintPrompts.h"
#include "foundation/core/LogFacade.h"
#include "foundation/helpers/FileHelpers.h"
#include "foundation/settings/PSettings.h"
#include "image/formats/ImageFormat.h"
#include "image/formats/ImageFormats.h"
#include "image/model/ImageWrapper.h"
#include "platform/desktop/DesktopBackground.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>

namespace {

// This program runs where the newer wizard of the original platform never was: the older list
// of printable formats applies.
constexpr int kLastDirectlyPrintedFormat = FormatTiff;

// The entries are lower case, so callers must lower the suffix before looking it up.
const QStringList &printableSuffixes()
{
    static const QStringList suffixes { "bmp", "gif", "jpeg", "jpe", "jpg", "png", "tiff", "tif" };
    return suffixes;
}

int formatCodeOf(const ImageWrapper &picture)
{
    // A picture without a format record counts as unknown instead of being dereferenced.
    return picture.imageFormat() ? picture.imageFormat()->code : FormatUnknown;
}

// Clear areas are shown on white, as the picture looks on a page.
QImage opaqueOnWhite(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the white must be laid down before the picture is
    // blended over it.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

} // namespace

MainWindowPictureCommands::MainWindowPictureCommands(const PictureCommandServices &services,
                                                     QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

// Two offers are worked out separately and may share one mime object: a jpeg that has a path goes
// out as file and pixels, while imageOnly leaves just the pixels.
void MainWindowPictureCommands::onCopy(const QSharedPointer<ImageWrapper> &picture, bool imageOnly)
{
    if (!picture)
        return;
    const QString path = picture->filePath();
    const bool offerFile = !imageOnly && !path.isEmpty();
    // A png copied as a file travels as the file alone: its transparency survives that way.
    const bool offerImage = imageOnly || formatCodeOf(*picture) != FormatPng;
    const QImage image = offerImage ? opaqueOnWhite(picture->image()) : QImage();
    QMimeData *data = offerFile ? FileClipboard::mimeDataFor({ path }, true) : new QMimeData;
    if (!image.isNull())
        data->setImageData(image);
    if (data->formats().isEmpty()) {
        // The clipboard has not received the object yet, so it is still ours to delete.
        delete data;
        logWriteFmt(2, "", 0, "PhotoMainWindow::onCopy", "photo", "nothing to copy[path:%s]",
                    qUtf8Printable(path), kLogEnd);
        return;
    }
    // The clipboard owns the mime object from here on; it must not be touched or deleted
    // afterwards.
    m_services.clipboard.setMimeData(data);
    m_services.showTip(tr("copy success!"));
}

// Judges by the text after the last dot alone, in either case, without opening the file: "a.JPG"
// passes.
bool MainWindowPictureCommands::isPrintableType(const QString &path)
{
    return printableSuffixes().contains(QFileInfo(path).suffix().toLower());
}

bool MainWindowPictureCommands::isPrintableTypeVista(const QString &path)
{
    return isPrintableType(path) || QFileInfo(path).suffix().toLower() == QLatin1String("ico");
}

QString MainWindowPictureCommands::printFileOf(ImageWrapper &picture)
{
    const QString own = picture.filePath();
    const int code = formatCodeOf(picture);
    // Suffix and format must both qualify, since a file's name may not match its content. The
    // range test relies on the order of the format codes. An unsaved picture has an empty path, so
    // no suffix, and falls through to the temporary copy.
    if (isPrintableType(own) && code >= FormatBmp && code <= kLastDirectlyPrintedFormat)
        return own;
    return picture.saveTemp(true);
}

void MainWindowPictureCommands::onPrint(const QSharedPointer<ImageWrapper> &picture)
{
    if (!picture) {
        m_services.prompts.showError(tr("Can not open this picture."), tr("Print Fail"));
        return;
    }
    // With the setting off, the pixels in memory are printed and no file is needed.
    if (!m_services.settings.userSystemPrintPreview()) {
        printImage(picture->image());
        return;
    }
    printFromFile(*picture);
}

void MainWindowPictureCommands::printFromFile(ImageWrapper &picture)
{
    const QString path = printFileOf(picture);
    logWriteFmt(2, "", 0, "PhotoMainWindow::onPrint", "photo", "print listFileName[%d]:%s", 0,
                qUtf8Printable(QDir::toNativeSeparators(path)), kLogEnd);
    // A null image stands for both failures: no file could be provided, or the file could not be
    // loaded.
    const QImage image = path.isEmpty() ? QImage() : QImage(path);
    if (image.isNull()) {
        m_services.prompts.showError(tr("Print Fail."), tr("Print Wizard"));
        return;
    }
    printImage(image);
}

void MainWindowPictureCommands::printImage(const QImage &image)
{
    QPrinter printer(QPrinter::HighResolution);
    // The window callback may be unset, and calling an empty std::function throws, so it is tested
    // first. A declined dialog ends the command without a message.
    if (!m_services.prompts.choosePrinter(printer,
                                          m_services.window ? m_services.window() : nullptr))
        return;
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = image.size();
    // Fits the picture to the page and centres it: 2000 by 1000 pixels on a page of 4000 by 6000
    // become 4000 by 2000, starting 2000 down. The page is read before setViewport() replaces it.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x() + (page.width() - size.width()) / 2,
                        page.y() + (page.height() - size.height()) / 2, size.width(),
                        size.height());
    // Logical coordinates now equal image pixels, so drawing at 0, 0 fills the viewport exactly.
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
}

bool MainWindowPictureCommands::setWallpaper(const QSharedPointer<ImageWrapper> &picture, int style)
{
    QString copy;
    if (picture) {
        const int code = formatCodeOf(*picture);
        // Bmp and jpeg files are used as they are; other formats, and pictures without a path, go
        // through a temporary file.
        QString path = code == FormatBmp || isJpegFormat(code) ? picture->filePath() : QString();
        if (path.isEmpty())
            path = picture->saveTemp(true);
        copy = path.isEmpty() ? QString() : wallpaperCopyOf(path);
    }
    // If the desktop refuses the picture, only the new copy is removed and the earlier ones stay.
    // Deleting those first could leave the current background without its file.
    const bool set = !copy.isEmpty() && m_services.background.setPicture(copy, style);
    if (set)
        removeOlderWallpapers(copy);
    else if (!copy.isEmpty())
        QFile::remove(copy);
    m_services.showTip(set ? tr("set background success") : tr("set background fail"));
    return set;
}

QString MainWindowPictureCommands::wallpaperCopyOf(const QString &path) const
{
    QFile source(path);
    // The source is opened before the target is created, so an unreadable picture leaves no empty
    // file behind.
    if (!QDir().mkpath(m_services.wallpaperFolder) || !source.open(QIODevice::ReadOnly))
        return QString();
    const QFileInfo info(path);
    QFile target;
    const QString copy = openUniqueFile(target, m_services.wallpaperFolder,
                                        QStringLiteral("wallpaper"), info.suffix(), false);
    if (copy.isEmpty())
        return QString();
    const QByteArray bytes = source.readAll();
    // Written data may still sit in the buffer; flushing here lets a late failure, such as a full
    // disk, count as one. A partial copy is then removed.
    if (target.write(bytes) == bytes.size() && target.flush())
        return copy;
    target.remove();
    logWriteFmt(1, "", 0, "PhotoMainWindow::setWallpaper", "photo", "copy failed[path:%s]",
                qUtf8Printable(copy), kLogEnd);
    return QString();
}

// Deletes every listed file except the kept one, so the folder must hold nothing but wallpaper
// copies.
void MainWindowPictureCommands::removeOlderWallpapers(const QString &kept) const
{
    const QDir folder(m_services.wallpaperFolder);
    const QFileInfoList files = folder.entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        // Both sides are made absolute, since a relative spelling of the kept path would otherwise
        // not match and the file would be deleted.
        if (file.absoluteFilePath() != QFileInfo(kept).absoluteFilePath())
            QFile::remove(file.absoluteFilePath());
    }
}
