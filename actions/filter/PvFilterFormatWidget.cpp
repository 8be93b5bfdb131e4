/*
 * Shows a grid of format check boxes and a box that sums them up. A click on the summary box runs
 * onCheckedAll, which pushes its state to the grid; a change of a grid box, by hand or by code,
 * runs onFormatClicked, which works the summary out again. The boxes hold the choice themselves:
 * their upper-case text is the suffix, and callers read it back through boxes().
 */
#include "actions/filter/PvFilterFormatWidget.h"

#include "foundation/settings/BrowserSettings.h"
#include "image/formats/ImageFormats.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/PvCheckBox.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kColumns = 5;
}

PvFilterFormatWidget::PvFilterFormatWidget(const ImageFormats &formats, QWidget *parent)
    : QWidget(parent)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(dpiScaled(498), dpiScaled(32));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->setContentsMargins(dpiScaled(12), 0, dpiScaled(12), 0);
    layout->setSpacing(dpiScaled(4));
    QFont font;
    font.setPixelSize(dpiScaled(12));
    const QSize icon(dpiScaled(16), dpiScaled(16));
    m_selectAllBox = new PvCheckBox("checkbox/middle", icon, this, 0, 1);
    m_selectAllBox->setFixedHeight(dpiScaled(28));
    m_selectAllBox->setFont(font);
    m_selectAllBox->setText(tr("select All"));
    m_selectAllBox->setIconMode(1);
    connect(m_selectAllBox, &PvCheckBox::clicked, this, &PvFilterFormatWidget::onCheckedAll);
    layout->addWidget(m_selectAllBox);
    layout->addSpacing(dpiScaled(4));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(dpiScaled(45));
    grid->setVerticalSpacing(dpiScaled(10));
    layout->addLayout(grid);
    const QStringList included = MultiHelper::includedPictureExtensions();
    const QStringList all = supportedFormats(formats);
    for (int i = 0; i < all.size(); ++i) {
        auto *box = new PvCheckBox("checkbox/middle", icon, all.at(i).toUpper(), this, 0, 1);
        box->setFixedHeight(dpiScaled(28));
        // Set before the toggled connection is made, so filling the grid does not run
        // onFormatClicked; the summary box gets its first state after the loop.
        box->setChecked(included.contains(all.at(i), Qt::CaseSensitive));
        grid->addWidget(box, i / kColumns, i % kColumns);
        connect(box, &PvCheckBox::toggled, this, &PvFilterFormatWidget::onFormatClicked);
        m_boxes.append(box);
    }
    if (!included.isEmpty())
        m_selectAllBox->setCheckState(included.size() < all.size() ? Qt::PartiallyChecked
                                                                   : Qt::Checked);
    // Rounds up: 12 formats give (12 + 4) / 5 = 3 rows. Each row counts a 28 box and a gap of 10,
    // less the last gap, so the unscaled height is 32 + 38 * 3 - 10 = 136.
    const int rows = (all.size() + kColumns - 1) / kColumns;
    setFixedHeight(dpiScaled(32) + dpiScaled(38) * rows - dpiScaled(10));
}

PvFilterFormatWidget::~PvFilterFormatWidget() = default;

QStringList PvFilterFormatWidget::supportedFormats(const ImageFormats &formats)
{
    QStringList suffixes;
    const QStringList filters = formats.nameFilters();
    // A filter such as "*.png" yields "png".
    for (const QString &filter : filters)
        suffixes.append(QFileInfo(filter).suffix());
    std::sort(suffixes.begin(), suffixes.end());
    return suffixes;
}

void PvFilterFormatWidget::onCheckedAll(bool checked)
{
    m_selectAllBox->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    // Each box that changes fires toggled, so the summary may turn partial on the way; the last
    // change brings it to the full or empty state.
    for (PvCheckBox *box : qAsConst(m_boxes))
        box->setChecked(checked);
}

void PvFilterFormatWidget::onFormatClicked(bool)
{
    const bool all = std::all_of(m_boxes.cbegin(), m_boxes.cend(),
                                 [](const PvCheckBox *box) { return box->isChecked(); });
    const bool any = std::any_of(m_boxes.cbegin(), m_boxes.cend(),
                                 [](const PvCheckBox *box) { return box->isChecked(); });
    m_selectAllBox->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    if (!all && any)
        m_selectAllBox->setCheckState(Qt::PartiallyChecked);
}

void PvFilterFormatWidget::showEvent(QShowEvent *event)
{
    const QStringList included = MultiHelper::includedPictureExtensions();
    // Case is ignored because the box texts are upper case and the stored suffixes need not be.
    // Boxes that change state fire toggled, which keeps the summary box in step.
    for (PvCheckBox *box : qAsConst(m_boxes))
        box->setChecked(included.contains(box->text(), Qt::CaseInsensitive));
    QWidget::showEvent(event);
}
