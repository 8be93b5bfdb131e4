#pragma once

#include "foundation/helpers/PhotoAppInfo.h"

#include <QAction>
#include <QPointer>
#include <QVariantMap>

// A menu action tied to a command or to an app-list entry. Its keyboard shortcut does not trigger
// it: the shortcut is reported as shortCutTriggered, which a bound command takes as onShortcut,
// so the command can tell a key press from a click. GUI thread only.
class PAction : public QAction
{
    Q_OBJECT

public:
    explicit PAction(QObject *parent = nullptr);

    void setData(const QVariantMap &data);
    QVariantMap dataMap() const { return m_data; }
    // Also sets the "controlName" property from the entry.
    void setAppInfo(const PhotoAppInfo &app);
    const PhotoAppInfo &appInfo() const { return m_appInfo; }
    // The picture controller an app action launches through (an ActionController).
    void setController(QObject *controller);
    QObject *controller() const { return m_controller; }
    // The launch source handed to the app entry (the print menu sets it).
    void setTag(const QString &tag);
    QString tag() const { return m_tag; }

signals:
    void triggered(const QVariantMap &data);
    void shortCutTriggered();

public slots:
    void onTriggeredWithVariant(bool);
    void onTriggeredAppInfo(bool);

protected:
    bool event(QEvent *event) override;

private:
    QVariantMap m_data;
    PhotoAppInfo m_appInfo;
    QPointer<QObject> m_controller;
    QString m_tag;
};
