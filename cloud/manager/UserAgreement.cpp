/*
 * Records a user's consent as a salted SHA-1 text in that user's settings and checks it by
 * computing the text again and comparing. Reading and storing share the same key and value
 * builders, so changing either builder, or the salt, makes consents stored earlier stop matching.
 * Both first turn away an unusable user id or an empty version, before any user settings are
 * opened.
 */
#include "cloud/manager/UserAgreement.h"

#include "foundation/settings/PhotoLumigridSetting.h"
#include "foundation/settings/PhotoLumigridUserSetting.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

// The salt of the consent value; a setting so that a deployment can change it, the same for every
// computation and comparison of one program.
QString agreementSalt()
{
    MultiHelper::PhotoLumigridSetting settings;
    return settings
        .value(QStringLiteral("useragreement_salt"),
               QStringLiteral("5f3c9a1e-7b2d-4e8f-a6c0-d19b73e4f2a8"))
        .toString();
}

} // namespace

const QString &UserAgreement::albumAgreementVersion()
{
    static const QString version = QStringLiteral("20230217");
    return version;
}

QString UserAgreement::userAgreementKey(const QString &version)
{
    return QStringLiteral("useragreement_") + version;
}

QString UserAgreement::userAgreementValue(const QString &userId, const QString &version)
{
    // The spelling "useragreenment" is part of the hashed text: correcting it would void each
    // stored consent. The three texts go in with one arg call, so a "%2" inside one of them is not
    // replaced in turn.
    const QString text
        = QStringLiteral("%1_useragreenment_%2_%3").arg(userId, version, agreementSalt());
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool UserAgreement::isUsableUserId(const QString &userId)
{
    // The pattern must cover the whole id, so "ab/c" and the empty id fail; \z also refuses a
    // trailing line break, which $ would let through.
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9A-Za-z_-]+\\z"));
    return pattern.match(userId).hasMatch();
}

bool UserAgreement::isUserAgreementAccepted(const QString &userId, const QString &version)
{
    if (!isUsableUserId(userId) || version.isEmpty())
        return false;
    // A missing entry or a withdrawn consent reads as empty text, which never equals the 40 hex
    // digits of a hash.
    MultiHelper::PhotoLumigridUserSetting settings(userId);
    return settings.value(userAgreementKey(version)).toString()
        == userAgreementValue(userId, version);
}

void UserAgreement::storeUserAgreement(const QString &userId, const QString &version, bool agreed)
{
    if (!isUsableUserId(userId) || version.isEmpty())
        return;
    MultiHelper::PhotoLumigridUserSetting settings(userId);
    settings.setValue(userAgreementKey(version),
                      agreed ? userAgreementValue(userId, version) : QString());
}
