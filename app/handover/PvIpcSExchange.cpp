/*
 * Copies a list into a shared block, keeps the block in m_blocks and returns the token that
 * describes it. A one-shot timer for each block removes it by its address, and
 * releaseSharedMemory() drops them all at once.
 */
#include "app/handover/PvIpcSExchange.h"

#include "platform/memory/SharedBlock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>

const QString PvIpcSExchange::kEmptyListText = QStringLiteral("pathList is empty");

PvIpcSExchange::PvIpcSExchange(QObject *parent)
    : QObject(parent)
{
}

// Defined here because destroying the unique_ptrs needs the complete SharedBlock, which the header
// only declares.
PvIpcSExchange::~PvIpcSExchange() = default;

QString PvIpcSExchange::createToken(const QString &pathList)
{
    if (pathList.isEmpty())
        return kEmptyListText;
    const QByteArray bytes = pathList.toUtf8();
    auto block = std::make_unique<platform::SharedBlock>();
    if (!block->create() || !block->write(bytes))
        return QString();
    const QJsonObject object { { QStringLiteral("photoid"),
                                 QString::fromLatin1(block->name().toUtf8().toBase64()) },
                               { QStringLiteral("size"), bytes.size() } };
    const QString token
        = QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
    // Taken before the move, which leaves block null. The pointer only identifies the block and is
    // never dereferenced.
    const platform::SharedBlock *held = block.get();
    m_blocks.push_back(std::move(block));
    // With this as context, the timer does not call back after the exchange is destroyed. The
    // delay is read now, so a later setReleaseDelay() affects new blocks only.
    QTimer::singleShot(m_releaseDelay, this, [this, held] { releaseBlock(held); });
    return token;
}

void PvIpcSExchange::releaseBlock(const platform::SharedBlock *block)
{
    m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(),
                                  [block](const auto &held) { return held.get() == block; }),
                   m_blocks.end());
}

void PvIpcSExchange::releaseSharedMemory()
{
    m_blocks.clear();
}
