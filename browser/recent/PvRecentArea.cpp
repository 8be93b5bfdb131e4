/*
 * Shows the recent pictures in up to three groups, today, seven days and this month, and keeps the
 * selection they share. refresh builds the page once from the store; reloadGroups and rebuildGroup
 * refill the groups later, and with an active filter the files arrive asynchronously, matched by
 * request key. The groups are children of this widget, not of the scroll area: the bar moves the
 * first one with pictures, and each following one is placed when the group before it reports its
 * position. A group that was never needed stays null, so loops go through existingGroups.
 */
#include "browser/recent/PvRecentArea.h"

#include "browser/cell/PvFilesListWidget.h"
#include "browser/pictures/SelectionRules.h"
#include "browser/recent/PvRecentBaseArea.h"
#include "browser/recent/PvRecentlyFilesList.h"
#include "browser/recent/RecentHost.h"
#include "cloud/manager/CloudAlbumService.h"
#include "foundation/services/LoginState.h"
#include "foundation/services/PictureClassifier.h"
#include "foundation/services/UploadCheck.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace {

constexpr int kGap = 6;
// The value filterIndex(2) must still have when a filter answer arrives; otherwise the answer
// keeps no files.
constexpr int kRecentTimeFilter = 1;

// Adds a group's height and the gap below it, cutting the fraction at each step. At scale 1.25 the
// gap is 7.5, so two groups of 100 give 107 and then 214, not 215. Placement and scroll height
// both use this sum, so they round alike.
int truncatedSum(int total, int groupHeight)
{
    return int(total + groupHeight + kGap * dpiScaleFactor());
}

// Empty when there is no current host or it has no settings; callers then get the style of a skin
// other than phantom.
QString settingsSkin()
{
    SkinTileHost *host = SkinTileHost::current();
    PSettings *settings = host ? host->settings() : nullptr;
    return settings ? settings->skin() : QString();
}

} // namespace

PvRecentArea::PvRecentArea(const RecentServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The window's fixed surroundings are taken off: at scale 1 a window 800 high leaves 800 - 114
    // = 686.
    const QSize window = m_services.host.mainWindowSize();
    setFixedSize(window.width() - m_services.host.sourcePaneWidth() - dpiScaled(20),
                 int(window.height() - (52 + 34 + 28) * dpiScaleFactor()));
    connect(&m_services.classifier, &PictureClassifier::sigClassified, this,
            &PvRecentArea::onImageClassified);
    connect(&m_services.uploads, &UploadCheck::fileUploaded, this,
            &PvRecentArea::onFileUploadedChecked);
    connect(&m_services.cloud, &CloudAlbumService::packageTaskState, this,
            &PvRecentArea::onPackageTaskState);
    connect(&m_services.cloud, &CloudAlbumService::fileUploadTaskState, this,
            &PvRecentArea::onFileUploadTaskState);
}

PvRecentArea::~PvRecentArea()
{
    unregisterSkinWidget(m_skinHandle);
}

PvRecentlyFilesList &PvRecentArea::loadedStore()
{
    m_services.store.loadFiles();
    return m_services.store;
}

bool PvRecentArea::storeIsEmpty(PvRecentlyFilesList &store) const
{
    return store.isEmpty();
}

// Reads the store as it was last loaded, without loading it again. An index other than today or
// seven days gives the month's list.
QStringList PvRecentArea::storeList(int index) const
{
    switch (index) {
    case RecentToday:
        return m_services.store.todayFiles();
    case RecentSevenDays:
        return m_services.store.weekFiles();
    default:
        return m_services.store.monthFiles();
    }
}

PvRecentBaseArea *PvRecentArea::group(int index) const
{
    return index >= 0 && index < 3 ? m_groups[index] : nullptr;
}

QList<PvRecentBaseArea *> PvRecentArea::existingGroups() const
{
    QList<PvRecentBaseArea *> groups;
    for (PvRecentBaseArea *group : m_groups) {
        if (group)
            groups.append(group);
    }
    return groups;
}

PvRecentBaseArea *PvRecentArea::firstGroup() const
{
    const QList<PvRecentBaseArea *> groups = existingGroups();
    return groups.isEmpty() ? nullptr : groups.first();
}

