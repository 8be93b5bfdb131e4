/*
 * Stacks three entries and makes them act as a radio group: a click on one clears the others and
 * goes out as currentPageChanged. The selection lives in the entries, not here.
 */
#include "actions/filter/PvFilterList.h"

#include "actions/filter/PvFilterLabel.h"
#include "platform/suite/DpiScale.h"

#include <QVBoxLayout>

PvFilterList::PvFilterList(const PanelSkin &skin, QWidget *parent)
    : QWidget(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Exactly three entries of 30 and two gaps of 4: 90 + 8 = 98.
    setFixedSize(dpiScaled(120), dpiScaled(98));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(dpiScaled(4));
    m_folderEntry = new PvFilterLabel(skin, PictureFilterFolder, this);
    m_sizeEntry = new PvFilterLabel(skin, PictureFilterSize, this);
    m_formatEntry = new PvFilterLabel(skin, PictureFilterFormat, this);
    for (PvFilterLabel *entry : { m_folderEntry, m_sizeEntry, m_formatEntry }) {
        connect(entry, &PvFilterLabel::clicked, this, &PvFilterList::onClicked);
        layout->addWidget(entry);
    }
}

PvFilterLabel *PvFilterList::entry(PictureFilterType type) const
{
    switch (type) {
    case PictureFilterFolder:
        return m_folderEntry;
    case PictureFilterSize:
        return m_sizeEntry;
    case PictureFilterFormat:
        return m_formatEntry;
    }
    return nullptr;
}

void PvFilterList::onClicked(PictureFilterType type)
{
    // The clicked entry selected itself on the press, so only the others need a change.
    for (PvFilterLabel *other : { m_folderEntry, m_sizeEntry, m_formatEntry }) {
        if (other->type() != type)
            other->setSelected(false);
    }
    // Sent even if the entry was already the current one.
    emit currentPageChanged(type);
}
