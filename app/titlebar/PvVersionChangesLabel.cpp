/*
 * Shows the version pictures in a floating panel and turns them by timer, side buttons or tab
 * buttons. triggerShow places the panel and starts the timer; timer ticks and side buttons go
 * through triggerSwitchPicBtn and turnTo, while tab clicks set the page directly, and both ways
 * end in loadPage. m_index counts from 0, whereas the picture files count from 1. Closing leads
 * through closeEvent to reportGone, which uses the start time and the page-turn flag kept
 * meanwhile.
 */
#include "app/titlebar/PvVersionChangesLabel.h"

#include "account/usage/PhotoUsageEvents.h"
#include "app/frame/PhotoMainWindow.h"
#include "app/titlebar/PvChangedPageButton.h"
#include "app/titlebar/PvVersionButtonWidget.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "platform/suite/UiLanguages.h"
#include "skin/widgets/KSvgPushButton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kPageIntervalMs = 4000;

// Counts from its first call, so only the difference of two readings means anything. Unlike
// wall-clock time, it does not jump when the system time is changed.
qint64 monotonicMilliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

PvVersionChangesLabel::PvVersionChangesLabel(const TitleMenuServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The picture and the buttons stay inside these margins; the transparent rim around them
    // leaves room for the shadow. Before scaling, the panel of 740 x 483 leaves 740 - 48 = 692 by
    // 483 - 48 = 435, exactly the size loadPage asks for. Change the three together.
    setContentsMargins(dpiScaled(24), dpiScaled(16), dpiScaled(24), dpiScaled(32));
    buildLayout();
    m_shadow = new QGraphicsDropShadowEffect(this);
    m_shadow->setOffset(0, dpiScaled(4));
    m_shadow->setBlurRadius(dpiScaled(40));
    m_shadow->setColor(QColor(0, 0, 0, 51));
    setGraphicsEffect(m_shadow);

    // Each tick has to start the timer again itself, which triggerSwitchPicBtn does.
    m_pageTimer.setSingleShot(true);
    m_pageTimer.setInterval(kPageIntervalMs);
    m_previous->installEventFilter(this);
    m_next->installEventFilter(this);
    installEventFilter(this);
    connect(m_tabs, &PvVersionButtonWidget::buttonClicked, this,
            &PvVersionChangesLabel::triggerTabBtn);
    connect(m_close, &QAbstractButton::clicked, this, &PvVersionChangesLabel::triggerHide);
    connect(m_previous, &QAbstractButton::clicked, this,
            &PvVersionChangesLabel::triggerSwitchPicBtn);
    connect(m_next, &QAbstractButton::clicked, this, &PvVersionChangesLabel::triggerSwitchPicBtn);
    connect(&m_pageTimer, &QTimer::timeout, this, &PvVersionChangesLabel::triggerSwitchPicBtn);
    if (m_services.mainWindow)
        connect(m_services.mainWindow, &PhotoMainWindow::siganls_closeWindow, this,
                &PvVersionChangesLabel::onMainWindowClose);
    loadPage(QStringLiteral("1"));
    hide();
}

PvVersionChangesLabel::~PvVersionChangesLabel() = default;

