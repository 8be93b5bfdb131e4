/*
 * Stacks entry buttons in a column inside the popup frame and grows with each one added. The
 * buttons all report to onClicked(), which finds the one pressed through sender() and passes its
 * text and index on in a single signal.
 */
#include "actions/filter/PvComboxList.h"

#include "actions/filter/PvComboxItemButton.h"
#include "platform/suite/DpiScale.h"

#include <QVBoxLayout>
#include <QVariant>

PvComboxList::PvComboxList(const PanelSkin &skin, QWidget *parent)
    : PvBasePpopupWidget(skin, parent)
{
    setMinimumSize(dpiScaled(115), dpiScaled(24));
    m_layout = new QVBoxLayout;
    const int margin = dpiScaled(8);
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(dpiScaled(2));
    setLayout(m_layout);
    setFocusPolicy(Qt::NoFocus);
}

PvComboxList::~PvComboxList() = default;

void PvComboxList::addItem(const QString &text, int index)
{
    auto *item = new PvComboxItemButton(m_skin, text, this);
    item->setIndex(index);
    item->setFixedHeight(dpiScaled(32));
    item->setProperty("qtspyName", QStringLiteral("PvComboxList") + text + QStringLiteral("btn"));
    if (item->sizeHint().width() > width())
        setMinimumWidth(item->sizeHint().width());
    m_layout->addWidget(item);
    connect(item, &PvComboxItemButton::clicked, this, &PvComboxList::onClicked);
    m_items.append(item);
    // The layout's hint already counts the new button, as it was added above.
    int height = sizeHint().height();
    if (index > 0)
        height += m_layout->spacing();
    setFixedHeight(height);
}

void PvComboxList::onClicked()
{
    auto *item = qobject_cast<PvComboxItemButton *>(sender());
    if (!item)
        return;
    // Hidden before the signal, so that receivers such as PvComboBoxButton find the list already
    // closed.
    hide();
    emit clicked(item->text(), item->index());
}
