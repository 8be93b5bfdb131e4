/*
 * Runs a drop-down chooser made of a checkable button, two labels laid over it and a separate list
 * window. A click opens or closes the list; a chosen entry comes back through onListClicked(),
 * which stores its index, shows its text and emits currentIndexChanged(). The list also closes on
 * Escape, when the button loses the focus, or when a watched window moves. The checked state
 * stands for an open list and picks the text colour, so applyColours() has to follow each change
 * of it.
 */
#include "actions/filter/PvComboBoxButton.h"

#include "actions/filter/PanelSkin.h"
#include "actions/filter/PvComboxItemButton.h"
#include "actions/filter/PvComboxList.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/SkinIcons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVariant>

PvComboBoxButton::PvComboBoxButton(const PanelSkin &skin, int currentIndex, QWidget *parent)
    : KSvgPushButton(parent)
    , m_skin(skin)
    , m_currentIndex(currentIndex)
{
    registerSkinWidget(m_skinHandle, this);
    setMinimumSize(dpiScaled(82), dpiScaled(28));
    setCheckable(true);
    setStyleMetrics(dpiScaled(4), dpiScaled(4));
    setBorderWidth(0);
    // A click gives the button the focus, so a later click on another widget that takes focus
    // brings the FocusOut that closes the list.
    setFocusPolicy(Qt::ClickFocus);
    setAutoDefault(false);
    m_list = new PvComboxList(skin, this);
    m_list->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(dpiScaled(8), 0, dpiScaled(5), 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setSpacing(0);
    m_textLabel = new QLabel(this);
    m_textLabel->setProperty("qtspyName", QStringLiteral("PvComboxTitleWidget_TextLabel"));
    m_textLabel->setFixedSize(dpiScaled(48), dpiScaled(20));
    m_textLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_arrowLabel = new QLabel(this);
    m_arrowLabel->setProperty("qtspyName", QStringLiteral("PvComboxTitleWidget_IconLabel"));
    const QSize arrow(dpiScaled(16), dpiScaled(16));
    m_arrowLabel->setFixedSize(arrow);
    m_arrowLabel->setPixmap(skinPoolIcon(QStringLiteral("lumigrid/dropDown"), arrow, 0)
                                .pixmap(arrow, QIcon::Normal, QIcon::Off));
    layout->addWidget(m_textLabel, 0, Qt::AlignLeft);
    layout->addSpacing(arrowGap());
    layout->addWidget(m_arrowLabel);
    connect(this, &PvComboBoxButton::clicked, this, &PvComboBoxButton::onShowPopup);
    connect(m_list, &PvComboxList::clicked, this, &PvComboBoxButton::onListClicked);
    setSkinOption("ComboBoxBtn");
    installEventFilter(this);
    applyColours();
}

PvComboBoxButton::~PvComboBoxButton()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvComboBoxButton::closeOnMovesOf(QObject *window)
{
    // The window's class is not known here, so the signal is looked up by name. A null window or
    // one without this signal is passed over, which avoids a failed connect() and its warning.
    if (window && window->metaObject()->indexOfSignal("signals_moveWindow()") >= 0)
        connect(window, SIGNAL(signals_moveWindow()), this, SLOT(onHideList()));
}

void PvComboBoxButton::setItemText(const QString &text, int index)
{
    if (index == m_currentIndex)
        m_textLabel->setText(text);
    m_list->addItem(text, index);
    int textWidth = QFontMetrics(m_textLabel->font()).boundingRect(text).width();
    if (textWidth > m_textLabel->width())
        m_textLabel->setMinimumWidth(textWidth);
    else
        textWidth = m_textLabel->width();
    const QMargins margins = layout()->contentsMargins();
    // The gap before the arrow counts too, and the width to beat is the minimum: before the
    // first layout width() is only Qt's default, and a minimum below what the layout needs
    // lets the bar squeeze the arrow over the end of the text.
    const int total = margins.left() + margins.right() + layout()->spacing() + arrowGap()
        + m_arrowLabel->width() + textWidth;
    // At scale 1 a 48 wide label gives 8 + 5 + 0 + 5 + 16 + 48 = 82, the minimum set in the
    // constructor, so nothing changes. A 60 wide text gives 94 and widens the button.
    if (total > minimumWidth())
        setMinimumWidth(total);
}

void PvComboBoxButton::setCurrentIndex(int index)
{
    // Stored before the search, so the index holds even when no entry has it yet; setItemText()
    // fills the cleared label once such an entry is added.
    m_currentIndex = index;
    for (const PvComboxItemButton *item : m_list->items()) {
        if (item->index() == index) {
            m_textLabel->setText(item->text());
            return;
        }
    }
    m_textLabel->clear();
}

void PvComboBoxButton::setText(const QString &text)
{
    m_textLabel->setText(text);
}

QString PvComboBoxButton::shownText() const
{
    return m_textLabel->text();
}

void PvComboBoxButton::setTextAlignment(Qt::Alignment alignment)
{
    m_textLabel->setAlignment(alignment);
}

void PvComboBoxButton::setFixedWidths(int listWidth, int textWidth)
{
    m_list->setFixedWidth(listWidth);
    // A text width of zero or less leaves the label as it is, so a caller can set the list's width
    // alone.
    if (textWidth > 0)
        m_textLabel->setFixedWidth(textWidth);
}

// The list's card sits 8 pixels inside its window (the shadow), so this puts the card's left
// edge under the button's and its top 4 pixels below the button.
void PvComboBoxButton::onShowPopup()
{
    if (m_list->isVisible()) {
        closeList();
        return;
    }
    // At scale 1 a button at (100, 50) and 28 high gives (92, 74), so the card starts at (100,
    // 82), 4 below the button's lower edge at 78. The point is in the parent's coordinates;
    // without a parent, pos() is taken off to make it the button's own.
    const QPoint at(int(pos().x() - dpiScaled(8)), int(pos().y() + height() - dpiScaled(4)));
    m_list->move(parentWidget() ? parentWidget()->mapToGlobal(at) : mapToGlobal(at - pos()));
    m_list->show();
    // The user's click has already toggled the checkable button; setting the state outright here
    // and in closeList() ties it to the list and not to the toggle.
    setChecked(true);
    applyColours();
}

void PvComboBoxButton::onListClicked(const QString &text, int index)
{
    // The list has hidden itself before this runs, so only the button is reset. The signal goes
    // last, when currentIndex() and the text are already new, and it is sent even if the same
    // entry is chosen again.
    m_currentIndex = index;
    m_textLabel->setText(text);
    setChecked(false);
    applyColours();
    emit currentIndexChanged(index);
}

void PvComboBoxButton::onHideList()
{
    // Focus losses and window moves arrive whether or not the list is open, so a closed list is
    // left alone.
    if (m_list && m_list->isVisible())
        closeList();
}

void PvComboBoxButton::closeList()
{
    m_list->hide();
    setChecked(false);
    applyColours();
}

void PvComboBoxButton::applyColours()
{
    const bool open = isChecked();
    QString style;
    if (m_skin.isDarkSkin())
        style = open ? QStringLiteral("QLabel{color:#4283D6;}")
                     : QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}");
    else
        style = open ? QStringLiteral("QLabel{color:#2C71FA;}")
                     : QStringLiteral("QLabel{color:#333840;}");
    m_textLabel->setStyleSheet(style);
}

bool PvComboBoxButton::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyColours();
        return true;
    }
    return QWidget::event(event);
}

// Shared by the constructor's layout and the width sum in setItemText(), which must agree or the
// minimum width comes out wrong.
int PvComboBoxButton::arrowGap()
{
    return dpiScaled(5);
}

// The list takes no focus, so Escape meant for it reaches the button, where the window's own
// Escape shortcut (closing the program) would otherwise take it.
bool PvComboBoxButton::isEscapeForOpenList(QEvent *event) const
{
    return event->type() == QEvent::ShortcutOverride && m_list && m_list->isVisible()
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
}

bool PvComboBoxButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && isEscapeForOpenList(event)) {
        closeList();
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of triggering a shortcut.
        event->accept();
        return true;
    }
    if (watched == this && event->type() == QEvent::Hide) {
        setChecked(false);
        applyColours();
    } else if (watched == this && event->type() == QEvent::FocusOut) {
        onHideList();
    }
    return QObject::eventFilter(watched, event);
}
