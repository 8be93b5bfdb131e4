#pragma once

#include "platform/process/DocumentOpener.h"
#include "platform/process/ProcessStarter.h"

#include <QList>
#include <QStringList>

// A starter that starts nothing and remembers what it was asked to start.
class RecordingStarter : public platform::ProcessStarter
{
public:
    bool startDetached(const platform::ProcessStart &start, qint64 *processId) override
    {
        m_starts << start;
        if (processId)
            *processId = 4242;
        return true;
    }
    QList<platform::ProcessStart> m_starts;
};

// An opener that opens nothing and remembers the documents.
class RecordingOpener : public platform::DocumentOpener
{
public:
    bool openDocument(const QString &path) override
    {
        m_documents << path;
        return true;
    }
    QStringList m_documents;
};
