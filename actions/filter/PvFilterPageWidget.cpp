/*
 * Hosts the folder, size and format pages in a stack inside a scroll area, under a title row whose
 * text and add button follow the current page. A page change arrives at onCurrentPageChanged,
 * which switches the stack and then refits the scroll area; a height change of the folder page
 * leads to the same refit. The dialog pulls the edited values out through folderPaths, sizeLimits
 * and checkedFormats, which read the page widgets directly, so no second copy is kept here.
 */
#include "actions/filter/PvFilterPageWidget.h"

#include "actions/filter/PanelSkin.h"
#include "actions/filter/PvFilterFolderWidget.h"
#include "actions/filter/PvFilterFormatWidget.h"
#include "actions/filter/PvFilterPicSizeWidget.h"
#include "actions/filter/PvSizeLimitComboxWidget.h"
#include "actions/menus/FolderChooser.h"
#include "platform/suite/DpiScale.h"
#include "skin/application/KEvent.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/PScrollArea.h"
#include "skin/widgets/PScrollAreaWidget.h"
#include "skin/widgets/PvCheckBox.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QVariant>

PvFilterPageWidget::PvFilterPageWidget(const PanelSkin &skin, FolderChooser &folders,
                                       const ImageFormats &formats, QWidget *parent)
    : QWidget(parent)
    , m_skin(skin)
    , m_folders(folders)
{
    // Paired with the unregister call in the destructor, which uses the same handle.
    registerSkinWidget(m_skinHandle, this);
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mainLayout->setContentsMargins(0, dpiScaled(16), 0, 0);
    mainLayout->setSpacing(0);
    buildTitleRow(mainLayout);
    buildScrollArea(mainLayout, formats);
    // Needs the title label and the scroll area, so it comes after both build calls.
    applyColours();
}

PvFilterPageWidget::~PvFilterPageWidget()
{
    unregisterSkinWidget(m_skinHandle);
}

void PvFilterPageWidget::buildTitleRow(QVBoxLayout *mainLayout)
{
    QFont font;
    font.setPixelSize(dpiScaled(16));
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setContentsMargins(dpiScaled(24), 0, dpiScaled(24), dpiScaled(8));
    row->setSpacing(0);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setProperty("qtspyName", QStringLiteral("PvFilterPageWidget_TitleLabel"));
    m_titleLabel->setFixedHeight(dpiScaled(24));
    m_titleLabel->setFont(font);
    m_titleLabel->setText(tr("Do not show the following folder pictures"));
    const QSize icon(dpiScaled(16), dpiScaled(16));
    m_addFolderButton
        = new KSvgPushButton("lumigrid/addFolder_light", icon, tr("add folder"), 0, this);
    m_addFolderButton->setFocusPolicy(Qt::NoFocus);
    m_addFolderButton->setSkinOption("ZqThemes");
    m_addFolderButton->setIconSize(icon);
    m_addFolderButton->setIconSpacing(6);
    m_addFolderButton->setFixedHeight(dpiScaled(24));
    m_addFolderButton->setCursor(Qt::PointingHandCursor);
    m_addFolderButton->setProperty("qtspyName", QStringLiteral("PvFilterPageWidget_AddFolder"));
    connect(m_addFolderButton, &KSvgPushButton::clicked, this,
            &PvFilterPageWidget::onAddFilterFolder);
    row->addWidget(m_titleLabel);
    row->addStretch();
    row->addWidget(m_addFolderButton);
    mainLayout->addLayout(row);
}

void PvFilterPageWidget::buildScrollArea(QVBoxLayout *mainLayout, const ImageFormats &formats)
{
    auto *scrollLayout = new QVBoxLayout;
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    scrollLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea = new PScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->verticalScrollBar()->setVisible(false);
    m_scrollArea->horizontalScrollBar()->setVisible(false);
    // Lets the rounded background painted by paintEvent show through.
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->setAlignment(Qt::AlignRight);
    scrollLayout->addWidget(m_scrollArea);
    mainLayout->addLayout(scrollLayout);

    // Made without a parent; setWidget at the end hands it to the scroll area, which then owns it.
    m_scrollContent = new PScrollAreaWidget;
    auto *contentRow = new QHBoxLayout(m_scrollContent);
    contentRow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    contentRow->setContentsMargins(dpiScaled(12), 0, dpiScaled(12), 0);
    contentRow->setSpacing(0);
    auto *content = new QWidget(m_scrollContent);
    content->setProperty("qtspyName", QStringLiteral("PvFilterPageWidget_ContentWidget"));
    contentRow->addWidget(content);
    m_stack = new QStackedLayout(content);
    m_folderPage = new PvFilterFolderWidget(m_skin, content);
    m_sizePage = new PvFilterPicSizeWidget(m_skin, content);
    m_formatPage = new PvFilterFormatWidget(formats, content);
    // The enum value doubles as the stack index, here and in onCurrentPageChanged, so the values
    // must start at 0 and follow the order of these inserts.
    m_stack->insertWidget(PictureFilterFolder, m_folderPage);
    m_stack->insertWidget(PictureFilterSize, m_sizePage);
    m_stack->insertWidget(PictureFilterFormat, m_formatPage);
    m_stack->setCurrentIndex(PictureFilterFolder);
    // Folders can be added or removed while the page is open, so its height changes without a page
    // switch.
    connect(m_folderPage, &PvFilterFolderWidget::heightChanged, this,
            &PvFilterPageWidget::onScrollChanged);
    m_scrollArea->setWidget(m_scrollContent);
}

