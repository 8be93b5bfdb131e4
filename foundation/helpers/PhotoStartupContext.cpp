/*
 * Points the library search folder at the suite's program folder and can put the folder found at
 * the first apply call back. restoreDllDirectory() presumes an earlier applySuiteDllDirectory():
 * before that the saved text is empty, and empty is what it would set. The launch source is
 * separate state, translated through a fixed table.
 */
#include "foundation/helpers/PhotoStartupContext.h"

#include "foundation/helpers/InstallPaths.h"
#include "platform/modules/LibrarySearchFolder.h"

#include <QDir>
#include <QHash>

namespace {
const QString kOthers = QStringLiteral("others");

// The launcher's source keys and what usage events report for them.
const QHash<QString, QString> &launchSourceTable()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("writer"), QStringLiteral("1") },
        { QStringLiteral("sheet"), QStringLiteral("2") },
        { QStringLiteral("slides"), QStringLiteral("3") },
        { QStringLiteral("clouddrive"), QStringLiteral("4") },
        { kOthers, QStringLiteral("5") },
        { QStringLiteral("photo"), QStringLiteral("6") },
        { QStringLiteral("pdf2word"), QStringLiteral("7") },
        { QStringLiteral("pdf"), QStringLiteral("pdf") },
        { QStringLiteral("filesearch"), QStringLiteral("filesearch") },
        { QStringLiteral("shortcut"), QStringLiteral("shortcut") },
    };
    return table;
}
} // namespace

PhotoStartupContext::PhotoStartupContext(platform::LibrarySearchFolder &searchFolder)
    : m_searchFolder(searchFolder)
{
}

PhotoStartupContext *PhotoStartupContext::instance()
{
    static PhotoStartupContext *context
        = new PhotoStartupContext(platform::LibrarySearchFolder::process());
    return context;
}

void PhotoStartupContext::applySuiteDllDirectory()
{
    // Without the flag a second call would save the suite's own folder as the host's. An empty
    // saved text cannot serve as the mark, because the host may have had no folder.
    if (!m_savedOnce) {
        m_savedDllDirectory = m_searchFolder.folder();
        m_savedOnce = true;
    }
    m_searchFolder.setFolder(QDir::toNativeSeparators(suiteProgramDir()));
}

void PhotoStartupContext::restoreDllDirectory()
{
    m_searchFolder.setFolder(m_savedDllDirectory);
}

void PhotoStartupContext::setLaunchSource(const QString &from)
{
    const QHash<QString, QString> &table = launchSourceTable();
    // For example "sheet" gives "2", while an unlisted or empty key gives "5".
    m_launchSource = table.value(from, table.value(kOthers));
}
