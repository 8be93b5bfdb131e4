/*
 * Holds the album records and one row widget per record in two parallel sequences, m_albums and
 * the layout. Adding and removing change both, and the widget's fixed height is counted up and
 * down by hand with them. Selection runs through one path: a click, goToFirstAlbum() and
 * selectAlbumById() all fire the row's titleClicked, onAlbumClicked() moves the highlight, and
 * albumClicked tells the outside.
 */
#include "browser/sourcepane/PvAlbumListWidget.h"

#include "browser/sourcepane/PvSubLabelTitle.h"
#include "browser/sourcepane/SourcePaneHost.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"

#include <QVBoxLayout>

namespace {
constexpr int kRowSpacing = 4;
constexpr int kRowIndent = 16;
constexpr int kAlbumPageSize = 500;
} // namespace

PvAlbumListWidget::PvAlbumListWidget(SourcePaneHost &host, CloudAlbumService &cloud,
                                     const LoginState &login, const PSettings &settings,
                                     QWidget *parent)
    : QWidget(parent)
    , m_host(host)
    , m_cloud(cloud)
    , m_login(login)
    , m_settings(settings)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(dpiScaled(kRowSpacing));
    // No rows means no height; addAlbum() and takeRow() count on from this value.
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
    // An id already held is ignored, so a list delivered twice adds no second row.
    if (indexOf(album.albumid) >= 0)
        return;
    auto *row = new PvSubLabelTitle(ListCloudAlbum, this, dpiScaled(kRowIndent));
    row->setAlbum(album);
    connect(row, &PvSubLabelTitle::titleClicked, this, &PvAlbumListWidget::onAlbumClicked);
    connect(row, &PvSubLabelTitle::albumRename, this,
            [this](qlonglong albumId) { m_host.onAlbumRename(albumId); });
    connect(row, &PvSubLabelTitle::albumDelete, this, &PvAlbumListWidget::onAlbumDelete);
    // Must run before the record is stored: an empty m_albums marks the first row, which needs no
    // gap. With rows of 32 and a gap of 4, two albums give 32, then 68.
    setFixedHeight(height() + row->height() + (m_albums.empty() ? 0 : m_layout->spacing()));
    if (!newAlbumName.isEmpty() && newAlbumName == album.name) {
        // Both go to the front so that record and row keep the same position.
        m_albums.insert(m_albums.begin(), album);
        m_layout->insertWidget(0, row);
    } else {
        m_albums.push_back(album);
        m_layout->addWidget(row);
    }
}

void PvAlbumListWidget::addAlbums(const std::vector<Album_Lists_Item_Result> &albums,
                                  const QString &newAlbumName)
{
    for (const Album_Lists_Item_Result &album : albums) {
        addAlbum(album, newAlbumName);
        // An empty newAlbumName marks a plain listing, where nothing is opened or filled.
        if (newAlbumName.isEmpty() || newAlbumName != album.name)
            continue;
        if (m_openNewAlbum)
            selectAlbumById(album.albumid);
        else
            addSelectedPictures(album.albumid);
    }
}

// While an album is shown the selection holds its cloud file ids, else local paths.
void PvAlbumListWidget::addSelectedPictures(qint64 albumId)
{
    const QStringList selected = m_host.selectedFiles();
    if (selected.isEmpty())
        return;
    if (m_host.currentAlbumId() == -1) {
        m_cloud.albumAddLocalPhoto(albumId, selected);
        return;
    }
    QList<qint64> ids;
    // Texts that are not decimal numbers are skipped: "12", "x", "34" sends 12 and 34.
    for (const QString &text : selected) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok, 10);
        if (ok)
            ids.append(id);
    }
    if (!ids.isEmpty())
        m_cloud.albumAddPhoto(albumId, ids);
}

// The gap depends on m_albums as the caller left it: removeAlbum() erases the record first, so two
// rows of 32 go from 68 to 32 and then to 0. clearAlbums() still has its records here, and qMax
// stops its last step, 32 - 32 - 4, from going negative.
void PvAlbumListWidget::takeRow(PvSubLabelTitle *row)
{
    m_layout->removeWidget(row);
    setFixedHeight(
        qMax(0, height() - row->height() - (m_albums.empty() ? 0 : m_layout->spacing())));
    if (m_selectedRow == row)
        m_selectedRow = nullptr;
    row->hide();
    // Deleted later because a signal or event of the row may still be running; until then it is
    // hidden and out of the layout, so rows() no longer finds it.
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
            // The album below follows, or the first when the last one goes: of three, index 1
            // leads to 2 and index 2 to 0. The id is noted now, because the erase shifts the
            // indices.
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
    // The row is given the record too, since selectedAlbumName() reads it from there.
    row->setAlbum(m_albums[size_t(index)]);
}

void PvAlbumListWidget::clearAlbums()
{
    const QList<PvSubLabelTitle *> all = rows();
    for (int i = all.size() - 1; i >= 0; --i)
        takeRow(all.at(i));
    m_albums.clear();
    setFixedHeight(0);
    if (m_login.isLogined())
        m_cloud.albumLists(0, kAlbumPageSize);
}

// The row stays until the cloud reports the album gone.
void PvAlbumListWidget::onAlbumDelete(qlonglong albumId)
{
    if (m_host.confirmDialog(tr("Are you sure delete this album")) != 1)
        return;
    m_cloud.albumDelete(albumId, m_settings.isDeleteAlbumPic());
    MultiHelper::reportAlbumCloudAlbumEvent(QStringLiteral("menu"), QStringLiteral("delete"));
}

void PvAlbumListWidget::goToFirstAlbum()
{
    const QList<PvSubLabelTitle *> all = rows();
    // Fired as the row's own signal, because onAlbumClicked() finds the row through sender().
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
    // Only the highlight goes; m_selectedRow stays, so selectedAlbumName() still answers.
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
    // Without the agreement the row is left unlit and albumClicked is not sent.
    if (!m_host.ensureCloudAgreement()) {
        row->setSelected(false);
        return;
    }
    m_selectedRow = row;
    row->setSelected(true);
    emit albumClicked(row->album());
}
