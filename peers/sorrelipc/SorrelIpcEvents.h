#pragma once

#include "cloud/ipc/SorrelRecords.h"

#include <QObject>

// The library's event object: one signal per notice of the cloud client. Receivers connect by
// signature, as the library is loaded at run time.
class SorrelIpcEvents : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void LoginStatusChange();
    void signal_notifyActionsMapDefault(const QMap<QString, QString> &actions);
    void signal_notifyFileThumbnail(const NotifyFileThumbnailArg &notice);
    void signal_notifyPackageEvent(const NotifyPackageEventArg &notice);
    void signal_notifyFileStateChanged(const NotifyFileStateListArg &notice);
};
