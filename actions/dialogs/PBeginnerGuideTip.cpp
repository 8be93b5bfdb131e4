/*
 * Shows a two-step guide card beside one target widget and then another. The firstStep flag drives
 * it: applyStep derives texts, buttons, picture and position from it, and currentTarget picks the
 * widget. showEvent installs the watchers that notice presses outside the card, scrolling and the
 * hiding of a target. These and the buttons end the guide through finish, which stops the
 * flashing, removes the watchers and closes the dialog with 1 for finished, 2 for skipped or
 * ignored, or 0 when a target was hidden.
 */
#include "actions/dialogs/PBeginnerGuideTip.h"

#include "actions/dialogs/DialogColours.h"
#include "foundation/services/DirListPaneAccess.h"
#include "foundation/services/MultiWindowAccess.h"
#include "foundation/services/PhotoViewAccess.h"
#include "foundation/services/ShellAccess.h"
#include "foundation/settings/AlbumUsageEvents.h"
#include "foundation/settings/DarkSkinName.h"
#include "foundation/settings/PSettings.h"
#include "foundation/settings/PhotoLumigridSetting.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/SkinIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kCardWidth = 240;
constexpr int kCardHeight = 266;
constexpr int kPictureHeight = 128;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 28;
constexpr double kButtonCornerRadius = 4;
constexpr int kTargetGap = 4;
// Pictures drawn in their own colours; no derived look from the built-in tree.
constexpr int kPictureIconMode = 6;

void reportGuideEvent(const QString &action, const QString &click)
{
    std::map<std::wstring, std::wstring> fields { { L"action", action.toStdWString() },
                                                  { L"click", click.toStdWString() } };
    MultiHelper::fillCommonTelemetryFields(L"pcview_album_guide", fields);
}

void reportClick(const QString &click)
{
    reportGuideEvent(QStringLiteral("click"), click);
}

// Calls the method by name through Qt's meta-object system, so a target may be of any class that
// has it as an invokable method. Renaming such a slot breaks the call at run time, not at compile
// time. A destroyed target arrives as null and is skipped.
void invokeOn(QWidget *target, const char *method)
{
    if (target)
        QMetaObject::invokeMethod(target, method);
}

} // namespace

struct PBeginnerGuideTip::Private
{
    Private(const ShellAccess &shellAccess, QPointer<QWidget> first, QPointer<QWidget> second)
        : shell(shellAccess)
        , firstTarget(first)
        , secondTarget(second)
    {
    }

    // Held by reference, so the shell access must outlive the card.
    const ShellAccess &shell;
    QLabel *schematicLabel = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    OpacityPushButton *leftButton = nullptr;
    OpacityPushButton *rightButton = nullptr;
    bool firstStep = true;
    // The targets belong to others and may be destroyed while the card is open; the pointers then
    // turn null, which their users test for.
    QPointer<QWidget> firstTarget;
    QPointer<QWidget> secondTarget;
    // Kept so that removeWatchers can cut exactly the connections installWatchers made.
    QVector<QMetaObject::Connection> scrollBarConnections;
};

PBeginnerGuideTip::PBeginnerGuideTip(const ShellAccess &shell, QPointer<QWidget> firstTarget,
                                     QPointer<QWidget> secondTarget, QWidget *parent)
    : PvBaseTipsWidget(parent, false)
    , d(std::make_unique<Private>(shell, firstTarget, secondTarget))
{
    // Must come first: applyStep and updateSkin write to the labels and buttons without testing
    // that they exist.
    buildWidgets();
    applyStep();
    updateSkin();
}

PBeginnerGuideTip::~PBeginnerGuideTip()
{
    // Covers a card destroyed without having gone through finish; after finish there is nothing
    // left to undo.
    removeWatchers();
}

bool PBeginnerGuideTip::isFirstStep() const
{
    return d->firstStep;
}

