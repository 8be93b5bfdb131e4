#include "browser/sourcepane/PvSubTitleWidget.h"

#include "browser/sourcepane/PvDirListSubLabel.h"
#include "browser/sourcepane/PvSubLabelTitle.h"
#include "platform/suite/DpiScale.h"

#include <QVBoxLayout>
#include <QVariant>

namespace {
constexpr int kRowSpacing = 4;
constexpr int kRowIndent = 16;
} // namespace

PvSubTitleWidget::PvSubTitleWidget(const QStringList &roots, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(dpiScaled(kRowSpacing));
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_title = new PvSubLabelTitle(ListThePC, this);
    connect(m_title, &PvSubLabelTitle::titleClicked, this, &PvSubTitleWidget::onTitleClicked);
    layout->addWidget(m_title);
    for (const QString &root : roots) {
        auto *row = new PvDirListSubLabel(root, dpiScaled(kRowIndent), this);
        connect(row, &PvDirListSubLabel::clicked, this, &PvSubTitleWidget::onRowClicked);
        layout->addWidget(row);
        m_rows.append(row);
    }
}

void PvSubTitleWidget::clearSelection()
{
    m_title->setSelected(false);
    for (PvDirListSubLabel *row : qAsConst(m_rows))
        row->setSelected(false);
}

void PvSubTitleWidget::onTitleClicked()
{
    for (PvDirListSubLabel *row : qAsConst(m_rows))
        row->setSelected(false);
    emit checkedInfo(ListThePC);
}

void PvSubTitleWidget::onRowClicked()
{
    auto *clickedRow = qobject_cast<PvDirListSubLabel *>(sender());
    if (!clickedRow)
        return;
    m_title->setSelected(false);
    for (PvDirListSubLabel *row : qAsConst(m_rows))
        row->setSelected(row == clickedRow);
    emit subDirClicked(clickedRow->path(), clickedRow->name());
    emit checkedInfo(ListThePC);
}
