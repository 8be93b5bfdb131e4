#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace platform {
class SharedBlock;
}

// Hands a picture list to another program: the list goes into a new shared block, and the token
// that names the block (Base64 of {"photoid": Base64 of the block's name, "size": bytes}) goes on
// the other program's command line. Each block lives for the release delay (15 s) from its own
// making, so a block made just before an older one expires keeps its full time.
//
// One per controller; GUI thread.
class PvIpcSExchange : public QObject
{
    Q_OBJECT

public:
    static const QString kEmptyListText;

    explicit PvIpcSExchange(QObject *parent = nullptr);
    ~PvIpcSExchange() override;

    // The token for a "|"-joined list; "pathList is empty" for an empty list and empty when
    // the block cannot be made or the list does not fit.
    QString createToken(const QString &pathList);

    void setReleaseDelay(int milliseconds) { m_releaseDelay = milliseconds; }
    int heldBlockCount() const { return int(m_blocks.size()); }

public slots:
    void releaseSharedMemory();

private:
    void releaseBlock(const platform::SharedBlock *block);

    std::vector<std::unique_ptr<platform::SharedBlock>> m_blocks;
    int m_releaseDelay = 15000;
};