QStringList PvFilterPageWidget::folderPaths() const
{
    return m_folderPage ? m_folderPage->paths() : QStringList();
}

QPair<qint64, qint64> PvFilterPageWidget::sizeLimits() const
{
    // No page means no bound on either side.
    if (!m_sizePage)
        return { -1, -1 };
    return { m_sizePage->lowerField()->bytes(), m_sizePage->upperField()->bytes() };
}

QStringList PvFilterPageWidget::checkedFormats() const
{
    QStringList formats;
    if (!m_formatPage)
        return formats;
    // Box texts are upper case, so they are lowered for storage: "PNG" becomes "png". With nothing
    // checked the list is empty.
    for (const PvCheckBox *box : m_formatPage->boxes()) {
        if (box->isChecked())
            formats.append(box->text().toLower());
    }
    return formats;
}

void PvFilterPageWidget::onCurrentPageChanged(PictureFilterType type)
{
    switch (type) {
    case PictureFilterFolder:
        m_addFolderButton->show();
        m_titleLabel->setText(tr("Do not show the following folder pictures"));
        break;
    case PictureFilterSize:
        // The button adds to the folder page whichever page is current, so it is hidden on the
        // other two.
        m_addFolderButton->hide();
        m_titleLabel->setText(tr("Do not show pictures of the following sizes"));
        break;
    case PictureFilterFormat:
        m_addFolderButton->hide();
        m_titleLabel->setText(tr("The following formats are supported"));
        break;
    }
    m_stack->setCurrentIndex(type);
    // Must follow the switch, since it measures the stack's current widget.
    onScrollChanged();
}

// Fits the scrolled content to the current page. A stacked layout takes its size from the largest
// of its pages, so without the fixed height a short page could scroll over empty space.
void PvFilterPageWidget::onScrollChanged()
{
    QWidget *page = m_stack->currentWidget();
    if (!page)
        return;
    const int h = page->height();
    m_scrollContent->setFixedHeight(h);
    // The 48 is the top margin of 16, the title height of 24 and the 8 below it. At scale 1 a
    // panel 400 high leaves 352: a page of 352 fits, one of 353 shows the bar.
    const qreal available = qreal(height()) - dpiScaled(48);
    const bool needed = h > available;
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    if (bar->isVisible() != needed)
        bar->setVisible(needed);
}

void PvFilterPageWidget::onAddFilterFolder()
{
    const QString folder
        = m_folders.existingDirectory(window(), tr("add folder"), m_folders.desktopFolder());
    // An empty result adds nothing, and addPath itself drops a folder that is already listed.
    if (!folder.isEmpty())
        m_folderPage->addPath(folder);
}

void PvFilterPageWidget::applyColours()
{
    const bool dark = m_skin.isDarkSkin();
    m_scrollArea->setStyleSheet(paneScrollAreaStyleSheet(dark, 1));
    m_titleLabel->setStyleSheet(dark ? QStringLiteral("QLabel{color:rgba(245, 249, 255, 0.8);}")
                                     : QStringLiteral("QLabel{color:#333840;}"));
}

bool PvFilterPageWidget::event(QEvent *event)
{
    if (event->type() == skin::KEvent::kSkinChanged) {
        applyColours();
        // The event stops here; QWidget does not see it.
        return true;
    }
    return QWidget::event(event);
}

// The widget is translucent and frameless, so this rounded rectangle is its whole background.
void PvFilterPageWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_skin.colour("LumigridCommon", "background"));
    const qreal radius = dpiScaled(8);
    painter.drawRoundedRect(rect(), radius, radius);
}
