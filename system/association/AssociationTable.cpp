/*
 * Turns fixed lists of extensions into maps from extension to ProgID, with tableOf deriving each
 * ProgID from the extension. The opt-in list feeds both tables, so its members are keys of
 * associationTable() too; FileAssociation depends on this when it walks the full table and uses
 * the smaller one to filter.
 */
#include "system/association/AssociationTable.h"

#include "platform/association/AssociationNames.h"

#include <QStringList>

namespace {

const QStringList &commonExtensions()
{
    static const QStringList extensions { ".jpg", ".png", ".jpeg", ".webp", ".tiff" };
    return extensions;
}

const QStringList &furtherExtensions()
{
    static const QStringList extensions { ".bmp", ".gif", ".ico", ".jpe",  ".tbi", ".jfif", ".tif",
                                          ".wdp", ".xbm", ".xpm", ".crw",  ".cr2", ".cr3",  ".arw",
                                          ".nef", ".raf", ".dng", ".pef",  ".orf", ".mrw",  ".tga",
                                          ".wmf", ".emf", ".x3f", ".rw2",  ".pcx", ".ppm",  ".pbm",
                                          ".pgm", ".ras", ".wap", ".wbmp", ".wbm", ".heic" };
    return extensions;
}

const QStringList &optInExtensions()
{
    // FileAssociation leaves out an extension listed here until its own setting reads true.
    static const QStringList extensions {
        ".psd", ".psb", ".xmind", ".svg", ".svgz", ".ai", ".qoi"
    };
    return extensions;
}

QMap<QString, QString> tableOf(const QList<const QStringList *> &groups)
{
    QMap<QString, QString> table;
    for (const QStringList *group : groups) {
        for (const QString &extension : *group)
            table.insert(extension, platform::associationProgId(extension));
    }
    return table;
}

} // namespace

const QMap<QString, QString> &associationTable()
{
    // A function-local static is initialised once even if several threads arrive together. The
    // lists behind the pointers are statics as well, so they outlive the call.
    static const QMap<QString, QString> table
        = tableOf({ &commonExtensions(), &furtherExtensions(), &optInExtensions() });
    return table;
}

const QMap<QString, QString> &optInAssociationTable()
{
    static const QMap<QString, QString> table = tableOf({ &optInExtensions() });
    return table;
}
