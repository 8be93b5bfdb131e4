/*
 * Builds and runs the bar above the pictures: a select-all box or an album name on the left, three
 * filter boxes, a settings button and three thumbnail size buttons. The source kind decides which
 * left page and whether the filters show, and adjustToWidth then hides what a narrow bar has no
 * room for. Clicks and filter changes are turned into signals, a stored size mode and click
 * reports to the host. The controls are built once in initView, in an order the width sums and the
 * later setup rely on.
 */
#include "browser/toolbar/PvToolBarWidget.h"

#include "actions/filter/FilterServices.h"
#include "actions/filter/PanelSkin.h"
#include "actions/filter/PvComboBoxButton.h"
#include "actions/filter/PvFilterWidget.h"
#include "browser/pictures/SelectionRules.h"
#include "browser/toolbar/ToolbarHost.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PvCheckBox.h"
#include "skin/widgets/PvLineLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVariant>

namespace {

constexpr int kBarHeight = 28;
constexpr int kRightMargin = 20;
constexpr int kButtonEdge = 24;
constexpr int kBoxIcon = 16;
constexpr int kButtonRadius = 6;
constexpr int kSeparatorKind = 6;
// What the album page needs beside its label: the 4 of layout spacing plus the 24 of the rename
// button.
constexpr int kAlbumPageExtra = 28;
constexpr int kWideExtra = 121;
constexpr int kAllPicturesKind = 0;
constexpr int kCloudAlbumKind = 5;
constexpr int kAllTime = 0;

// A control inside a layout is at least its minimum and at least what it asks for.
int laidOutWidth(const QWidget *widget)
{
    return qMax(widget->minimumWidth(), widget->sizeHint().width());
}

// Works on a copy, so the widget's other font properties carry over and only the pixel size
// changes, scaled for the display.
QFont pixelFont(const QFont &base, int pixels)
{
    QFont font(base);
    font.setPixelSize(dpiScaled(pixels));
    return font;
}

} // namespace

PvToolBarWidget::PvToolBarWidget(const ToolbarServices &services, ToolbarHost &host,
                                 PictureListHost &pictures, const ImageFormats &formats,
                                 QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_host(host)
    , m_pictures(pictures)
    , m_formats(formats)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    registerSkinWidget(m_skinHandle, this);
    initView();
}

// The dialog lives on the main window but lists through the middle pane, which goes first.
PvToolBarWidget::~PvToolBarWidget()
{
    // Deleting null does nothing, so a dialog that was never opened needs no check.
    delete m_filterDialog.data();
    unregisterSkinWidget(m_skinHandle);
}

