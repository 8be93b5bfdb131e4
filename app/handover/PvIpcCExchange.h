#pragma once

#include <QObject>
#include <QString>

// Reads the picture list that another program handed over by token (see PvIpcSExchange). Made
// for one read; GUI thread.
class PvIpcCExchange : public QObject
{
    Q_OBJECT

public:
    explicit PvIpcCExchange(QObject *parent = nullptr);

    // False for a token that is not Base64 of a JSON object, a malformed block name, a block
    // that is gone or not this user's, and a "size" that is no byte count within the block.
    bool readToken(const QString &token, QString *pathList);
};
