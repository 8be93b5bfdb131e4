#pragma once

#include <QString>

// The local copy of a user's consent to the album service agreement, kept in that user's group
// of the browser's settings. The stored value binds the consent to the user id and the version,
// so a value copied from another user or version never counts.
class UserAgreement
{
public:
    // The agreement version this program asks consent to: "20230217".
    static const QString &albumAgreementVersion();
    static QString userAgreementKey(const QString &version);
    static QString userAgreementValue(const QString &userId, const QString &version);
    // A user id names a settings group and a folder only when it is made of letters, digits,
    // "_" and "-": anything else could reach outside the user's own place.
    static bool isUsableUserId(const QString &userId);
    static bool isUserAgreementAccepted(const QString &userId, const QString &version);
    // Stores the consent value when agreed, otherwise the empty text; nothing for an unusable user
    // id or an empty version.
    static void storeUserAgreement(const QString &userId, const QString &version, bool agreed);
};
