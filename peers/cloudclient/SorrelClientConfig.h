#pragma once

#include <QString>

// What the client is set up with (scripts/run.sh writes it): the album service it works
// against and the CA its certificate comes from. The file holds where the user's cloud lives,
// so one that another user could read or change is not taken.
struct SorrelClientConfig
{
    QString albumService;
    QString caFile;

    // $XDG_CONFIG_HOME/talmere/sorrelclient.json
    static QString defaultPath();
    // Empty values, with the reason in problem, for a missing, unsafe or malformed file.
    static SorrelClientConfig read(const QString &path, QString *problem);
};
