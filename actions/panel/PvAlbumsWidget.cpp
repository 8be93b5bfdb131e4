/*
 * Lays out a fixed "create album" row above a scroll area of album rows and sizes itself to fit
 * them up to a limit. setAlbums() empties the list, adds or removes the separator, then calls
 * addAlbum() once per album. The content widget's height serves as the running total between those
 * calls, so it has to be reset to 0 before a refill. Clicks on album rows are passed on as
 * albumClicked(), while a click on the top row goes to the host.
 */
#include "actions/panel/PvAlbumsWidget.h"

#include "actions/panel/FuncGuideHost.h"
#include "actions/panel/PvAlbumLabel.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "skin/widgets/PvLineLabel.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 154;
constexpr int kRowHeight = 32;
constexpr int kSideMargin = 3;
constexpr int kEntryWidth = 148;
constexpr int kSeparatorSpacing = 2;
constexpr int kSeparatorKind = 2;
constexpr int kEntrySpacing = 2;
constexpr int kScrollBarMinimumHeight = 20;
// The "create album" row and the separator block above the list.
constexpr int kHeadHeight = 37;
// What the list shows before it scrolls.
constexpr int kListViewHeight = 168;
// The head plus the visible list: 37 + 168 = 205.
constexpr int kMaximumHeight = 205;
// From this many albums on the entries leave room for the scroll bar.
constexpr int kScrollingAlbumCount = 6;

} // namespace

PvAlbumsWidget::PvAlbumsWidget(const FuncGuideServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    registerSkinWidget(m_skinHandle, this);
    setFixedSize(dpiScaled(kWidth), dpiScaled(kRowHeight));

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mainLayout->setContentsMargins(dpiScaled(kSideMargin), 0, dpiScaled(kSideMargin), 0);
    mainLayout->setSpacing(0);

    m_rowLayout = new QVBoxLayout;
    m_rowLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    m_createEntry = new PvAlbumLabel(tr("create album"), services.settings, this);
    m_createEntry->setIcon(QStringLiteral("lumigrid/album_add"));
    m_createEntry->setFixedWidth(dpiScaled(kEntryWidth));
    connect(m_createEntry, &PvAlbumLabel::clicked, this, &PvAlbumsWidget::onCreateCloudAlbum);
    m_rowLayout->addWidget(m_createEntry);
    mainLayout->addLayout(m_rowLayout);

    m_scrollArea = new PScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setMinimumHeight(dpiScaled(kScrollBarMinimumHeight));
    // The bars start hidden; addAlbum() shows the vertical one when the list outgrows its view.
    m_scrollArea->verticalScrollBar()->hide();
    m_scrollArea->horizontalScrollBar()->hide();
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->setAlignment(Qt::AlignRight);
    m_content = new PScrollAreaWidget(m_scrollArea);
    m_listLayout = new QVBoxLayout(m_content);
    m_listLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // Height 0 is the starting total that addAlbum() reads back and adds to.
    m_content->setFixedSize(dpiScaled(kEntryWidth), 0);
    m_scrollArea->setWidget(m_content);
    m_scrollArea->verticalScrollBar()->setValue(0);

    auto *scrollRow = new QHBoxLayout;
    scrollRow->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scrollRow->setContentsMargins(0, 0, 0, 0);
    scrollRow->addWidget(m_scrollArea);
    mainLayout->addLayout(scrollRow);
    applySkin();
}

