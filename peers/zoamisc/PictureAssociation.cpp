/*
 * Turns a list of extensions into desktop associations in three steps: a MIME package for the
 * types that are the program's own, a desktop entry naming all types, and the default setting for
 * each type. run filters the extensions, collects the lists the steps need and calls them in that
 * order. The entry has to be in place before the last step, which looks it up by its id.
 */
#include "PictureAssociation.h"

#include "DefaultApplication.h"
#include "platform/association/AssociationNames.h"
#include "platform/association/DesktopKeyFile.h"
#include "platform/association/MimeAppsLists.h"
#include "platform/association/PictureMimeType.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamWriter>
#include <cstdio>

namespace {
// In milliseconds, so one minute.
constexpr int kMimeUpdateMs = 60000;
const QString kDesktopGroup = QStringLiteral("Desktop Entry");

QString mimeFolder()
{
    return platform::MimeAppsLists::userDataDir() + QStringLiteral("/mime");
}

// Builds one mime-type element per extension: ".abc" gets the comment "ABC picture" and the glob
// "*.abc". The extensions must have passed validExtensions, as the leading dot is taken for
// granted.
QByteArray mimePackageText(const QStringList &extensions)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(
        QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    xml.writeStartElement(QStringLiteral("mime-info"));
    for (const QString &extension : extensions) {
        xml.writeStartElement(QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), platform::pictureMimeType(extension));
        xml.writeTextElement(QStringLiteral("comment"),
                             extension.mid(1).toUpper() + QStringLiteral(" picture"));
        xml.writeEmptyElement(QStringLiteral("glob"));
        xml.writeAttribute(QStringLiteral("pattern"), QLatin1Char('*') + extension);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

// Rebuilds the database from the packages below folder, which is the mime folder itself and not
// its packages subfolder.
bool runMimeDatabaseUpdate(const QString &folder)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (program.isEmpty()) {
        std::fprintf(stderr, "zoamisc: update-mime-database not found\n");
        return false;
    }
    QProcess update;
    update.start(program, { folder });
    // Also false when the program could not be started. After the kill, the second wait lets the
    // process end before QProcess is destroyed.
    if (!update.waitForFinished(kMimeUpdateMs)) {
        update.kill();
        update.waitForFinished();
        return false;
    }
    return update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0;
}
} // namespace

PictureAssociation::PictureAssociation(const QString &installRoot)
    : m_installRoot(installRoot)
{
}

// Keeps the order of the list and reports what it drops, repeats included: ".jpg|PNG|.jpg|.webp"
// gives ".jpg" and ".webp", since "PNG" has no dot and is upper case.
QStringList PictureAssociation::validExtensions(const QString &extensionList)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.[a-z0-9]+$"));
    QStringList extensions;
    for (const QString &item : extensionList.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (pattern.match(item).hasMatch() && !extensions.contains(item))
            extensions << item;
        else
            std::fprintf(stderr, "zoamisc: extension left out: %s\n", qPrintable(item));
    }
    return extensions;
}

// Returns 2 when no valid extension is left, with nothing written, and 1 when a step failed. Steps
// that succeeded before a failure are not undone.
int PictureAssociation::run(const QString &extensionList)
{
    QStringList types;
    QStringList progIds;
    QStringList ownTypeExtensions;
    for (const QString &extension : validExtensions(extensionList)) {
        const QString type = platform::pictureMimeType(extension);
        if (platform::isOwnPictureMimeType(type))
            ownTypeExtensions << extension;
        // Extensions may share a type, which is then listed once, while each extension keeps its
        // own ProgID.
        if (!types.contains(type))
            types << type;
        progIds << platform::associationProgId(extension);
    }
    if (types.isEmpty())
        return 2;
    // The package step is skipped when no extension needs a type of its own. Its failure is
    // remembered, not fatal, so the remaining types still get associated.
    bool done = ownTypeExtensions.isEmpty() || installMimePackage(ownTypeExtensions);
    if (!installDesktopEntry(types, progIds))
        return 1;
    // The call stands left of "&&" so that it runs even when the package step has failed.
    done = setDefaultApplication(platform::associationDesktopId(), types) && done;
    return done ? 0 : 1;
}

bool PictureAssociation::installMimePackage(const QStringList &ownTypeExtensions) const
{
    const QString packages = mimeFolder() + QStringLiteral("/packages");
    if (!QDir().mkpath(packages))
        return false;
    // QSaveFile replaces the package only on commit, so a failed write leaves an earlier one
    // intact.
    QSaveFile package(packages + QStringLiteral("/Talmere.Vedevu.Photo.Viewer.xml"));
    if (!package.open(QIODevice::WriteOnly))
        return false;
    package.write(mimePackageText(ownTypeExtensions));
    // The commit must come first, or the update would read the folder without the new package.
    return package.commit() && runMimeDatabaseUpdate(mimeFolder());
}

// Loads the entry shipped below the install root, sets its type and ProgID lists and saves the
// result under the same id in the user's applications folder.
bool PictureAssociation::installDesktopEntry(const QStringList &types,
                                             const QStringList &progIds) const
{
    const QString id = platform::associationDesktopId();
    platform::DesktopKeyFile entry;
    if (!entry.load(QDir(m_installRoot).filePath(QStringLiteral("share/applications/") + id))) {
        std::fprintf(stderr, "zoamisc: no desktop entry to install\n");
        return false;
    }
    entry.setStringList(kDesktopGroup, QStringLiteral("MimeType"), types);
    entry.setStringList(kDesktopGroup, platform::associationProgIdsKey(), progIds);
    const QString applications
        = platform::MimeAppsLists::userDataDir() + QStringLiteral("/applications");
    return QDir().mkpath(applications) && entry.save(applications + QLatin1Char('/') + id);
}