// Unlike firstGroup, passes over groups that exist but were emptied, for instance while a filter
// request runs. Scrolling needs this one, since it is the group that stands at the top.
PvRecentBaseArea *PvRecentArea::firstGroupWithPictures() const
{
    for (PvRecentBaseArea *group : existingGroups()) {
        if (!group->files().isEmpty())
            return group;
    }
    return nullptr;
}

// Asks only the first group; a later one is placed through onUpdateWidgetPos when its predecessor
// emits updateStartPos.
void PvRecentArea::layoutFirstGroup()
{
    if (PvRecentBaseArea *first = firstGroup())
        first->layoutCells();
}

// An empty store leaves the page unbuilt, so a later call can still build it. Once built, a call
// only reports the count again; changed files come in through reloadGroups or rebuildGroup.
void PvRecentArea::refresh()
{
    PvRecentlyFilesList &store = loadedStore();
    if (storeIsEmpty(store)) {
        emit showNoImageWidget();
        return;
    }
    if (m_built) {
        emit updateFuncGuideArea(pictureCount(), 0);
        return;
    }
    buildScrollArea();
    int count = 0;
    for (int index = 0; index < 3; ++index) {
        const QStringList list = storeList(index);
        // No group is made for an empty list, which is why entries of m_groups may be null.
        if (list.isEmpty())
            continue;
        createGroup(index, list);
        count += list.size();
    }
    placeGroups();
    if (PvRecentBaseArea *first = firstGroupWithPictures()) {
        first->move(0, 0);
        first->setLayoutPending();
        first->layoutCells();
    }
    // The content widget holds no pictures. Its height alone matters, because it gives the scroll
    // bar its range.
    m_content = new PScrollAreaWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, dpiScaled(14), 0, 0);
    m_contentLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLayout->setSpacing(0);
    m_scrollArea->setWidget(m_content);
    // Needs both the content and the scroll area to exist, so it cannot run earlier in the build.
    onUpdateScrollHeight();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setSpacing(1);
    layout->addSpacing(dpiScaled(12));
    layout->addWidget(m_scrollArea);
    applySkin();
    m_built = true;
    // The groups stand over the scroll area, whose viewport only lends them its range. Outside
    // any layout, they would stay hidden when the page is built while it is already shown.
    for (PvRecentBaseArea *group : existingGroups()) {
        group->raise();
        group->show();
    }
    emit updateFuncGuideArea(count, 0);
}

void PvRecentArea::buildScrollArea()
{
    m_scrollArea = new PScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    bar->setMinimumHeight(dpiScaled(20));
    bar->hide();
    m_scrollArea->horizontalScrollBar()->hide();
    // The same two widths are set again in resizeEvent and must agree with it. At scale 1 a page
    // 900 wide gets an area of 885 and a viewport of 875.
    m_scrollArea->setFixedWidth(width() - dpiScaled(15));
    m_scrollArea->viewport()->setFixedWidth(width() - dpiScaled(25));
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->setAlignment(Qt::AlignRight);
    bar->setValue(0);
    connect(bar, &QScrollBar::valueChanged, this, &PvRecentArea::onValueChanged);
}

// The index is both the slot in m_groups and the group's kind. The new group is neither placed nor
// shown here; the caller does both.
PvRecentBaseArea *PvRecentArea::createGroup(int index, const QStringList &files)
{
    auto *group = new PvRecentBaseArea(index, files, m_services, this);
    m_groups[index] = group;
    connectGroup(group);
    return group;
}

// Called once per group, from createGroup. updateStartPos is left to placeGroups.
void PvRecentArea::connectGroup(PvRecentBaseArea *group)
{
    connect(this, &PvRecentArea::checkedAll, group, &PvRecentBaseArea::onSetCheckedAll);
    connect(group, &PvRecentBaseArea::checkedWidget, this, &PvRecentArea::onCheckedWidget);
    connect(group, &PvRecentBaseArea::updateScrollHeight, this,
            &PvRecentArea::onUpdateScrollHeight);
    connect(group, &PvRecentBaseArea::doubleClicked, this, &PvRecentArea::doubleClicked);
    connect(group, &PvRecentBaseArea::updateScrollPos, this, &PvRecentArea::onUpdateScrollPos);
    connect(group, &PvRecentBaseArea::updateReName, this, &PvRecentArea::onUpdateName);
    connect(group, &PvRecentBaseArea::deleteFile, this, &PvRecentArea::onRemoveFile);
}

