#pragma once

#include "cloud/ipc/SorrelRecords.h"
#include "peers/cloudclient/SorrelClientConfig.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QNetworkReply;

// The stand-in client's transfers against the album service's peer path: uploads and downloads
// of a package run one file at a time, each reported by package events on its flag (status 2
// queued, 4 running, then finished "7"/"0" with the file id, or "9" with an error code, "6"
// when cancelled); local copies of cloud files go to the client's cache root and are reported
// by file-state notices. An upload or download call is answered once its package has ended, so
// a client that dies on the way leaves the call unanswered.
//
// Tests script it: each file waits a delay before it moves, and the next n files fail.
class SorrelTransferEngine : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(bool ok, const SorrelIpcResult &result)>;
    using Notice = std::function<void(const std::string &name, const QByteArray &record)>;

    SorrelTransferEngine(const SorrelClientConfig &config, Notice notice,
                         QObject *parent = nullptr);

    static bool serves(const std::string &method);
    // Answers through answer, now or when the package ends; always exactly once.
    void serve(const SorrelIpcArg &arg, const Answer &answer);

    void setDelay(int ms) { m_delayMs = ms; }
    void failNext(int count) { m_failures = count; }

private:
    struct Package;
    struct Task
    {
        enum Kind { Upload, Download, OnLand } kind = Upload;
        std::shared_ptr<Package> package;
        QString flag;
        QString userId;
        QString localPath;
        QString fileId;
        QString fileName;
        QString target;
    };

    void upload(const SorrelIpcArg &arg, const Answer &answer);
    void download(const SorrelIpcArg &arg, const Answer &answer);
    void makeOnLand(const SorrelIpcArg &arg, const Answer &answer);
    void cancel(const SorrelIpcArg &arg, const Answer &answer);
    void enqueue(const Task &task);
    void startNext();
    void moveFile();
    void onReplyFinished();
    void finishTask(const QString &status, const QString &errorCode, const QString &fileId);
    QString writeDownload(const Task &task, const QByteArray &bytes, QString *error) const;

    void sendSubtask(const char *type, const Task &task, const QString &status,
                     const QString &errorCode = QString(), const QString &fileId = QString());
    void sendPackageStatus(const char *status);
    void sendFileState(const Task &task, const QString &localPath, int state);
    QNetworkReply *request(const Task &task);
    bool takeScriptedFailure();

    SorrelClientConfig m_config;
    Notice m_notice;
    QNetworkAccessManager m_network;
    QList<Task> m_queue;
    bool m_running = false;
    Task m_current;
    bool m_currentCancelled = false;
    QPointer<QNetworkReply> m_reply;
    int m_delayMs = 0;
    int m_failures = 0;
};
