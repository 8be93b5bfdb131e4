#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// What one app start carries to the app manager's runner: the parameters the app receives, the
// launch tag naming where the start came from, and the run mode.
class KAppContext : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QVariantMap params() const { return m_params; }
    void setParams(const QVariantMap &params) { m_params = params; }
    QString source() const { return m_source; }
    void setSource(const QString &source) { m_source = source; }
    int runMode() const { return m_runMode; }
    void setRunMode(int mode) { m_runMode = mode; }

private:
    QVariantMap m_params;
    QString m_source;
    int m_runMode = 0;
};