// The order matters: the minimum width reads the select-all box and the filter boxes, and the
// closing calls touch nearly every control, so all of them must exist by then.
void PvToolBarWidget::initView()
{
    setFixedHeight(dpiScaled(kBarHeight));
    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, dpiScaled(kRightMargin), 0);
    m_mainLayout->setAlignment(Qt::AlignVCenter);
    m_mainLayout->setSpacing(0);

    m_viewStack = new QStackedWidget(this);
    m_viewStack->setProperty("qtspyName", QStringLiteral("PvToolBarWidget_ViewStack"));
    m_viewStack->setContentsMargins(0, 0, 0, 0);
    // The order of adding fixes the page indexes used elsewhere: 0 is the select page, 1 the album
    // page.
    m_viewStack->addWidget(buildSelectPage());
    m_viewStack->addWidget(buildAlbumPage());

    m_firstSeparator = new PvLineLabel(this, kSeparatorKind, false);
    m_firstSeparator->setFixedSize(dpiScaled(1), dpiScaled(16));
    buildFilterBoxes();

    m_mainLayout->addWidget(m_viewStack);
    m_mainLayout->addSpacing(dpiScaled(16));
    m_mainLayout->addWidget(m_firstSeparator);
    m_mainLayout->addSpacing(dpiScaled(8));
    m_mainLayout->addWidget(m_backupBox);
    m_mainLayout->addWidget(m_typeBox);
    m_mainLayout->addWidget(m_timeBox);
    m_mainLayout->addStretch(0);

    // Adds up what stays on a narrow bar with filters: select-all box, gap, separator, gap, three
    // boxes and right margin. Unscaled, the fixed parts are 16 + 1 + 8 + 20 = 45. The settings and
    // size buttons are left out because adjustToWidth hides them when room is short.
    const int minimum = m_selectAll->width() + dpiScaled(16) + dpiScaled(1) + dpiScaled(8)
        + laidOutWidth(m_backupBox) + laidOutWidth(m_typeBox) + laidOutWidth(m_timeBox)
        + dpiScaled(kRightMargin);
    setMinimumWidth(minimum);

    m_settingButton = makeIconButton("lumigrid/picSetting", "PvToolBarWidget_SettingBtn");
    connect(m_settingButton, &KSvgPushButton::clicked, this,
            &PvToolBarWidget::onPictureSettingClicked);
    m_mainLayout->addWidget(m_settingButton, 0, Qt::AlignRight);
    m_secondSeparator = new PvLineLabel(this, kSeparatorKind, false);
    m_secondSeparator->setFixedSize(dpiScaled(1), dpiScaled(16));
    m_mainLayout->addSpacing(dpiScaled(8));
    m_mainLayout->addWidget(m_secondSeparator);
    m_mainLayout->addSpacing(dpiScaled(8));
    buildThumbnailButtons();

    setFiltersVisible(false);
    // With false the width comparison has no effect on the result, so this may run before
    // m_wideThreshold is set below.
    adjustToWidth(false);
    showSelectPage();
    // Needs the album label and the size buttons, so it follows their construction.
    updateSkin();
    // With a minimum of 400 the threshold is 521: a bar 520 wide counts as narrow, one 521 wide
    // does not.
    m_wideThreshold = kWideExtra + minimum;
}

QWidget *PvToolBarWidget::buildSelectPage()
{
    auto *page = new QWidget;
    page->setProperty("qtspyName", QStringLiteral("PvToolBarWidget_StackPage1"));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setSpacing(0);
    const QSize icon(dpiScaled(kBoxIcon), dpiScaled(kBoxIcon));
    // Created on the bar, but adding it to the page's layout below makes the page its parent.
    m_selectAll = new PvCheckBox("checkbox/middle", icon, tr("select All"), this);
    const QFont font = pixelFont(m_selectAll->font(), 12);
    m_selectAll->setFont(font);
    m_selectAll->setIconSize(icon);
    m_selectAll->setIconMode(1);
    m_selectAll->setCheckState(Qt::Unchecked);
    const QFontMetrics metrics(font);
    m_selectAll->setFixedHeight(qMax(metrics.height(), icon.height()));
    // Takes the larger of the control's own hint and the measured content. Unscaled, a 50 wide
    // text gives 16 + 50 + 8 = 74, which wins over a hint of 70. The select page and the bar's
    // minimum width both read this fixed width.
    m_selectAll->setFixedWidth(
        qMax(m_selectAll->sizeHint().width(),
             icon.width() + metrics.boundingRect(m_selectAll->text()).width() + dpiScaled(8)));
    connect(m_selectAll, &PvCheckBox::clicked, this, &PvToolBarWidget::checkedAll);
    layout->addWidget(m_selectAll);
    return page;
}

