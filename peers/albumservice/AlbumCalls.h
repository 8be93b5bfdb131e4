#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <mutex>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

class AlbumStore;
class QJsonObject;
class QJsonValue;

// The seventeen calls of the album service over its store, each answered in the envelope
// {"result", "msg", "data"}: "ok" with the call's data, or a refusal with its reason (a body that
// is not JSON, a missing or mistyped field, another user's album or task). Pictures are only ever
// the signed-in user's: ids of other users, and ids of 0 or below, are left out.
//
// Thumbnail addresses point at the service's own "/_blob/thumb/<id>", signed with a secret of
// this run and valid for a while; a blob failure is answered with 403, 404 or 500, never 200.
//
// Some answers can be scripted by tests: the state of "/album/init" and of "/files/batch_move",
// the steps "/files/progress" reports for the next deletion task, and an empty task id.
class AlbumCalls
{
public:
    using LineSink = std::function<void(const QString &line)>;

    explicit AlbumCalls(AlbumStore &store);

    // False when path (below the API base) names no call.
    bool answer(const QString &user, const QString &path, const httplib::Request &request,
                httplib::Response &response);
    void answerBlob(const httplib::Request &request, httplib::Response &response);

    // Seeding and scripting commands; false when the line is none of them.
    bool runCommand(const QString &line, const LineSink &say);

private:
    struct Step
    {
        bool done = false;
        int progress = 0;
        QString result;
    };
    using Handler = std::function<void(AlbumCalls &, const QString &user, const httplib::Request &,
                                       httplib::Response &)>;

    static QHash<QString, Handler> handlers();

    void agreeGet(const QString &user, const httplib::Request &request,
                  httplib::Response &response);
    void agreeAdd(const QString &user, const httplib::Request &request,
                  httplib::Response &response);
    void albumInit(const QString &user, const httplib::Request &request,
                   httplib::Response &response);
    void albumLists(const QString &user, const httplib::Request &request,
                    httplib::Response &response);
    void albumCreate(const QString &user, const httplib::Request &request,
                     httplib::Response &response);
    void albumDelete(const QString &user, const httplib::Request &request,
                     httplib::Response &response);
    void albumRename(const QString &user, const httplib::Request &request,
                     httplib::Response &response);
    void albumPhotos(const QString &user, const httplib::Request &request,
                     httplib::Response &response);
    void albumAddPhoto(const QString &user, const httplib::Request &request,
                       httplib::Response &response);
    void albumRemovePhoto(const QString &user, const httplib::Request &request,
                          httplib::Response &response);
    void filesLists(const QString &user, const httplib::Request &request,
                    httplib::Response &response);
    void batchMove(const QString &user, const httplib::Request &request,
                   httplib::Response &response);
    void batchCheck(const QString &user, const httplib::Request &request,
                    httplib::Response &response);
    void batchDelete(const QString &user, const httplib::Request &request,
                     httplib::Response &response);
    void deleteProgress(const QString &user, const httplib::Request &request,
                        httplib::Response &response);
    void thumbnail(const QString &user, const httplib::Request &request,
                   httplib::Response &response);
    void userInfo(const QString &user, const httplib::Request &request,
                  httplib::Response &response);

    // True for the one deletion that "refusedelete" picked; it deletes nothing.
    bool takeDeleteRefusal();
    bool runScriptCommand(const QStringList &words);
    bool runSeedCommand(const QStringList &words, const LineSink &say);
    QByteArray blobSignature(qint64 file, qint64 edge, qint64 expires) const;

    AlbumStore &m_store;
    const QByteArray m_blobSecret;
    std::mutex m_mutex;
    int m_initState = 2;
    QString m_moveAnswer = QStringLiteral("2");
    QList<Step> m_progressScript;
    bool m_emptyTaskId = false;
    // Deletions left until the refused one; 0 refuses none.
    int m_deletesUntilRefusal = 0;
    int m_taskCount = 0;
    // Each task's owner and the steps it has left to report.
    QHash<QString, QPair<QString, QList<Step>>> m_tasks;
};