// Stacks the groups from the top: at scale 1, heights of 200 and 300 put the second at 206 and the
// third at 512.
void PvRecentArea::placeGroups()
{
    int y = 0;
    for (PvRecentBaseArea *group : existingGroups()) {
        group->move(0, y);
        // placeGroups runs again when today's group is created late; the unique connection keeps a
        // group from being connected twice and its position handled twice.
        connect(group, &PvRecentBaseArea::updateStartPos, this, &PvRecentArea::onUpdateWidgetPos,
                Qt::UniqueConnection);
        y = truncatedSum(y, group->height());
    }
}

void PvRecentArea::onUpdateScrollHeight()
{
    if (!m_content || !m_scrollArea)
        return;
    int total = 0;
    for (PvRecentBaseArea *group : existingGroups())
        total = truncatedSum(total, group->height());
    m_content->setFixedHeight(total);
    m_content->update();
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    // isHidden tells whether the bar itself was hidden, where isVisible would also be false as
    // long as the page is not shown, as during the build. A total equal to the height leaves the
    // bar as it is.
    if (total > height() && bar->isHidden())
        bar->show();
    else if (total < height() && !bar->isHidden())
        bar->hide();
}

// Moves only the topmost group with pictures, to y = -120 for a value of 120. The others follow
// when position reports pass down through onUpdateWidgetPos.
void PvRecentArea::onValueChanged(int value)
{
    if (PvRecentBaseArea *first = firstGroupWithPictures()) {
        first->move(0, -value);
        first->setLayoutPending();
        first->layoutCells();
    }
}

// Passes the start position from the reporting group to the next one down. Relies on sender(), so
// a direct call does nothing.
void PvRecentArea::onUpdateWidgetPos(int y)
{
    auto *from = qobject_cast<PvRecentBaseArea *>(sender());
    if (!from)
        return;
    auto hasPictures = [](PvRecentBaseArea *group) { return group && !group->files().isEmpty(); };
    PvRecentBaseArea *next = nullptr;
    // After today comes seven days, or the month if seven days is missing or empty; after seven
    // days comes the month. The month has no successor, so next stays null and the check below
    // ends the chain.
    if (from == m_groups[RecentToday])
        next = hasPictures(m_groups[RecentSevenDays]) ? m_groups[RecentSevenDays]
                                                      : m_groups[RecentThisMonth];
    else if (from == m_groups[RecentSevenDays])
        next = m_groups[RecentThisMonth];
    if (hasPictures(next))
        next->onUpdateStartPos(y);
}

void PvRecentArea::onUpdateScrollPos(int delta)
{
    if (m_scrollArea) {
        QScrollBar *bar = m_scrollArea->verticalScrollBar();
        // The bar clamps the sum to its range, so a large delta stops at either end.
        bar->setValue(bar->value() + delta);
    }
}

void PvRecentArea::wheelEvent(QWheelEvent *event)
{
    // Accepted before the checks, so that a wheel turn with a modifier does not travel on to the
    // parent.
    event->accept();
    if (event->modifiers() != Qt::NoModifier || !m_scrollArea)
        return;
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    // A turn away from the user is positive and must scroll up, hence the minus: a usual notch of
    // 120 takes the bar from 300 to 180. A hidden bar means there is nothing to scroll.
    if (bar->isVisible())
        bar->setValue(bar->value() - event->angleDelta().y());
}

void PvRecentArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Null until refresh has built the page; resizes can come before that.
    if (m_scrollArea) {
        m_scrollArea->setFixedWidth(width() - dpiScaled(15));
        m_scrollArea->viewport()->setFixedWidth(width() - dpiScaled(25));
    }
    // A hidden page is not laid out here; showEvent does it when the page appears.
    if (isVisible())
        layoutFirstGroup();
}