QLabel *PBeginnerGuideTip::schematicLabel() const
{
    return d->schematicLabel;
}

QLabel *PBeginnerGuideTip::descriptionLabel() const
{
    return d->descriptionLabel;
}

OpacityPushButton *PBeginnerGuideTip::leftButton() const
{
    return d->leftButton;
}

OpacityPushButton *PBeginnerGuideTip::rightButton() const
{
    return d->rightButton;
}

void PBeginnerGuideTip::buildWidgets()
{
    const int s = shadowWidth();
    // Size and margins together leave a card of 240 by 266 before scaling. With a shadow width of
    // 10 the widget is 262 by 287; side margins of 11 leave 240 across, and 11 above and 10 below
    // leave 266.
    setFixedSize(dpiScaled(kCardWidth) + 2 * s + 2, dpiScaled(kCardHeight) + 2 * s + 1);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(s + 1, s + 1, s + 1, s);
    main->setSpacing(0);

    d->schematicLabel = new QLabel(this);
    d->schematicLabel->setProperty("qtspyName",
                                   QStringLiteral("PBeginnerGuideTip_SchematicDiagram"));
    d->schematicLabel->setFixedHeight(dpiScaled(kPictureHeight));

    auto *text = new QVBoxLayout;
    text->setContentsMargins(dpiScaled(20), 0, dpiScaled(20), dpiScaled(16));
    text->setSpacing(0);
    d->titleLabel = new QLabel(this);
    d->titleLabel->setProperty("qtspyName", QStringLiteral("PBeginnerGuideTip_Title"));
    d->titleLabel->setFont(pixelFont(font(), 14));
    d->titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    d->titleLabel->setMinimumHeight(dpiScaled(18));
    d->titleLabel->setWordWrap(true);
    d->descriptionLabel = new QLabel(this);
    d->descriptionLabel->setProperty("qtspyName", QStringLiteral("PBeginnerGuideTip_Desc"));
    d->descriptionLabel->setFont(pixelFont(font(), 12));
    d->descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    d->descriptionLabel->setMinimumHeight(dpiScaled(18));
    d->descriptionLabel->setWordWrap(true);

    const auto makeButton = [this](const QString &label, const char *option, const char *spyName) {
        auto *button = new OpacityPushButton(label, this);
        button->setSkinOption(option);
        button->setFixedSize(dpiScaled(kButtonWidth), dpiScaled(kButtonHeight));
        button->setStyleMetrics(dpiScaled(kButtonCornerRadius), dpiScaled(kButtonCornerRadius));
        button->setFont(pixelFont(font(), 12));
        button->setProperty("qtspyName", QString::fromLatin1(spyName));
        return button;
    };
    d->rightButton = makeButton(tr("Next"), "PvNewTipsRightBtn", "PBeginnerGuideTip_RightBtn");
    d->leftButton = makeButton(tr("Skip"), "PvNewTipsLeftBtn", "PBeginnerGuideTip_LeftBtn");
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(dpiScaled(8));
    // Keeps the buttons at the right edge, so hiding the left one at the second step leaves the
    // right one in place.
    buttons->addStretch();
    buttons->addWidget(d->leftButton);
    buttons->addWidget(d->rightButton);

    text->addWidget(d->titleLabel);
    text->addSpacing(dpiScaled(6));
    text->addWidget(d->descriptionLabel);
    text->addStretch();
    text->addLayout(buttons);
    main->addWidget(d->schematicLabel);
    main->addSpacing(dpiScaled(12));
    main->addLayout(text);

    connect(d->leftButton, &QPushButton::clicked, this, &PBeginnerGuideTip::onLeftBtnClicked);
    connect(d->rightButton, &QPushButton::clicked, this, &PBeginnerGuideTip::onRightBtnClicked);
}

