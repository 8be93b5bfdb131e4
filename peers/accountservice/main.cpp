// The suite's account service, standing in on loopback: HTTPS sign-in with user id and
// password, short-lived access tokens renewed with a refresh token, and the user's record and
// picture. Its protocol is its own; the program's account layer is its only client. It also
// serves the suite's policy pages ("/policies/agreements/cloudpic", the cloud album's service
// agreement) and the account panel's page ("/addons/photo/mui/html_userpanel/index.html"), which
// the program shows in its web views.
//
//   accountservice --db <file> --cert <pem> --key <pem> [--port <n>]
//
// It listens on 127.0.0.1 only and prints "listening <port>". Each request is logged as
// "request <method> <path> <status>" (never a token or a password). Commands on standard input,
// each answered with "ok <command>":
//   adduser <id> <password> <company 0|1> <user text...>
//   revoke            ends every session
//   lifetime <s>      access tokens issued from now on live s seconds
//   quit              (also at the end of the input)

#include "AccountStore.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <httplib.h>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

std::mutex g_outputMutex;

void say(const QString &line)
{
    std::lock_guard<std::mutex> lock(g_outputMutex);
    std::cout << line.toStdString() << std::endl;
}

// A round picture in a colour of the user's own, so that two users look different.
QByteArray defaultAvatar(const QString &userId)
{
    const QByteArray digest = QCryptographicHash::hash(userId.toUtf8(), QCryptographicHash::Sha256);
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(quint8(digest[0]), quint8(digest[1]), quint8(digest[2])));
    painter.drawEllipse(image.rect());
    painter.end();
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return png.data();
}

QJsonObject jsonBody(const httplib::Request &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

void reply(httplib::Response &response, const QJsonObject &object)
{
    response.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json");
}

void replyTokens(httplib::Response &response, const AccountStore::Tokens &tokens)
{
    if (tokens.userId.isEmpty()) {
        response.status = 401;
        return;
    }
    reply(response,
          { { "user_id", tokens.userId },
            { "access_token", tokens.accessToken },
            { "refresh_token", tokens.refreshToken },
            { "expires_in", tokens.expiresIn } });
}

QString bearerUser(AccountStore &store, const httplib::Request &request)
{
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return QString();
    return store.userForAccess(QString::fromStdString(header.substr(prefix.size())));
}

// The cloud album's service agreement as the program's agreement dialog shows it; its one link
// leads to a second page of the service, from which the dialog's back button returns.
const char *const kAgreementPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Ovra Album service agreement</title></head>
<body style="background:#ffffff;color:#202020;font-family:sans-serif">
<div id="banner" style="background:#2a9d8f;height:96px"></div>
<h1>Ovra Album service agreement</h1>
<p>Pictures you upload to the cloud album are stored on the album service under your account
until you delete them. They are not shown to anyone else unless you share them.</p>
<p><a id="rules" href="/policies/agreements/storage">Data storage rules</a></p>
</body></html>
)";

const char *const kStorageRulesPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Data storage rules</title></head>
<body style="background:#ffffff;color:#202020;font-family:sans-serif">
<h1>Data storage rules</h1>
<p>Deleted pictures are removed from the album service within thirty days.</p>
</body></html>
)";

void addPages(httplib::SSLServer &server)
{
    // The account panel's page, the same one the program installs beside its library.
    server.Get("/addons/photo/mui/html_userpanel/index.html",
               [](const httplib::Request &, httplib::Response &response) {
                   QFile page(QStringLiteral(":/userpanel/index.html"));
                   if (!page.open(QIODevice::ReadOnly)) {
                       response.status = 404;
                       return;
                   }
                   response.set_content(page.readAll().toStdString(), "text/html; charset=utf-8");
               });
    server.Get("/policies/agreements/cloudpic",
               [](const httplib::Request &, httplib::Response &response) {
                   response.set_content(kAgreementPage, "text/html; charset=utf-8");
               });
    server.Get("/policies/agreements/storage",
               [](const httplib::Request &, httplib::Response &response) {
                   response.set_content(kStorageRulesPage, "text/html; charset=utf-8");
               });
}