void PvRecentArea::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutFirstGroup();
}

void PvRecentArea::relayout()
{
    layoutFirstGroup();
}

// Climbs from the deepest child at the position up to this widget, so a hit on a part inside a
// cell counts as the cell. Gaps, group backgrounds and places without a child are empty space.
bool PvRecentArea::isEmptySpace(const QPoint &pos) const
{
    for (QWidget *w = childAt(pos); w && w != this; w = w->parentWidget()) {
        if (qobject_cast<PvFilesListWidget *>(w))
            return false;
    }
    return true;
}

bool PvRecentArea::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applySkin();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A release that ends a rubber band must not count as a click, or it would clear the
        // selection the band just made.
        if (isEmptySpace(mouse->pos()) && !m_services.host.isRubberBandActive()) {
            const bool right = mouse->button() == Qt::RightButton;
            onClickEmpty(right);
            // A right click stops here; a left one goes on to the default handling.
            if (right)
                return true;
        }
    }
    return QWidget::event(event);
}

void PvRecentArea::applySkin()
{
    // Nothing to style before the page is built; refresh calls this once the scroll area exists.
    if (!m_scrollArea)
        return;
    m_scrollArea->setStyleSheet(
        paneScrollAreaStyleSheet(settingsSkin() == QLatin1String("phantom"), 2));
}

int PvRecentArea::pictureCount() const
{
    int count = 0;
    for (PvRecentBaseArea *group : existingGroups())
        count += group->files().size();
    return count;
}

// Asks the store and not the groups, so a filter that hides all pictures does not make the page
// empty.
bool PvRecentArea::isEmpty()
{
    return storeIsEmpty(loadedStore());
}

// True also for a path that was already selected below the cap. At the cap the answer is false,
// and the tip appears only for a path that is new.
bool PvRecentArea::addChecked(const QString &path)
{
    const SelectionRules::CapResult result = SelectionRules::addWithinCap(m_checkedPaths, path);
    if (result == SelectionRules::CapResult::RefusedNew)
        m_services.host.showSelectionLimitTip();
    return result == SelectionRules::CapResult::Added;
}

// Adds a whole group's files and tells whether they fitted. With 490 selected and 20 new ones the
// slow way adds 10, shows the tip at the eleventh and stops there.
bool PvRecentArea::addCheckedList(const QStringList &paths)
{
    // Appends without looking for duplicates, so the paths must not be selected already;
    // setAllChecked clears the selection first.
    if (m_checkedPaths.size() + paths.size() <= SelectionRules::kMaxSelection) {
        m_checkedPaths.append(paths);
        return true;
    }
    for (const QString &path : paths) {
        if (!addChecked(path))
            return false;
    }
    // The sum passed the cap, so the answer is false even if duplicates let the loop reach its
    // end.
    return false;
}

// Keeps the path list and the picture infos in step for one picture, then reports the count and,
// after it, the infos. Unchecking an unknown path changes neither list but still reports.
void PvRecentArea::setPictureChecked(const QString &path, bool checked,
                                     const FuncGuidePictureInfo &info)
{
    const auto samePath = [&path](const FuncGuidePictureInfo &entry) { return entry.path == path; };
    if (checked) {
        addChecked(path);
        // Checking a picture twice must not add its info twice, as the guide area is given the
        // whole list.
        if (m_checkedInfos.size() < size_t(SelectionRules::kMaxSelection)
            && std::none_of(m_checkedInfos.begin(), m_checkedInfos.end(), samePath))
            m_checkedInfos.push_back(info);
    } else {
        m_checkedPaths.removeOne(path);
        const auto found = std::find_if(m_checkedInfos.begin(), m_checkedInfos.end(), samePath);
        if (found != m_checkedInfos.end())
            m_checkedInfos.erase(found);
    }
    emit checkedChanged(m_checkedPaths.size());
    // With no path left, infos that remain would describe pictures that are no longer selected.
    if (m_checkedPaths.isEmpty())
        m_checkedInfos.clear();
    emit updateFuncGuideArea(m_checkedInfos);
}

