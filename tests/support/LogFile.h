#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// What the staged log library wrote for this test run (it writes below the private
// XDG_STATE_HOME that every test gets).
inline QString logFileText()
{
    QFile log(qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/photolumigrid/photo.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

inline QStringList logFileLines()
{
    return logFileText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
