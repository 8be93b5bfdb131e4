/*
 * Keeps a button's icon name, size, mode and look values and turns them into a QIcon and a style
 * option. Construction runs initialSetUp, which registers the button for skin changes, looks up
 * the default option and loads the icon; a skin change event later runs reloadIcon again. Painting
 * builds a fresh option each time and leaves the drawing to the style. Where the application style
 * is not a PhotoStyle, no option is found and the icons come out null.
 */
#include "skin/widgets/KSvgPushButton.h"

#include "skin/application/KEvent.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/options/SkinOptionLookup.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyle.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/widgets/SkinStyleOptionButton.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace {

const PhotoStyle *applicationStyle()
{
    // Null when another kind of style is installed, so callers test the result before using it.
    return qobject_cast<const PhotoStyle *>(QApplication::style());
}

PhotoSkinResourceLoader *styleLoader()
{
    const PhotoStyle *style = applicationStyle();
    return style ? style->resourceLoader() : nullptr;
}

} // namespace

KSvgPushButton::KSvgPushButton(QWidget *parent)
    : QPushButton(parent)
{
    initialSetUp();
}

KSvgPushButton::KSvgPushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    initialSetUp();
}

KSvgPushButton::KSvgPushButton(const char *iconName, QSize iconSize, const QString &text,
                               const int &iconMode, QWidget *parent)
    : QPushButton(text, parent)
    , m_iconName(QString::fromUtf8(iconName))
    , m_iconSize(iconSize)
    , m_iconMode(iconMode)
{
    QPushButton::setIconSize(iconSize);
    initialSetUp();
    // Replaces the default width of 1, also for the constructor that delegates here with an empty
    // text.
    m_borderWidth = 0;
}

KSvgPushButton::KSvgPushButton(const char *iconName, QSize iconSize, const int &iconMode,
                               QWidget *parent)
    : KSvgPushButton(iconName, iconSize, QString(), iconMode, parent)
{
}

KSvgPushButton::~KSvgPushButton()
{
    // The registration was made with this button's pointer, so it must not outlive the button.
    unregisterSkinWidget(m_skinHandle);
}

void KSvgPushButton::initialSetUp()
{
    registerSkinWidget(m_skinHandle, this);
    const PhotoStyle *style = applicationStyle();
    if (style && style->optionRoot())
        m_skinOption = skin::findPushButtonOption(style->optionRoot(), QByteArray());
    reloadIcon();
}

void KSvgPushButton::setSkinOption(skin::KSkinOptionPushButton *option)
{
    // The button only borrows the option and does not delete it, so the option must live as long
    // as it is set here.
    m_skinOption = option;
    update();
}

void KSvgPushButton::setSkinOption(const char *name)
{
    const PhotoStyle *style = applicationStyle();
    if (!style || !style->optionRoot())
        return;
    m_skinOption = skin::findPushButtonOption(style->optionRoot(), QByteArray(name));
}

QIcon KSvgPushButton::poolIcon() const
{
    PhotoSkinResourceLoader *loader = styleLoader();
    if (!loader)
        return QIcon();
    return loader->getIconPool(m_iconName, m_iconSize, IconStyle(m_iconMode), m_colourRole);
}

QIcon KSvgPushButton::phantomIcon() const
{
    PhotoSkinResourceLoader *loader = styleLoader();
    if (!loader)
        return QIcon();
    return loader->getPhantomIcon(m_iconName, m_iconSize, IconStyle(m_iconMode), m_colourRole);
}

void KSvgPushButton::reloadIcon()
{
    // Without a name there is nothing to fetch; returning here also keeps an icon set directly
    // with setIcon across skin changes.
    if (m_iconName.isEmpty())
        return;
    setIcon(m_phantomIcons ? phantomIcon() : poolIcon());
}

void KSvgPushButton::setIconName(const QString &name)
{
    m_iconName = name;
    if (!m_phantomIcons) {
        setIcon(poolIcon());
        return;
    }
    // Mode 0 has no dark-skin variant: the icon shown stays.
    if (m_iconMode != 0) {
        setIcon(phantomIcon());
        update();
    }
}

void KSvgPushButton::setIconMode(const int &mode)
{
    m_iconMode = mode;
    setIcon(poolIcon());
}

void KSvgPushButton::setSkinIcon(const QString &name, const QSize &size, int mode)
{
    m_iconName = name;
    m_iconSize = size;
    m_iconMode = mode;
    QPushButton::setIconSize(size);
    setIcon(poolIcon());
}

void KSvgPushButton::setPhantomIcon(bool on)
{
    m_phantomIcons = on;
    // Only switching on with a mode other than 0 replaces the icon at once; otherwise just the
    // flag is stored.
    if (on && m_iconMode != 0) {
        setIcon(phantomIcon());
        update();
    }
}

void KSvgPushButton::setIconSize(const QSize &size)
{
    // Kept for the next icon request. The icon shown is not fetched again here; Qt only gets the
    // new display size.
    m_iconSize = size;
    QPushButton::setIconSize(size);
}

void KSvgPushButton::setStyleMetrics(double cornerRadiusX, double cornerRadiusY)
{
    m_cornerRadiusX = cornerRadiusX;
    m_cornerRadiusY = cornerRadiusY;
}

void KSvgPushButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

void KSvgPushButton::setIconAlignLeft(bool alignLeft)
{
    m_iconAlignLeft = alignLeft;
}

void KSvgPushButton::setExtraMode(int mode)
{
    m_extraMode = mode;
}

void KSvgPushButton::setBorderWidth(int borderWidth)
{
    m_borderWidth = borderWidth;
}

void KSvgPushButton::setIconSpacing(int spacing)
{
    m_iconSpacing = spacing;
    // The spacing can change the wanted width, so the layout is told to ask for the size hint
    // again.
    updateGeometry();
}

void KSvgPushButton::setAlignmentKind(int kind)
{
    m_alignmentKind = kind;
}

void KSvgPushButton::initStyleOption(SkinStyleOptionButton *option) const
{
    // The base call fills in Qt's own state, such as text, icon and pressed flags; the look values
    // are added after it.
    QPushButton::initStyleOption(option);
    option->takeButtonLook(*this, m_borderWidth, m_iconSpacing, m_alignmentKind, m_skinOption);
}

bool KSvgPushButton::event(QEvent *event)
{
    // No explicit update is needed, because setIcon requests the repaint. The event ends here and
    // does not reach QPushButton.
    if (event->type() == skin::KEvent::kSkinChanged) {
        reloadIcon();
        return true;
    }
    return QPushButton::event(event);
}

void KSvgPushButton::enterEvent(QEvent *)
{
    emit triggerHover(true);
}

void KSvgPushButton::leaveEvent(QEvent *)
{
    emit triggerHover(false);
}

void KSvgPushButton::paintEvent(QPaintEvent *)
{
    paintButton();
}

void KSvgPushButton::paintButton()
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    SkinStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(PhotoStyleElement::CE_SkinPushButton, &option, &painter, this);
}