void PvRecentArea::setAllChecked(bool checked)
{
    // Signalled before the lists are cleared: whatever the receivers add meanwhile is dropped, and
    // the selection is then filled from the groups' files alone.
    emit checkedAll(checked);
    m_checkedPaths.clear();
    m_checkedInfos.clear();
    if (checked) {
        const bool todayFitted
            = !m_groups[RecentToday] || addCheckedList(m_groups[RecentToday]->files());
        // If today's files already pass the cap, the older groups are not tried. A missing today
        // group counts as fitted.
        if (todayFitted) {
            if (m_groups[RecentSevenDays])
                addCheckedList(m_groups[RecentSevenDays]->files());
            if (m_groups[RecentThisMonth])
                addCheckedList(m_groups[RecentThisMonth]->files());
        }
    }
    emit checkedChanged(m_checkedPaths.size());
}

void PvRecentArea::onClickEmpty(bool right)
{
    emit checkedAll(false);
    m_checkedPaths.clear();
    m_checkedInfos.clear();
    emit checkedChanged(0);
    // Comes after the clearing, so the receiver finds an empty selection.
    if (right)
        emit rightClickEmpty();
}

// A plain click leaves the clicked path as the one selection across all groups. With shift the
// cell is looked up in the group that sent the signal, and the range may reach into other groups.
void PvRecentArea::onCheckedWidget(const QString &path, bool shift)
{
    if (!shift) {
        selectOnly(path);
        return;
    }
    auto *from = qobject_cast<PvRecentBaseArea *>(sender());
    if (!from)
        return;
    for (PvFilesListWidget *cell : from->cells()) {
        if (cell->path() == path) {
            selectRange(cell);
            return;
        }
    }
}

// Selects from the clicked cell to the first other selected cell, counted from the top through all
// groups, and deselects everything outside. With cells 2 and 7 selected, a click on 5 gives 2 to 5
// and drops 7; a click on 9 gives 2 to 9.
void PvRecentArea::selectRange(PvFilesListWidget *clicked)
{
    QList<PvFilesListWidget *> sequence;
    for (PvRecentBaseArea *group : existingGroups())
        sequence.append(group->cells());
    const int anchor = sequence.indexOf(clicked);
    int other = -1;
    for (int i = 0; i < sequence.size(); ++i) {
        // Compared by path, since the clicked cell may itself be selected and would otherwise end
        // the search with a range of one.
        if (sequence.at(i)->isSelected() && sequence.at(i)->path() != clicked->path()) {
            other = i;
            break;
        }
    }
    // Without another selected cell there is no range, and the selection stays as it is.
    if (anchor < 0 || other < 0)
        return;
    const int first = qMin(anchor, other);
    const int last = qMax(anchor, other);
    for (int i = 0; i < sequence.size(); ++i) {
        const bool inside = i >= first && i <= last;
        if (inside != sequence.at(i)->isSelected())
            sequence.at(i)->setSelected(inside);
    }
}

void PvRecentArea::selectOnly(const QString &path)
{
    for (PvRecentBaseArea *group : existingGroups())
        group->selectOnly(path);
}

// Must run before the first selectInRect of a drag: the snapshot is the starting state that a
// toggling band is compared with.
void PvRecentArea::beginRubberBand()
{
    for (PvRecentBaseArea *group : existingGroups())
        group->setBandSnapshot(group->checkedPaths());
}

void PvRecentArea::selectInRect(const QRect &band, bool ctrlOnly)
{
    // A band of no extent, such as the null rectangle of two equal points, changes nothing.
    if (!band.isValid())
        return;
    for (PvRecentBaseArea *group : existingGroups())
        group->selectInRect(band, ctrlOnly);
}

void PvRecentArea::reloadGroups()
{
    emit checkedAll(false);
    m_checkedPaths.clear();
    m_checkedInfos.clear();
    emit checkedChanged(0);
    // The filter requests are made here, before checkEmpty, which would otherwise take groups
    // waiting for an answer for an empty page.
    for (int index = 0; index < 3; ++index)
        rebuildGroup(index);
    if (m_scrollArea && m_scrollArea->verticalScrollBar()->isVisible())
        m_scrollArea->verticalScrollBar()->setValue(0);
    checkEmpty();
    emit updateFuncGuideArea(pictureCount(), 0);
}