QWidget *PvToolBarWidget::buildAlbumPage()
{
    auto *page = new QWidget;
    page->setProperty("qtspyName", QStringLiteral("PvToolBarWidget_StackPage2"));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setSpacing(dpiScaled(4));
    m_albumLabel = new QLabel(page);
    m_albumLabel->setProperty("qtspyName", QStringLiteral("PvToolBarWidget_AlbumLabel"));
    m_albumLabel->setFixedHeight(dpiScaled(20));
    m_albumLabel->setFont(pixelFont(m_albumLabel->font(), 14));
    layout->addWidget(m_albumLabel, 0, Qt::AlignVCenter);
    m_renameButton = makeIconButton("lumigrid/editName", "PvToolBarWidget_RenameBtn", page);
    connect(m_renameButton, &KSvgPushButton::clicked, this, &PvToolBarWidget::renameAlbumClicked);
    layout->addWidget(m_renameButton);
    return page;
}

// Creates the three filter boxes from one table, each row naming the member to fill, the starting
// index, the texts and the slot.
void PvToolBarWidget::buildFilterBoxes()
{
    struct Box
    {
        PvComboBoxButton **box;
        int initial;
        const char *spyName;
        QStringList texts;
        void (PvToolBarWidget::*slot)(int);
    };
    // A text's position is the index that filterStatusChanged and filterIndex give out, so
    // reordering texts changes what listeners receive. The time box starts at 1, \"recent used\",
    // while the other two start at 0, their \"all\" entry.
    const Box boxes[] = {
        { &m_backupBox,
          0,
          "PvToolBarWidget_BackupBtn",
          { tr("all status"), tr("no backup"), tr("has backup") },
          &PvToolBarWidget::onStatusBoxIndexChanged },
        { &m_typeBox,
          0,
          "PvToolBarWidget_PictureTypeBtn",
          { tr("all type"), tr("textpic"), tr("invoice"), tr("card"), tr("lifepic"), tr("cad"),
            tr("designpic") },
          &PvToolBarWidget::onTypeBoxIndexChanged },
        { &m_timeBox,
          1,
          "PvToolBarWidget_RecentUsedBtn",
          { tr("all time"), tr("recent used") },
          &PvToolBarWidget::onTimeBoxIndexChanged },
    };
    for (const Box &entry : boxes) {
        auto *box = new PvComboBoxButton(m_services.skin, entry.initial, this);
        box->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (int index = 0; index < entry.texts.size(); ++index)
            box->setItemText(entry.texts.at(index), index);
        box->setProperty("qtspyName", QString::fromLatin1(entry.spyName));
        // window() is the bar's topmost ancestor at the moment of building.
        box->closeOnMovesOf(window());
        // Connected after the texts are in, so a change signalled during filling cannot reach a
        // slot. onTimeBoxIndexChanged uses all three boxes, and the member for this one is set
        // only on the next line.
        connect(box, &PvComboBoxButton::currentIndexChanged, this, entry.slot);
        *entry.box = box;
    }
}

// Without a parent the button belongs to the bar itself. Icon and button share one scaled edge, so
// the icon fills the whole button.
KSvgPushButton *PvToolBarWidget::makeIconButton(const char *iconName, const char *spyName,
                                                QWidget *parent)
{
    const QSize edge(dpiScaled(kButtonEdge), dpiScaled(kButtonEdge));
    auto *button = new KSvgPushButton(iconName, edge, 0, parent ? parent : this);
    button->setProperty("qtspyName", QString::fromLatin1(spyName));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(edge);
    button->setCursor(Qt::PointingHandCursor);
    button->setSkinOption("ComboBoxBtn");
    button->setStyleMetrics(dpiScaled(kButtonRadius), dpiScaled(kButtonRadius));
    return button;
}