PvAlbumsWidget::~PvAlbumsWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvAlbumsWidget::setAlbums(const std::vector<Album_Lists_Item_Result> &albums)
{
    // takeAt() hands over the layout item but not its widget, so both are deleted here. The gaps
    // between rows are items without a widget.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *entry = item->widget()) {
            entry->hide();
            delete entry;
        }
        delete item;
    }
    // Shrinks to the bare "create album" row. With an empty list this is the final height, since
    // addAlbum() is then not called.
    setFixedHeight(dpiScaled(kRowHeight));
    m_content->setFixedHeight(0);

    // The separator is made once and kept over later refills; it goes away when the list becomes
    // empty.
    if (!albums.empty() && !m_separator) {
        m_separator = new PvLineLabel(this, kSeparatorKind, false);
        m_separator->setFixedSize(dpiScaled(kEntryWidth), 1);
        m_separator->setContentsMargins(0, 0, 0, 0);
        m_rowLayout->addSpacing(dpiScaled(kSeparatorSpacing));
        m_rowLayout->addWidget(m_separator);
        m_rowLayout->addSpacing(dpiScaled(kSeparatorSpacing));
    } else if (albums.empty() && m_separator) {
        removeSeparator();
    }

    // Must be cleared before the loop: addAlbum() takes an empty id list to mean that the row is
    // the first and needs no gap above it.
    m_albumIds.clear();
    for (const Album_Lists_Item_Result &album : albums)
        addAlbum(album, static_cast<int>(albums.size()));
}

void PvAlbumsWidget::removeSeparator()
{
    // Runs backwards so that taking an item out does not shift the indexes still to be visited.
    // Both spacers and the separator's item go, and the "create album" row stays.
    for (int index = m_rowLayout->count() - 1; index >= 0; --index) {
        if (m_rowLayout->itemAt(index)->widget() == m_createEntry)
            continue;
        delete m_rowLayout->takeAt(index);
    }
    // Deleting the layout item above did not delete the widget it pointed to.
    delete m_separator;
    m_separator = nullptr;
}

void PvAlbumsWidget::addAlbum(const Album_Lists_Item_Result &album, int albumCount)
{
    int listHeight = m_content->height();
    auto *entry = new PvAlbumLabel(album.name, m_services.settings, m_content);
    entry->setAlbumId(album.albumid);
    // The limit of 6 fits rows 32 high: five rows and four gaps take 5 * 32 + 4 * 2 = 168, just
    // the list view, so the sixth is the first to scroll.
    if (albumCount < kScrollingAlbumCount)
        entry->setFixedWidth(dpiScaled(kEntryWidth));
    connect(entry, &PvAlbumLabel::clicked, this, &PvAlbumsWidget::albumClicked);
    if (!m_albumIds.empty()) {
        m_listLayout->addSpacing(dpiScaled(kEntrySpacing));
        listHeight += dpiScaled(kEntrySpacing);
    }
    m_listLayout->addWidget(entry);
    listHeight += entry->height();

    // At scale 1, a list height of 100 gives a widget of 137, and from 168 on the widget stays at
    // 205. Both branches meet at 168 + 37 = 205, so there is no jump.
    setFixedHeight(listHeight < dpiScaled(kListViewHeight) ? listHeight + dpiScaled(kHeadHeight)
                                                           : dpiScaled(kMaximumHeight));
    m_content->setFixedSize(dpiScaled(kEntryWidth), listHeight);
    m_content->update();
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    // Strictly greater: a list of exactly the view's height still fits without a bar.
    const bool scrolls = listHeight > dpiScaled(kListViewHeight);
    if (scrolls && bar->isHidden())
        bar->show();
    else if (!scrolls && !bar->isHidden())
        bar->hide();
    // Added last, because the gap test above needs the ids of the earlier rows only.
    m_albumIds.push_back(album.albumid);
}

void PvAlbumsWidget::onCreateCloudAlbum()
{
    m_services.host.createCloudAlbum();
}

bool PvAlbumsWidget::event(QEvent *event)
{
    // The skin event ends here and is not passed to QWidget.
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    return QWidget::event(event);
}

void PvAlbumsWidget::applySkin()
{
    // The pointer is null until the constructor has created the scroll area.
    if (!m_scrollArea)
        return;
    const bool dark = m_services.settings.skin() == QLatin1String("phantom");
    m_scrollArea->setStyleSheet(paneScrollAreaStyleSheet(dark, 1));
}