void PvRecentArea::rebuildGroup(int index)
{
    if (index < 0 || index > 2)
        return;
    const bool filtered = m_services.host.hasActiveFilter();
    const QStringList list = storeList(index);
    // Under a filter the group is emptied at once and filled when the answer arrives, so it shows
    // no unfiltered files in between.
    setGroupFiles(index, filtered ? QStringList() : list);
    if (!filtered || list.isEmpty())
        return;
    // One slot per group index; filterRequestIndex accepts answers only when there are exactly
    // three.
    while (m_filterRequests.size() < 3)
        m_filterRequests.append(QString());
    const QString user = m_services.login.userId();
    const int backup = m_services.host.filterIndex(0);
    // With both filters set, classification goes first, and onImageClassified then sends what is
    // left to the upload check. A new key replaces the slot's old one, so the answer to the
    // replaced request no longer matches.
    if (m_services.host.filterIndex(1) != 0)
        m_filterRequests[index]
            = m_services.classifier.classifyFolderAsync(list, backup == 2, user);
    else if (backup != 0)
        m_filterRequests[index] = m_services.uploads.checkUploadedAsync(user, list);
}

void PvRecentArea::setGroupFiles(int index, const QStringList &files)
{
    // Today's group is the one that can be created after the build, so it takes its own way.
    if (index == RecentToday) {
        setTodayFiles(files);
        return;
    }
    if (!m_groups[index])
        return;
    m_groups[index]->setFiles(files);
    layoutFirstGroup();
}

void PvRecentArea::setTodayFiles(const QStringList &files)
{
    if (PvRecentBaseArea *today = m_groups[RecentToday]) {
        today->move(0, 0);
        today->setFiles(files);
    } else {
        PvRecentBaseArea *created = createGroup(RecentToday, files);
        // A new top group pushes the others down and changes the total height. It must also be
        // shown explicitly, as a child added to a visible parent stays hidden.
        placeGroups();
        onUpdateScrollHeight();
        created->show();
    }
    layoutFirstGroup();
}

void PvRecentArea::checkEmpty()
{
    const int count = pictureCount();
    // A slot that still holds a key has an answer to come. With no pictures yet, the page is
    // called empty only after the last slot is cleared.
    const bool pending = std::any_of(m_filterRequests.begin(), m_filterRequests.end(),
                                     [](const QString &key) { return !key.isEmpty(); });
    if (!pending && count == 0)
        emit showNoImageWidget();
    if (count > 0 && !m_services.host.isFuncGuideAreaShown())
        m_services.host.showFuncGuideArea();
}

int PvRecentArea::filterRequestIndex(const QString &key) const
{
    // Finished slots hold an empty key, so an empty key would match one of them.
    if (key.isEmpty() || m_filterRequests.size() != 3)
        return -1;
    return m_filterRequests.indexOf(key);
}

void PvRecentArea::finishFilterRequest(int index, const QStringList &kept)
{
    // Cleared before checkEmpty, which would count this group as still pending.
    m_filterRequests[index].clear();
    setGroupFiles(index, kept);
    checkEmpty();
    emit updateFuncGuideArea(pictureCount(), 0);
}

void PvRecentArea::onImageClassified(const QString &key, const QStringList &files,
                                     const QList<int> &codes)
{
    const int index = filterRequestIndex(key);
    if (index < 0)
        return;
    QStringList kept;
    // The filters are read again, as they may have changed since the request. If they no longer
    // ask for this, or the codes do not pair up with the files, nothing is kept.
    const int type = m_services.host.filterIndex(1);
    if (files.size() == codes.size() && type != 0
        && m_services.host.filterIndex(2) == kRecentTimeFilter) {
        for (int i = 0; i < files.size(); ++i) {
            if (m_services.classifier.classifyCodeToGroup(codes.at(i)) == type)
                kept.append(files.at(i));
        }
        if (!kept.isEmpty() && m_services.host.filterIndex(0) != 0) {
            const QString uploadKey
                = m_services.uploads.checkUploadedAsync(m_services.login.userId(), kept);
            if (!uploadKey.isEmpty()) {
                // The second stage takes over the same slot: the group stays pending, and
                // onFileUploadedChecked finishes it.
                m_filterRequests[index] = uploadKey;
                return;
            }
            // No key means no check was started, so no answer would ever come; the request ends
            // here with no files.
            kept.clear();
        }
    }
    finishFilterRequest(index, kept);
}