void PvToolBarWidget::buildThumbnailButtons()
{
    // A stored mode outside 0..2 draws small cells, so the small button is the one checked.
    const int saved = m_services.settings.scale();
    m_largeButton = makeIconButton("lumigrid/view_0", "PvToolBarWidget_LongThumbnailBtn");
    m_middleButton = makeIconButton("lumigrid/view_1", "PvToolBarWidget_MiddleThumbnailBtn");
    m_smallButton = makeIconButton("lumigrid/view_2", "PvToolBarWidget_SmallThumbnailBtn");
    const KSvgPushButton *checked = saved == LargeMode ? m_largeButton
        : saved == MiddleMode                          ? m_middleButton
                                                       : m_smallButton;
    // Checked state is set before the group exists; idClicked reports clicks only, so restoring
    // the stored mode neither saves nor announces it.
    for (KSvgPushButton *button : { m_largeButton, m_middleButton, m_smallButton }) {
        button->setCheckable(true);
        button->setChecked(button == checked);
    }
    m_mainLayout->addWidget(m_largeButton, 0, Qt::AlignRight);
    m_mainLayout->addSpacing(dpiScaled(4));
    m_mainLayout->addWidget(m_middleButton, 0, Qt::AlignRight);
    m_mainLayout->addSpacing(dpiScaled(4));
    m_mainLayout->addWidget(m_smallButton, 0, Qt::AlignRight);
    m_thumbnailGroup = new QButtonGroup(this);
    m_thumbnailGroup->setExclusive(true);
    // The group ids are the mode values themselves, so the id of a clicked button goes to the
    // settings and to scaledChanged without translation.
    m_thumbnailGroup->addButton(m_smallButton, SmallMode);
    m_thumbnailGroup->addButton(m_middleButton, MiddleMode);
    m_thumbnailGroup->addButton(m_largeButton, LargeMode);
    connect(m_thumbnailGroup, &QButtonGroup::idClicked, this,
            &PvToolBarWidget::onThumbnailModeClicked);
}

// Gives null for a number that names no filter; callers must check, as filterIndex does.
PvComboBoxButton *PvToolBarWidget::filterBox(int which) const
{
    switch (which) {
    case BackupFilter:
        return m_backupBox;
    case TypeFilter:
        return m_typeBox;
    case TimeFilter:
        return m_timeBox;
    default:
        return nullptr;
    }
}

// Null for a mode outside the three known ones.
KSvgPushButton *PvToolBarWidget::thumbnailButton(int mode) const
{
    switch (mode) {
    case SmallMode:
        return m_smallButton;
    case MiddleMode:
        return m_middleButton;
    case LargeMode:
        return m_largeButton;
    default:
        return nullptr;
    }
}

// Covers the boxes and the separator before them; the right-hand buttons depend on width too and
// are left to adjustToWidth.
void PvToolBarWidget::setFiltersVisible(bool visible)
{
    m_firstSeparator->setVisible(visible);
    m_backupBox->setVisible(visible);
    m_typeBox->setVisible(visible);
    m_timeBox->setVisible(visible);
}

void PvToolBarWidget::showSelectPage()
{
    m_viewStack->setCurrentIndex(0);
    // Left to itself, a stacked widget asks for the room of its largest page, so a long album name
    // would push the filters away even while hidden.
    m_viewStack->setFixedWidth(m_selectAll->width());
}

// The settings button shows only with the filters, with "all time" chosen and with room for
// everything; when the filters show on a narrow bar only they stay.
void PvToolBarWidget::adjustToWidth(bool filtersShown)
{
    const bool narrow = width() < m_wideThreshold;
    // With a threshold of 521 and a bar 500 wide, the size buttons hide while the filters show and
    // stay visible when they do not.
    const bool sizesShown = !(filtersShown && narrow);
    for (KSvgPushButton *button : { m_largeButton, m_middleButton, m_smallButton })
        if (button)
            button->setVisible(sizesShown);
    // Both are made after m_timeBox, so once they exist the time box can be read below.
    if (!m_settingButton || !m_secondSeparator)
        return;
    const bool settingShown = filtersShown && sizesShown && m_timeBox->currentIndex() == kAllTime;
    m_secondSeparator->setVisible(settingShown);
    m_settingButton->setVisible(settingShown);
    // Exactly one of the two buttons gets stretch 1. It takes the spare width and, being
    // right-aligned in it, pushes itself and all that follows to the right edge. With the settings
    // button hidden, the large size button has to take over.
    m_mainLayout->setStretchFactor(m_settingButton, settingShown ? 1 : 0);
    if (m_largeButton)
        m_mainLayout->setStretchFactor(m_largeButton, settingShown ? 0 : 1);
}