void addRoutes(httplib::SSLServer &server, AccountStore &store)
{
    addPages(server);
    server.Post("/v1/sessions",
                [&store](const httplib::Request &request, httplib::Response &response) {
                    const QJsonObject body = jsonBody(request);
                    replyTokens(response,
                                store.signIn(body.value("user_id").toString(),
                                             body.value("password").toString()));
                });
    server.Post("/v1/sessions/refresh",
                [&store](const httplib::Request &request, httplib::Response &response) {
                    replyTokens(response,
                                store.refresh(jsonBody(request).value("refresh_token").toString()));
                });
    server.Get("/v1/me", [&store](const httplib::Request &request, httplib::Response &response) {
        const AccountStore::UserInfo info = store.userInfo(bearerUser(store, request));
        if (info.userId.isEmpty()) {
            response.status = 401;
            return;
        }
        reply(response,
              { { "user_id", info.userId },
                { "user_text", info.userText },
                { "company", info.company } });
    });
    server.Get("/v1/me/avatar",
               [&store](const httplib::Request &request, httplib::Response &response) {
                   const AccountStore::UserInfo info = store.userInfo(bearerUser(store, request));
                   if (info.userId.isEmpty()) {
                       response.status = 401;
                       return;
                   }
                   const QByteArray png
                       = info.avatarPng.isEmpty() ? defaultAvatar(info.userId) : info.avatarPng;
                   response.set_content(png.toStdString(), "image/png");
               });
    server.set_logger([](const httplib::Request &request, const httplib::Response &response) {
        say(QStringLiteral("request %1 %2 %3")
                .arg(QString::fromStdString(request.method), QString::fromStdString(request.path))
                .arg(response.status));
    });
}

bool runCommand(const QString &line, AccountStore &store)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    bool ok = false;
    if (command == QLatin1String("adduser") && words.size() >= 5) {
        ok = store.addAccount(words[1], words[2], words.mid(4).join(QLatin1Char(' ')),
                              words[3] == QLatin1String("1"), QByteArray());
    } else if (command == QLatin1String("revoke")) {
        store.revokeAll();
        ok = true;
    } else if (command == QLatin1String("lifetime") && words.size() == 2) {
        const int seconds = words[1].toInt(&ok);
        ok = ok && seconds > 0;
        if (ok)
            store.setAccessLifetime(seconds);
    } else if (command == QLatin1String("quit")) {
        return false;
    }
    say((ok ? QStringLiteral("ok ") : QStringLiteral("refused ")) + command);
    return true;
}

QString argument(const QStringList &arguments, const QString &name)
{
    const int index = arguments.indexOf(name);
    return index >= 0 ? arguments.value(index + 1) : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString db = argument(arguments, QStringLiteral("--db"));
    const QString cert = argument(arguments, QStringLiteral("--cert"));
    const QString key = argument(arguments, QStringLiteral("--key"));
    const int port = argument(arguments, QStringLiteral("--port")).toInt();
    AccountStore store;
    if (db.isEmpty() || cert.isEmpty() || key.isEmpty() || !store.open(db)) {
        std::cerr << "usage: accountservice --db <file> --cert <pem> --key <pem> [--port <n>]\n";
        return 2;
    }
    httplib::SSLServer server(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
    if (!server.is_valid()) {
        std::cerr << "accountservice: certificate or key not usable\n";
        return 1;
    }
    addRoutes(server, store);
    const int bound = port > 0 ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                               : server.bind_to_any_port("127.0.0.1");
    if (bound <= 0) {
        std::cerr << "accountservice: cannot listen\n";
        return 1;
    }
    std::thread commands([&] {
        std::string line;
        while (std::getline(std::cin, line) && runCommand(QString::fromStdString(line), store)) { }
        server.stop();
    });
    say(QStringLiteral("listening %1").arg(bound));
    server.listen_after_bind();
    commands.join();
    return 0;
}
