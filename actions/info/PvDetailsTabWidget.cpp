/*
 * Puts two exclusive tab buttons above a stack of two pages and keeps them in step through the
 * page index: 0 is the general page, 1 the EXIF page. The constructor only stores the services;
 * initView builds the contents and must run before a tab or page is used. A tab click changes the
 * page first and is then recorded under the word of the page now current.
 */
#include "actions/info/PvDetailsTabWidget.h"

#include "actions/dialogs/DialogColours.h"
#include "actions/info/PicDetails.h"
#include "actions/info/PicInfoControl.h"
#include "actions/info/PicInfoEvents.h"
#include "actions/info/PicInfoServices.h"
#include "actions/info/PicRoutine.h"
#include "actions/info/PvPicInfoWidget.h"
#include "actions/info/PvTabPushButton.h"
#include "image/model/ImageWrapper.h"
#include "platform/suite/DpiScale.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariant>

namespace {

constexpr int kStripSideMargin = 24;
constexpr int kStripTopMargin = 4;
constexpr int kTabGap = 24;
constexpr int kSeparatorY = 39;

} // namespace

PvDetailsTabWidget::PvDetailsTabWidget(const PicInfoServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
}

PvTabPushButton *PvDetailsTabWidget::makeTab(const QString &text, const char *spyName)
{
    auto *tab = new PvTabPushButton(text, this);
    tab->setProperty("qtspyName", QString::fromLatin1(spyName));
    // Listening to clicked rather than toggled means that setChecked in initView records nothing,
    // while a click on the tab already checked is recorded again.
    connect(tab, &QPushButton::clicked, this, &PvDetailsTabWidget::onCurrentTabWidget);
    return tab;
}

void PvDetailsTabWidget::initView()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *strip = new QHBoxLayout;
    strip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    strip->setContentsMargins(dpiScaled(kStripSideMargin), dpiScaled(kStripTopMargin),
                              dpiScaled(kStripSideMargin), 0);
    strip->setSpacing(0);
    auto *group = new QButtonGroup(this);
    // Without exclusivity a click on the checked tab would uncheck it and leave no tab marked.
    group->setExclusive(true);
    m_routineTab = makeTab(tr("routine"), "PvDetailsTabWidget_RoutineBtn");
    m_moreTab = makeTab(tr("more"), "PvDetailsTabWidget_DetailsBtn");
    m_routineTab->setChecked(true);
    group->addButton(m_routineTab);
    group->addButton(m_moreTab);
    strip->addWidget(m_routineTab);
    strip->addSpacing(dpiScaled(kTabGap));
    strip->addWidget(m_moreTab);

    m_generalPage = new PicRoutine(m_services, this);
    m_exifPage = new PicDetails(m_services, this);
    m_pageStack = new QStackedWidget(this);
    // The order of these two calls fixes the indexes that currentTabWord and onCurrentTabWidget
    // rely on. addWidget also makes the stack the pages' parent, a link that
    // PvPicInfoWidget::windowOfPage climbs.
    m_pageStack->addWidget(m_generalPage);
    m_pageStack->addWidget(m_exifPage);
    layout->addLayout(strip);
    layout->addWidget(m_pageStack);

    const QSharedPointer<ImageWrapper> picture = m_services.control.selectedImage();
    m_generalPage->updateImageInfo(picture);
    m_exifPage->updateImageInfo(picture);
}

QString PvDetailsTabWidget::currentTabWord() const
{
    // Before initView there is no stack, and the answer is "normal".
    return m_pageStack && m_pageStack->currentIndex() == 1 ? QStringLiteral("more")
                                                           : QStringLiteral("normal");
}

void PvDetailsTabWidget::onCurrentTabWidget()
{
    QObject *tab = sender();
    if (tab == m_routineTab)
        m_pageStack->setCurrentIndex(0);
    else if (tab == m_moreTab)
        m_pageStack->setCurrentIndex(1);
    // If the click switches to the general page of a visible window, that page's showEvent has
    // already run inside setCurrentIndex, so its show is recorded ahead of this click.
    if (const auto *window = qobject_cast<PvPicInfoWidget *>(parentWidget()))
        m_services.events.reportPicInfoPanelEvent(
            window->telemetryEntryName(), QStringLiteral("click"), currentTabWord(), QString());
}

void PvDetailsTabWidget::paintEvent(QPaintEvent *)
{
    const QColor line = DialogColours::colour("ZqLine", "tab");
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(line);
    painter.setBrush(line);
    // At a scale of 1 the strip is 4 + 36 = 40 pixels high, its top margin plus the fixed tab
    // height, so y = 39 is its last pixel row. A change to either height has to move this line
    // too.
    painter.drawLine(1, dpiScaled(kSeparatorY), width(), dpiScaled(kSeparatorY));
}