// Runs at construction, at each show and on the move to the second step. It reads firstStep
// throughout, so the flag has to be changed before the call.
void PBeginnerGuideTip::applyStep()
{
    if (d->firstStep) {
        d->titleLabel->setText(tr("Upload pictures to the cloud"));
        d->descriptionLabel->setText(tr("Drag and drop, simple backup."));
        d->rightButton->setText(tr("Next"));
    } else {
        d->titleLabel->setText(tr("Create albums and manage cloud pictures"));
        d->descriptionLabel->setText(tr("Click here to start creating an album."));
        d->rightButton->setText(tr("Finish"));
    }
    d->leftButton->setVisible(d->firstStep);
    updatePicture();
    placeBesideTarget();
}

void PBeginnerGuideTip::updatePicture()
{
    const PSettings *settings = d->shell.settings();
    const bool dark = settings && settings->skin() == kDarkSkinName;
    const QString name = d->firstStep ? QStringLiteral("lumigrid/guide_first")
                                      : QStringLiteral("lumigrid/guide_second");
    const QSize size(dpiScaled(kCardWidth), dpiScaled(kPictureHeight));
    // The first step under the dark skin asks for "lumigrid/guide_first_dark"; without settings
    // the name gets no suffix.
    const QString suffix = dark ? QStringLiteral("_dark") : QString();
    d->schematicLabel->setPixmap(skinPoolIcon(name + suffix, size, kPictureIconMode).pixmap(size));
}

// The card's top-left corner sits a few pixels right of the target's top-right corner.
void PBeginnerGuideTip::placeBesideTarget()
{
    QWidget *target = currentTarget();
    if (!parentWidget() || !target)
        return;
    QPoint corner = target->mapToGlobal(target->rect().topRight());
    corner.rx() += dpiScaled(kTargetGap);
    const int s = shadowWidth();
    // The widget's corner is the shadow's corner, so the shadow width comes off. For a target
    // corner at (500, 200), a gap of 4 and a shadow of 10, the widget goes to (494, 190) and the
    // card's edge lies at (504, 200).
    move(corner.x() - s, corner.y() - s);
}

QWidget *PBeginnerGuideTip::mainWindow() const
{
    const MultiWindowAccess *window = d->shell.currentMultiWindow();
    return window ? window->widget() : nullptr;
}

QWidget *PBeginnerGuideTip::currentTarget() const
{
    return d->firstStep ? d->firstTarget.data() : d->secondTarget.data();
}

void PBeginnerGuideTip::showEvent(QShowEvent *event)
{
    reportGuideEvent(QStringLiteral("show"), QString());
    const MultiWindowAccess *window = d->shell.currentMultiWindow();
    const PhotoViewAccess *view = window ? window->photoView() : nullptr;
    // Scrolling comes before applyStep, since it can move the target the card is placed beside,
    // and before installWatchers, since a change of a watched scroll bar ends the guide.
    if (DirListPaneAccess *pane = view ? view->dirListPane() : nullptr)
        pane->scrollToTop();
    applyStep();
    installWatchers();
    PvBaseTipsWidget::showEvent(event);
    invokeOn(currentTarget(), "flashing");
}

void PBeginnerGuideTip::installWatchers()
{
    for (QWidget *target : { d->firstTarget.data(), d->secondTarget.data() }) {
        if (target)
            target->installEventFilter(this);
    }
    // Only scroll bars that exist at this moment are watched; one created later does not end the
    // guide.
    if (QWidget *window = mainWindow()) {
        for (QScrollBar *bar : window->findChildren<QScrollBar *>()) {
            const QMetaObject::Connection connection
                = connect(bar, &QScrollBar::valueChanged, this,
                          &PBeginnerGuideTip::onOutScrollBarValueChanged, Qt::UniqueConnection);
            // For a bar that is already watched, Qt::UniqueConnection makes connect return an
            // invalid connection, so a repeated show stores nothing twice.
            if (connection)
                d->scrollBarConnections.append(connection);
        }
    }
    // A filter on the application sees events for all objects of the GUI thread, which is how
    // presses outside the card are noticed.
    qApp->installEventFilter(this);
}