void PvRecentArea::onFileUploadedChecked(const QString &key, const QString &userId,
                                         const QStringList &files, const QList<bool> &uploaded)
{
    const int index = filterRequestIndex(key);
    if (index < 0)
        return;
    QStringList kept;
    const int backup = m_services.host.filterIndex(0);
    // An answer for a user who is no longer logged in keeps nothing.
    if (userId == m_services.login.userId() && backup != 0
        && m_services.host.filterIndex(2) == kRecentTimeFilter) {
        for (int i = 0; i < files.size(); ++i) {
            // A file without an answer counts as not uploaded: with files a, b, c, answers true
            // and false, and backup 1, b and c are kept.
            const bool onCloud = i < uploaded.size() && uploaded.at(i);
            if ((backup == 1 && !onCloud) || (backup == 2 && onCloud))
                kept.append(files.at(i));
        }
    }
    finishFilterRequest(index, kept);
}

void PvRecentArea::onRemoveFile(const QString &path, RecentListShowType type)
{
    PvRecentlyFilesList &store = loadedStore();
    if (storeIsEmpty(store))
        emit showNoImageWidget();
    else
        store.removeFile(path, type);
    // Runs also when the store is empty, so the path cannot stay selected.
    setPictureChecked(path, false, FuncGuidePictureInfo());
}

// Mode 1 leaves the store alone and sets the files of the non-empty groups again; other modes
// remove the path from the store.
void PvRecentArea::removePicture(const QString &path, int mode)
{
    PvRecentlyFilesList &store = loadedStore();
    if (storeIsEmpty(store))
        return;
    setPictureChecked(path, false, FuncGuidePictureInfo());
    if (mode == 1) {
        for (PvRecentBaseArea *group : existingGroups()) {
            if (!group->files().isEmpty())
                group->setFiles(group->files());
        }
        return;
    }
    // Stops at the first list with the path, in the order today, seven days, month. The cast needs
    // RecentListShowType to number its values like the group indices.
    for (int index = 0; index < 3; ++index) {
        if (storeList(index).contains(path)) {
            store.removeFile(path, static_cast<RecentListShowType>(index));
            rebuildGroup(index);
            return;
        }
    }
}

void PvRecentArea::renamePicture(const QString &oldPath, const QString &newPath)
{
    // Set before renameFile, because updateReName brings back only the old path and onUpdateName
    // takes the new one from here.
    m_pendingRename = newPath;
    for (PvRecentBaseArea *group : existingGroups()) {
        if (group->files().contains(oldPath)) {
            group->renameFile(oldPath, newPath);
            return;
        }
    }
}

void PvRecentArea::onUpdateName(const QString &oldPath)
{
    if (m_pendingRename.isEmpty())
        return;
    PvRecentlyFilesList &store = loadedStore();
    if (!storeIsEmpty(store))
        store.renameFile(oldPath, m_pendingRename);
    const int index = m_checkedPaths.indexOf(oldPath);
    // Replaced in place, so the order and count of the selection stay the same and no change is
    // signalled.
    if (index >= 0)
        m_checkedPaths[index] = m_pendingRename;
    // Each pending name serves one report; a further one finds it empty and is ignored.
    m_pendingRename.clear();
}

// Goes to all groups without a check here, since one picture's upload may concern any of them.
void PvRecentArea::onFileUploadTaskState(const QString &tag, const QString &path, int state)
{
    for (PvRecentBaseArea *group : existingGroups())
        group->updateUploadTaskState(tag, path, state);
}

void PvRecentArea::onPackageTaskState(const QString &tag, int state)
{
    for (PvRecentBaseArea *group : existingGroups())
        group->updatePackageTaskState(tag, state);
}