void PvVersionChangesLabel::buildLayout()
{
    m_close = new KSvgPushButton("close", QSize(dpiScaled(16), dpiScaled(16)), 10, this);
    m_close->setFixedSize(dpiScaled(28), dpiScaled(28));
    m_close->setSkinOption("ZqIconBtn_Black");
    m_close->setStyleMetrics(dpiScaled(6), dpiScaled(6));
    m_close->setPhantomIcon(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setProperty("qtspyName", QStringLiteral("PvVersionChangesLabel_CloseBtn"));
    auto *top = new QHBoxLayout;
    // The left margin pushes the button to the right edge: 652 + 28 + 12 = 692, the content width.
    // The bottom row does the same with 656 + 20 + 16.
    top->setContentsMargins(dpiScaled(652), dpiScaled(12), dpiScaled(12), 0);
    top->setSpacing(0);
    top->addWidget(m_close, 0, Qt::AlignRight | Qt::AlignTop);

    m_previous = new PvChangedPageButton(QStringLiteral("fullscreen_sidePrev"), this);
    m_previous->setProperty("qtspyName", QStringLiteral("PvVersionChangesLabel_PrePicBtn"));
    // The side buttons start transparent but not hidden, because a hidden widget would get no
    // Enter event to make it appear.
    m_previous->setOpacity(0.0);
    m_next = new PvChangedPageButton(QStringLiteral("fullscreen_sideNext"), this);
    m_next->setProperty("qtspyName", QStringLiteral("PvVersionChangesLabel_NextPicBtn"));
    m_next->setOpacity(0.0);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(dpiScaled(569));
    middle->addWidget(m_previous);
    middle->addWidget(m_next);

    m_tabs = new PvVersionButtonWidget(m_services.skin, this);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(dpiScaled(656), 0, dpiScaled(16), dpiScaled(16));
    bottom->setSpacing(0);
    bottom->addWidget(m_tabs, 0, Qt::AlignCenter);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addLayout(top);
    rows->addLayout(middle);
    rows->addLayout(bottom);
}

// An injected clock takes precedence. It should be set before the panel is shown, since the shown
// time is a difference of two readings.
qint64 PvVersionChangesLabel::now() const
{
    return m_clock ? m_clock() : monotonicMilliseconds();
}

void PvVersionChangesLabel::loadPage(const QString &page)
{
    bool number = false;
    // Accepts only a number other than 0; text that does not parse also gives 0 and is dropped.
    if (page.isEmpty() || page.toInt(&number) == 0 || !number)
        return;
    const QString language = uiLanguages().value(0);
    QString path = QStringLiteral(":/%1/%2.webp").arg(language, page);
    // The picture of the first UI language is preferred. Without a language or such a file, page
    // "2" comes from ":/1x/titlebar/versionChanges/2.webp".
    if (language.isEmpty() || !QFile::exists(path))
        path = QStringLiteral(":/1x/titlebar/versionChanges/%1.webp").arg(page);
    QImageReader reader(path);
    reader.setScaledSize(QSize(dpiScaled(692), dpiScaled(435)));
    const QImage picture = reader.read();
    // A picture that cannot be read leaves the previous one on show instead of an empty panel.
    if (!picture.isNull())
        m_picture = picture;
    update();
}

void PvVersionChangesLabel::triggerShow()
{
    // Both guide settings are cleared even when the panel is already open.
    m_services.settings.setMouseWheelGuide(false);
    m_services.settings.setUploadCloudGuide(false);
    if (isVisible())
        return;
    QWidget *window
        = m_services.mainWindow ? static_cast<QWidget *>(m_services.mainWindow) : parentWidget();
    const QSize size(dpiScaled(740), dpiScaled(483));
    if (window) {
        const QPoint centre = window->mapToGlobal(window->rect().center());
        // Uses the size about to be set, because the widget does not have it yet. Around a centre
        // of (960, 540), unscaled, the corner is at (590, 299).
        move(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
    }
    setFixedSize(size);
    show();
    m_pageTimer.start();
    m_shownAt = now();
}

void PvVersionChangesLabel::triggerHide()
{
    if (!isVisible())
        return;
    // signal_hid goes out while the panel is still visible; close() then leads to closeEvent and
    // its report.
    m_pageTimer.stop();
    emit signal_hid();
    close();
}

void PvVersionChangesLabel::turnTo(int index)
{
    // In C++ the remainder keeps the sign: back from page 0 gives -1 % 3 = -1, raised to 2.
    // Forward from page 2 gives 3 % 3 = 0.
    int page = index % kPageCount;
    if (page < 0)
        page += kPageCount;
    m_tabs->group()->button(page)->setChecked(true);
    m_index = m_tabs->group()->checkedId();
    loadPage(QString::number(m_index + 1));
}

// Serves both the timer and the side buttons and tells them apart by sender(). Only a button
// counts as a turn by the user; any other caller moves one page forward.
void PvVersionChangesLabel::triggerSwitchPicBtn()
{
    QObject *from = sender();
    if (from == m_previous || from == m_next) {
        m_changed = true;
        m_services.settings.clampNewVersionPhoto(0);
        m_pageTimer.start();
        turnTo(m_index + (from == m_previous ? -1 : 1));
        return;
    }
    m_pageTimer.start();
    turnTo(m_index + 1);
}

void PvVersionChangesLabel::triggerTabBtn(int id)
{
    m_index = id;
    m_changed = true;
    m_pageTimer.stop();
    loadPage(QString::number(id + 1));
    // Started after loading, so the time spent decoding does not shorten the page's 4 seconds.
    m_pageTimer.start();
    m_services.settings.clampNewVersionPhoto(0);
}

void PvVersionChangesLabel::reportGone(const QString &way)
{
    if (!m_services.events)
        return;
    // Written with one decimal: 12345 ms becomes "12.3".
    const double seconds = double(now() - m_shownAt) / 1000.0;
    m_services.events->reportWindowVersionChange(QStringLiteral("photo_version"), way,
                                                 QString::number(seconds, 'f', 1), m_changed);
}

// Reports the way as "0", where closeEvent reports "1". The panel itself is not closed here.
void PvVersionChangesLabel::onMainWindowClose()
{
    if (isVisible())
        reportGone(QStringLiteral("0"));
}

void PvVersionChangesLabel::closeEvent(QCloseEvent *event)
{
    reportGone(QStringLiteral("1"));
    QWidget::closeEvent(event);
}

// Entering either side button shows both, and leaving hides both. The events are only watched: the
// base class's answer is returned, so the buttons still handle them.
bool PvVersionChangesLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (isVisible() && (watched == m_previous || watched == m_next)) {
        if (event->type() == QEvent::Enter) {
            m_previous->setOpacity(1.0);
            m_next->setOpacity(1.0);
        } else if (event->type() == QEvent::Leave) {
            m_previous->setOpacity(0.0);
            m_next->setOpacity(0.0);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PvVersionChangesLabel::mousePressEvent(QMouseEvent *event)
{
    m_dragAnchor = event->globalPos();
    m_dragging = true;
    QWidget::mousePressEvent(event);
}

void PvVersionChangesLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        // Moves by the distance since the last event and then takes a new anchor: from (500, 300)
        // to (510, 305) shifts the panel by (10, 5). Global positions are needed because local
        // ones shift along with the panel.
        move(pos() + event->globalPos() - m_dragAnchor);
        m_dragAnchor = event->globalPos();
    }
    QWidget::mouseMoveEvent(event);
}

void PvVersionChangesLabel::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void PvVersionChangesLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect content = contentsRect();
    QPainterPath clip;
    clip.addRoundedRect(content, dpiScaled(8), dpiScaled(8));
    // The clip gives the picture its rounded corners. It is drawn unscaled, as loadPage has
    // already sized it to the content area.
    painter.setClipPath(clip);
    painter.drawImage(content.topLeft(), m_picture);
}
