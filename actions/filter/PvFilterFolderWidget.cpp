/*
 * Keeps a column of folder rows in step with m_paths and sizes the widget by hand to fit them. The
 * constructor and outside callers both add through addPath, while a row's close signal ends in
 * onRemovePath. Each change of height goes out from resizeEvent as heightChanged, so an owner can
 * refit its scrolling.
 */
#include "actions/filter/PvFilterFolderWidget.h"

#include "actions/filter/PvFolderLabel.h"
#include "foundation/settings/BrowserSettings.h"
#include "platform/suite/DpiScale.h"

#include <QDir>
#include <QResizeEvent>
#include <QVBoxLayout>

PvFilterFolderWidget::PvFilterFolderWidget(const PanelSkin &skin, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(dpiScaled(498), 0);
    m_layout = new QVBoxLayout(this);
    m_layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(dpiScaled(4));
    const QStringList stored = MultiHelper::excludedPicturePaths();
    for (const QString &path : stored)
        addPath(path);
}

PvFilterFolderWidget::~PvFilterFolderWidget() = default;

void PvFilterFolderWidget::addPath(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    if (m_paths.contains(cleaned, Qt::CaseSensitive))
        return;
    auto *row = new PvFolderLabel(m_skin, cleaned, this);
    connect(row, &PvFolderLabel::closeClicked, this, &PvFilterFolderWidget::onRemovePath);
    m_layout->addWidget(row);
    // A gap counts only between rows: rows of 30 with a gap of 4 give 30, then 64. The new path
    // must not be in m_paths yet.
    int grown = height() + row->height();
    if (!m_paths.isEmpty())
        grown += m_layout->spacing();
    setFixedHeight(grown);
    m_paths.append(cleaned);
}

void PvFilterFolderWidget::onRemovePath()
{
    auto *row = qobject_cast<PvFolderLabel *>(sender());
    if (!row)
        return;
    m_paths.removeOne(row->path());
    m_layout->removeWidget(row);
    // Taking out the last row would give 30 - 30 - 4 = -4, so the result stops at 0.
    setFixedHeight(qMax(0, height() - row->height() - m_layout->spacing()));
    row->hide();
    // The row is still emitting its signal, so its deletion waits for the event loop.
    row->deleteLater();
}

void PvFilterFolderWidget::resizeEvent(QResizeEvent *event)
{
    if (event->size().height() != event->oldSize().height())
        emit heightChanged();
    QWidget::resizeEvent(event);
}
