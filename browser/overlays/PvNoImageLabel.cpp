/*
 * Shows an empty-page message whose picture, text, button and drop handling follow from one stored
 * mode. setMode() writes the contents and then refreshes text colour and picture through
 * updateSkin(), which also runs when a skin-change event arrives. A button click becomes a signal
 * chosen by the mode. Dropped pictures take a separate path: the drag is accepted by mode and
 * content, and the drop is queued to the view that the route supplies.
 */
#include "browser/overlays/PvNoImageLabel.h"

#include "browser/dragdrop/DroppedPictures.h"
#include "browser/dragdrop/PictureDropRoute.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/options/SkinTileHost.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/SkinIcons.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QString kNoPicture = QStringLiteral("lumigrid/noimage");
const QString kNetworkFailed = QStringLiteral("lumigrid/networkFailed");
constexpr int kPictureIconMode = 2;
constexpr double kDarkPictureOpacity = 0.85;
} // namespace

PvNoImageLabel::PvNoImageLabel(QWidget *parent, PictureDropRoute *route)
    : QLabel(parent)
    , m_route(route)
{
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_font.setPixelSize(14);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setProperty("qtspyName", QStringLiteral("PvNoImageLabel_ImgLabel"));
    m_pictureLabel->setFixedSize(dpiScaled(100), dpiScaled(100));

    m_textLabel = new QLabel(this);
    m_textLabel->setProperty("qtspyName", QStringLiteral("PvNoImageLabel_TextLabel"));
    m_textLabel->setMinimumSize(dpiScaled(168), dpiScaled(22));
    m_textLabel->setFont(m_font);
    m_textLabel->setAlignment(Qt::AlignCenter);
    // m_mode is still 0 at this point, so until setMode(2) is called a click on the button emits
    // nothing.
    m_textLabel->setText(tr("click to create your first ablum"));

    m_button = new OpacityPushButton(tr("create ablum"), this);
    m_button->setProperty("qtspyName", QStringLiteral("PvNoImageLabel_OpenBtn"));
    m_button->setSkinOption("PvNewTipsRightBtn");
    m_button->setMinimumSize(dpiScaled(80), dpiScaled(32));
    m_button->setBorderWidth(0);
    m_button->setStyleMetrics(dpiScaled(4), dpiScaled(4));
    connect(m_button, &QPushButton::clicked, this, &PvNoImageLabel::onBtnClicked);

    layout->addWidget(m_pictureLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(dpiScaled(8));
    layout->addWidget(m_textLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(dpiScaled(12));
    layout->addWidget(m_button, 0, Qt::AlignHCenter);

    updateSkin();
}

PvNoImageLabel::~PvNoImageLabel()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvNoImageLabel::setMode(int mode)
{
    if (!m_textLabel || !m_button)
        return;
    m_mode = mode;
    switch (mode) {
    case 1:
        // Mode 1 differs from mode 0 only in turning drops on, then shares its page. Mode 0 leaves
        // acceptDrops as an earlier mode set it; takesDrops() still turns the pictures away.
        setAcceptDrops(true);
        Q_FALLTHROUGH();
    case 0:
        m_pictureName = kNoPicture;
        m_textLabel->setText(tr("no picture"));
        m_button->setVisible(false);
        break;
    case 2:
        m_pictureName = kNoPicture;
        m_textLabel->setText(tr("click to create your first ablum"));
        m_button->setText(tr("create ablum"));
        m_button->setVisible(true);
        setAcceptDrops(false);
        break;
    case 3:
        m_pictureName = kNoPicture;
        m_textLabel->setText(tr("no picture"));
        m_button->setText(tr("add photo"));
        m_button->setVisible(true);
        setAcceptDrops(true);
        break;
    case 4:
        m_pictureName = kNetworkFailed;
        m_textLabel->setText(tr("network faild"));
        m_button->setVisible(false);
        setAcceptDrops(false);
        break;
    // An unknown mode is stored but keeps the current page; takesDrops() and onBtnClicked() then
    // do nothing for it.
    default:
        break;
    }
    // Runs after the switch because the picture is looked up by the name just set.
    updateSkin();
}

void PvNoImageLabel::updateSkin()
{
    m_textLabel->setStyleSheet(SkinTileHost::isDarkSkin()
                                   ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 60%);}")
                                   : QStringLiteral("QLabel{color:#6D7582;}"));
    updatePicture();
}

void PvNoImageLabel::updatePicture()
{
    if (!m_pictureLabel)
        return;
    const QSize size = m_pictureLabel->size();
    const QPixmap picture = skinPoolIcon(m_pictureName, size, kPictureIconMode)
                                .pixmap(size, QIcon::Normal, QIcon::Off);
    // Light skins use the picture as it is; dark skins get a copy at 85% opacity on a transparent
    // ground, so the pane shows through a little.
    if (!SkinTileHost::isDarkSkin()) {
        m_pictureLabel->setPixmap(picture);
        return;
    }
    QPixmap faded(size);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(kDarkPictureOpacity);
    painter.drawPixmap(0, 0, picture);
    // The painter must release the pixmap before the label takes it.
    painter.end();
    m_pictureLabel->setPixmap(faded);
}

void PvNoImageLabel::onBtnClicked()
{
    if (m_mode == 2)
        emit createCloudAlbum();
    else if (m_mode == 3)
        emit addPhotoToCloud();
}

bool PvNoImageLabel::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        updateSkin();
        return true;
    }
    // QLabel's handler dispatches the rest, including the drag and drop events handled below.
    return QLabel::event(event);
}

void PvNoImageLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // Unless the enter event is accepted, Qt sends this label no drop for that drag.
    if (takesDrops() && DroppedPictures::offersPicture(event->mimeData()))
        event->acceptProposedAction();
}

void PvNoImageLabel::dropEvent(QDropEvent *event)
{
    // Checked again at the drop, since the mode or the view may have changed after the drag
    // entered.
    QObject *view = m_route ? m_route->pictureDropView() : nullptr;
    if (!takesDrops() || !view)
        return;
    const QStringList pictures = DroppedPictures::picturePaths(event->mimeData());
    if (pictures.isEmpty())
        return;
    // The view's method is found by this exact name at run time, so a rename there must be
    // repeated here. Queuing copies both arguments and lets the drop finish before the view acts.
    QMetaObject::invokeMethod(view, "accecptDragFiles", Qt::QueuedConnection,
                              Q_ARG(QString, m_route->dropTarget()), Q_ARG(QStringList, pictures));
    event->acceptProposedAction();
}