// The scroll bars are let go too, so that a guide kept after it ended cannot end twice.
void PBeginnerGuideTip::removeWatchers()
{
    for (QWidget *target : { d->firstTarget.data(), d->secondTarget.data() }) {
        if (target)
            target->removeEventFilter(this);
    }
    for (const QMetaObject::Connection &connection : qAsConst(d->scrollBarConnections))
        disconnect(connection);
    d->scrollBarConnections.clear();
    qApp->removeEventFilter(this);
}

void PBeginnerGuideTip::finish(int result)
{
    // Both buttons, an outside press and a scroll mark the guide as shown; result 0, for a hidden
    // target, leaves the setting as it was.
    if (result == 1 || result == 2)
        MultiHelper::PhotoLumigridSetting().setValue(QStringLiteral("BeginnerGuideTipShow"), true);
    invokeOn(currentTarget(), "stopFlashing");
    // The watchers go before done(), so nothing that happens while the dialog closes can end the
    // guide a second time.
    removeWatchers();
    done(result);
}

void PBeginnerGuideTip::onLeftBtnClicked()
{
    reportClick(QStringLiteral("skip"));
    finish(2);
}

void PBeginnerGuideTip::onRightBtnClicked()
{
    if (!d->firstStep) {
        reportClick(QStringLiteral("finish"));
        finish(1);
        return;
    }
    reportClick(QStringLiteral("next"));
    // The first target must be stopped here: once the flag changes, finish reaches only the second
    // one.
    invokeOn(d->firstTarget, "stopFlashing");
    d->firstStep = false;
    applyStep();
    invokeOn(d->secondTarget, "flashing");
}

void PBeginnerGuideTip::onOutScrollBarValueChanged()
{
    // Reported as "ignore", yet it closes with the same result as the skip button, so the guide is
    // stored as shown.
    reportClick(QStringLiteral("ignore"));
    finish(2);
}

// The press's own position stands for the cursor's: a synthesized press does not move the
// cursor, and a real one happens where the cursor is.
bool PBeginnerGuideTip::isOutsidePress(const QEvent *event) const
{
    // The type is tested before the cast below, because the filter receives events of every kind
    // and only mouse events carry a global position.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
        break;
    default:
        return false;
    }
    const QPoint global = static_cast<const QMouseEvent *>(event)->globalPos();
    // The widget's rectangle includes the shadow margin, so a press on the shadow counts as
    // inside.
    return !rect().contains(mapFromGlobal(global));
}

bool PBeginnerGuideTip::eventFilter(QObject *watched, QEvent *event)
{
    if (isOutsidePress(event)) {
        reportClick(QStringLiteral("ignore"));
        finish(2);
    } else if (event->type() == QEvent::HideToParent && watched
               && (watched == d->firstTarget || watched == d->secondTarget)) {
        // Qt sends HideToParent to a widget that is itself hidden, not to one that disappears with
        // its parent, so only a direct hide of a target ends the guide here.
        finish(0);
    }
    // An outside press is not swallowed by ending the guide; the base class decides whether it
    // travels on to the widget under it.
    return QDialog::eventFilter(watched, event);
}

// The card stays beside the place it points at: the dialog base's dragging is left out.
void PBeginnerGuideTip::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void PBeginnerGuideTip::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the dialog on Escape without passing through finish, leaving the
    // watchers installed and the setting unwritten.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void PBeginnerGuideTip::updateSkin()
{
    d->titleLabel->setStyleSheet(DialogColours::textStyle("CommonText", "text01"));
    d->descriptionLabel->setStyleSheet(DialogColours::textStyle("CommonText", "text03"));
    // The picture has a dark variant, so a skin change has to fetch it again along with the text
    // colours.
    updatePicture();
    update();
}
