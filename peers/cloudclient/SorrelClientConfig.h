#pragma once

#include <QString>

// What the client is set up with (scripts/run.sh writes it): the album service it works
// against and the CA its certificate comes from. The file holds where the user's cloud lives,
// so one that another user could read or change is not taken.
struct SorrelClientConfig
{
    QString albumService;
    QString caFile;
    // The album service's key for its peer path, read from the file "peerKeyFile" names (which,
    // like this file, only the user may open); empty without one.
    QByteArray peerKey;

    // $XDG_CONFIG_HOME/talmere/sorrelclient.json
    static QString defaultPath();
    // Empty values, with the reason in problem, for a missing, unsafe or malformed file; a peer
    // key file that is missing or open to others leaves only the key empty.
    static SorrelClientConfig read(const QString &path, QString *problem);
};
