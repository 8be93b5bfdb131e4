#include "browser/sourcepane/PvAlbumListWidget.h"

#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "platform/suite/DpiScale.h"

#include <QVBoxLayout>

namespace {
constexpr int kRowSpacing = 4;
constexpr int kRowIndent = 16;
} // namespace

PvAlbumListWidget::PvAlbumListWidget(SourcePaneHost &host, QWidget *parent)
    : QWidget(parent)
    , m_host(host)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(dpiScaled(kRowSpacing));
    setFixedHeight(0);
}

QList<PvSubLabelTitle *> PvAlbumListWidget::rows() const
{
    QList<PvSubLabelTitle *> found;
    for (int i = 0; i < m_layout->count(); ++i)
        if (auto *row = qobject_cast<PvSubLabelTitle *>(m_layout->itemAt(i)->widget()))
            found.append(row);
    return found;
}

int PvAlbumListWidget::indexOf(qint64 albumId) const
{
    for (size_t i = 0; i < m_albums.size(); ++i)
        if (m_albums[i].albumid == albumId)
            return int(i);
    return -1;
}

PvSubLabelTitle *PvAlbumListWidget::rowOf(qint64 albumId) const
{
    for (PvSubLabelTitle *row : rows())
        if (row->album().albumid == albumId)
            return row;
    return nullptr;
}

QString PvAlbumListWidget::albumName(qint64 id) const
{
    const int index = indexOf(id);
    return index < 0 ? QString() : m_albums[size_t(index)].name;
}

QString PvAlbumListWidget::selectedAlbumName() const
{
    return m_selectedRow ? m_selectedRow->album().name : QString();
}

void PvAlbumListWidget::addAlbum(const Album_Lists_Item_Result &album, const QString &newAlbumName)
{
    if (indexOf(album.albumid) >= 0)
        return;
    auto *row = new PvSubLabelTitle(ListCloudAlbum, this, dpiScaled(kRowIndent));
    row->setAlbum(album);
    connect(row, &PvSubLabelTitle::titleClicked, this, &PvAlbumListWidget::onAlbumClicked);
    setFixedHeight(height() + row->height() + (m_albums.empty() ? 0 : m_layout->spacing()));
    if (!newAlbumName.isEmpty() && newAlbumName == album.name) {
        m_albums.insert(m_albums.begin(), album);
        m_layout->insertWidget(0, row);
    } else {
        m_albums.push_back(album);
        m_layout->addWidget(row);
    }
}

void PvAlbumListWidget::addAlbums(const QList<Album_Lists_Item_Result> &albums,
                                  const QString &newAlbumName)
{
    for (const Album_Lists_Item_Result &album : albums) {
        addAlbum(album, newAlbumName);
        if (!newAlbumName.isEmpty() && newAlbumName == album.name)
            selectAlbumById(album.albumid);
    }
}

void PvAlbumListWidget::takeRow(PvSubLabelTitle *row)
{
    m_layout->removeWidget(row);
    setFixedHeight(
        qMax(0, height() - row->height() - (m_albums.empty() ? 0 : m_layout->spacing())));
    if (m_selectedRow == row)
        m_selectedRow = nullptr;
    row->hide();
    row->deleteLater();
}

void PvAlbumListWidget::removeAlbum(qint64 albumId)
{
    const int index = indexOf(albumId);
    PvSubLabelTitle *row = rowOf(albumId);
    if (index < 0 || !row)
        return;
    qint64 nextId = 0;
    bool openNext = false;
    if (row == m_selectedRow) {
        if (m_albums.size() == 1) {
            emit showCreatAlbumGuide();
        } else {
            const size_t next = size_t(index) + 1 < m_albums.size() ? size_t(index) + 1 : 0;
            nextId = m_albums[next].albumid;
            openNext = true;
        }
    }
    m_albums.erase(m_albums.begin() + index);
    takeRow(row);
    if (openNext)
        selectAlbumById(nextId);
}

void PvAlbumListWidget::renameAlbum(qint64 albumId, const QString &name)
{
    const int index = indexOf(albumId);
    PvSubLabelTitle *row = rowOf(albumId);
    if (index < 0 || !row)
        return;
    m_albums[size_t(index)].name = name;
    row->setAlbum(m_albums[size_t(index)]);
}

void PvAlbumListWidget::removeAllAlbums()
{
    const QList<PvSubLabelTitle *> all = rows();
    for (int i = all.size() - 1; i >= 0; --i)
        takeRow(all.at(i));
    m_albums.clear();
    setFixedHeight(0);
}

void PvAlbumListWidget::goToFirstAlbum()
{
    const QList<PvSubLabelTitle *> all = rows();
    if (!all.isEmpty())
        emit all.first()->titleClicked(ListCloudAlbum);
}

void PvAlbumListWidget::selectAlbumById(qint64 id)
{
    if (PvSubLabelTitle *row = rowOf(id))
        emit row->titleClicked(ListCloudAlbum);
}

void PvAlbumListWidget::clearSelection()
{
    if (m_selectedRow)
        m_selectedRow->setSelected(false);
}

void PvAlbumListWidget::onAlbumClicked()
{
    auto *row = qobject_cast<PvSubLabelTitle *>(sender());
    if (!row)
        return;
    if (m_selectedRow && m_selectedRow != row)
        m_selectedRow->setSelected(false);
    if (!m_host.ensureCloudAgreement()) {
        row->setSelected(false);
        return;
    }
    m_selectedRow = row;
    row->setSelected(true);
    emit albumClicked(row->album());
}
