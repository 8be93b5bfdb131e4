#pragma once

#include <QString>
#include <QStringList>

// What the association tool does with "-assopic -type=<type> <list>": it makes the program the
// desktop's default for every extension of the "|"-separated list. Each extension is mapped to
// its MIME type; extensions the shared MIME database has no type for get a type of the
// program's own in a MIME package below $XDG_DATA_HOME/mime. The program's desktop entry is
// installed in $XDG_DATA_HOME/applications listing those types (MimeType) and the ProgIDs
// (X-Ovra-ProgIds), and becomes the user's default for each type.
class PictureAssociation
{
public:
    // installRoot holds the desktop entry to install, in share/applications.
    explicit PictureAssociation(const QString &installRoot);

    // 0 when every step succeeded; an extension that is not a dot and lower-case letters and
    // digits is left out.
    int run(const QString &extensionList);

private:
    static QStringList validExtensions(const QString &extensionList);
    bool installMimePackage(const QStringList &ownTypeExtensions) const;
    bool installDesktopEntry(const QStringList &types, const QStringList &progIds) const;

    QString m_installRoot;
};
