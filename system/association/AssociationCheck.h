#pragma once

#include <QString>

// Whether the desktop opens an extension's pictures with this program for the current user,
// read from the freedesktop files at every call, in this order:
//  1. the program must be registered for the ProgID: its desktop entry, installed in the
//     user's data folder (or, for a machine-wide install, in a system data folder), lists the
//     ProgID under X-Ovra-ProgIds;
//  2. when a list of the current desktop ($XDG_CONFIG_HOME/<desktop>-mimeapps.list) has a
//     default for the extension's type, it alone decides: it must name the program first and
//     the default the desktop resolves over all lists must be the program;
//  3. otherwise, when the user's $XDG_CONFIG_HOME/mimeapps.list has a default for the type,
//     its first entry decides;
//  4. otherwise only a per-user install falls back to the system defaults of the data folders.
// Extensions sharing a type share its answer. Any missing or malformed file reads as "not
// associated".
class AssociationCheck
{
public:
    explicit AssociationCheck(bool installPerUser);

    // False for an extension that is not a key of the association table (letter case counts).
    bool isExtensionAssociated(const QString &extension) const;
    bool isExtensionAssociatedTo(const QString &extension, const QString &progId) const;

private:
    bool isRegistered(const QString &progId) const;
    bool isSystemDefault(const QString &type) const;

    bool m_installPerUser;
};

// AssociationCheck over the suite's install kind.
bool isExtensionAssociated(const QString &extension);
