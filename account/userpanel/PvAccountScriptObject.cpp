/*
 * Tells the account panel's page who is logged in, reading the login manager afresh at each call
 * and turning the picture into text the page can show directly.
 */
#include "account/userpanel/PvAccountScriptObject.h"

#include "account/login/PLoginManager.h"
#include "platform/suite/web/KxWebViewJSContext.h"

#include <QBuffer>
#include <QPixmap>

namespace {

constexpr int kAvatarSide = 96;

QString avatarDataUrl(const QIcon &picture)
{
    if (picture.isNull())
        return QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // 96 is the side asked for; an icon with only smaller pictures may give a smaller one. If
    // encoding fails, the page gets an empty address.
    if (!picture.pixmap(kAvatarSide, kAvatarSide).save(&buffer, "PNG"))
        return QString();
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

PvAccountScriptObject::PvAccountScriptObject(PLoginManager &login, QObject *parent,
                                             WebScriptRunner *runner)
    : KxWebViewAsynJSObject(parent, runner)
    , m_login(login)
{
}

void PvAccountScriptObject::getUserInfo(KxWebViewJSContext &ctx)
{
    ctx.reply[QStringLiteral("logined")] = m_login.isLogined();
    // A logged-out reply carries "logined" alone, so a page must test it before reading the other
    // keys.
    if (!m_login.isLogined())
        return;
    ctx.reply[QStringLiteral("userid")] = m_login.userId();
    ctx.reply[QStringLiteral("nickname")] = m_login.userText();
    ctx.reply[QStringLiteral("avatar")] = avatarDataUrl(m_login.getUserPic());
}