// Kind 0 shows the filters with the select page, kind 5 the album page without filters, and other
// kinds the select page alone.
void PvToolBarWidget::setSourceKind(int kind, const QString &albumName)
{
    const bool shown = kind == kAllPicturesKind;
    setFiltersVisible(shown);
    adjustToWidth(shown);
    if (kind != kCloudAlbumKind) {
        showSelectPage();
        return;
    }
    fitAlbumLabel(albumName);
    m_viewStack->setCurrentIndex(1);
    m_viewStack->setFixedWidth(m_albumLabel->width() + dpiScaled(kAlbumPageExtra));
}

void PvToolBarWidget::fitAlbumLabel(const QString &name)
{
    m_albumLabel->setText(name);
    // The label is exactly as wide as its text, since the width of the stack is computed from it.
    m_albumLabel->setFixedWidth(QFontMetrics(m_albumLabel->font()).horizontalAdvance(name));
}

void PvToolBarWidget::setAlbumName(const QString &name)
{
    if (!m_albumLabel)
        return;
    fitAlbumLabel(name);
    // Only while the album page is up; otherwise the stack would lose the width the select page
    // needs. setSourceKind sets the width when the album page is shown later.
    if (m_viewStack->currentIndex() == 1)
        m_viewStack->setFixedWidth(m_albumLabel->width() + dpiScaled(kAlbumPageExtra));
}

void PvToolBarWidget::setCheckedCount(int count)
{
    applySelectAllRule(count);
}

// Enabling alone does not settle the check mark, so the selection is counted afresh from the host.
void PvToolBarWidget::updateSelectState(bool enabled)
{
    m_selectAll->setEnabled(enabled);
    applySelectAllRule(m_host.selectedFiles().size());
}

// Derives the box's state from the number of selected pictures, then reports the selection. It
// sets the state directly, whatever the user's click left there.
void PvToolBarWidget::applySelectAllRule(int count)
{
    m_selectAll->setToolTip(QString());
    // Reaching the selection cap counts as all selected, even in a longer list. With 30 pictures
    // and a higher cap, 0 is unchecked, 1 to 29 partial and 30 checked.
    const int limit = qMin(m_host.pictureCount(), SelectionRules::kMaxSelection);
    Qt::CheckState state = Qt::Checked;
    // Tested before the limit: in an empty list the limit is 0 as well, and the box would
    // otherwise end up checked.
    if (count == 0) {
        state = Qt::Unchecked;
    } else if (count < limit) {
        state = Qt::PartiallyChecked;
        m_selectAll->setToolTip(tr("click select all"));
    }
    m_selectAll->setCheckState(state);
    // One picture reports select_0 even when it is the whole list; two or more report select_2
    // when all are chosen and select_1 when not. An empty selection reports nothing.
    if (count == 1)
        reportClickEvent(QStringLiteral("select_0"));
    else if (count >= 2)
        reportClickEvent(state == Qt::Checked ? QStringLiteral("select_2")
                                              : QStringLiteral("select_1"));
}

bool PvToolBarWidget::isAllChecked() const
{
    return m_selectAll && m_selectAll->checkState() == Qt::Checked;
}

int PvToolBarWidget::filterIndex(int which) const
{
    const PvComboBoxButton *box = filterBox(which);
    // An unknown filter reads as 0, the same as a box on its first, unrestricted entry.
    return box ? box->currentIndex() : 0;
}

void PvToolBarWidget::resetTimeFilter()
{
    m_timeBox->setCurrentIndex(kAllTime);
}

void PvToolBarWidget::onStatusBoxIndexChanged(int index)
{
    // The signal carries the index but not which box changed, so a listener that needs the whole
    // filter reads filterIndex for each box.
    emit filterStatusChanged(index);
    reportClickEvent(QStringLiteral("backup_%1").arg(index));
}

void PvToolBarWidget::onTypeBoxIndexChanged(int index)
{
    emit filterStatusChanged(index);
    reportClickEvent(QStringLiteral("classify_%1").arg(index));
}

void PvToolBarWidget::onTimeBoxIndexChanged(int index)
{
    setFiltersVisible(true);
    // The settings button depends on the time choice, so visibility is worked out again before
    // listeners hear of the change.
    adjustToWidth(true);
    showSelectPage();
    emit filterStatusChanged(index);
    // The report numbers run against the box's indexes: index 0 is time_1 and index 1 is time_0.
    reportClickEvent(index == kAllTime ? QStringLiteral("time_1") : QStringLiteral("time_0"));
}

void PvToolBarWidget::onThumbnailModeClicked(int mode)
{
    // The clicked button is already checked here, so the highlight moves first. The mode is stored
    // before the signal, so a listener that reads the settings finds the new value.
    updateThumbnailIcons();
    m_services.settings.setScale(mode);
    emit scaledChanged(mode);
    reportClickEvent(QStringLiteral("size_%1").arg(mode));
}

void PvToolBarWidget::onPictureSettingClicked()
{
    // Made at the first click and reused while it exists, so later clicks bring back the same
    // dialog.
    if (!m_filterDialog) {
        const FilterServices services { m_services.skin, m_services.folders, m_pictures,
                                        m_services.panelEvents, m_formats };
        m_filterDialog = new PvFilterWidget(services, m_host.mainWindow());
    }
    m_filterDialog->show();
    // Reported under a fixed source name, unlike the other clicks, which go through
    // reportClickEvent with the current source's name.
    m_host.reportClick(QStringLiteral("whole"), QStringLiteral("filter"));
}

void PvToolBarWidget::reportClickEvent(const QString &button)
{
    m_host.reportClick(m_host.sourceName(QString()), button);
}

void PvToolBarWidget::updateSkin()
{
    m_albumLabel->setStyleSheet(m_services.skin.isDarkSkin()
                                    ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 80%)}")
                                    : QStringLiteral("QLabel{color:#333840}"));
    // The icon names depend on the skin too, so they are set again along with the label colour.
    updateThumbnailIcons();
}

// Only the checked button's icon differs by skin: view_1 becomes view_1_highlight, or
// view_1_highlight_dark on a dark skin, while unchecked buttons keep the plain name in both.
void PvToolBarWidget::updateThumbnailIcons()
{
    const QString darkSuffix = m_services.skin.isDarkSkin() ? QStringLiteral("_dark") : QString();
    const QSize edge(dpiScaled(kButtonEdge), dpiScaled(kButtonEdge));
    const struct
    {
        KSvgPushButton *button;
        const char *name;
    } buttons[] = { { m_largeButton, "lumigrid/view_0" },
                    { m_middleButton, "lumigrid/view_1" },
                    { m_smallButton, "lumigrid/view_2" } };
    for (const auto &entry : buttons) {
        if (!entry.button)
            continue;
        QString name = QString::fromLatin1(entry.name);
        if (entry.button->isChecked())
            name += QStringLiteral("_highlight") + darkSuffix;
        entry.button->setSkinIcon(name, edge, 0);
    }
}

bool PvToolBarWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        // Handled completely here and not passed on to QWidget.
        updateSkin();
        return true;
    }
    return QWidget::event(event);
}

void PvToolBarWidget::resizeEvent(QResizeEvent *event)
{
    // Asks the host for the current kind, so the bar keeps no copy of it that could go stale. The
    // filters themselves do not change on a resize, only the buttons that depend on width.
    adjustToWidth(m_host.currentSourceKind() == kAllPicturesKind);
    QWidget::resizeEvent(event);
}
