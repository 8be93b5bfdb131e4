#include "browser/view/PvMultiPhotoView.h"

#include "actions/panel/FuncGuidePictureInfo.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/BrowserController.h"
#include "browser/view/PvMiddleWidget.h"
#include "foundation/settings/AlbumPrompts.h"
#include "foundation/settings/GridMetrics.h"
#include "platform/suite/DpiScale.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

namespace {
// The controller finishes its start once the view's panes exist.
constexpr int kControllerDelayInitMs = 100;
// The stand-in source pane counts as the folder tree.
constexpr int kThePc = 1;
constexpr int kSourcePaneWidth = 130;
} // namespace

PvMultiPhotoView::PvMultiPhotoView(const BrowserServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    qRegisterMetaType<FuncGuidePictureInfo>("FuncGuidePictureInfo");
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

bool PvMultiPhotoView::initView()
{
    if (m_built)
        return true;
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, dpiScaled(8), dpiScaled(8));
    m_layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_layout->setSpacing(0);
    m_sourcePane = new QWidget(this);
    m_sourcePane->setProperty("qtspyName", QStringLiteral("PvDirListWidget"));
    m_sourcePane->setFixedWidth(dpiScaled(kSourcePaneWidth));
    m_middle = new PvMiddleWidget(m_services, *this, *this, this);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_middle);
    m_layout->addWidget(m_sourcePane, 0, Qt::AlignLeft);
    m_layout->addLayout(column, 1);
    setMinimumWidth(m_middle->minimumWidth() + m_sourcePane->width()
                    + m_layout->contentsMargins().right());
    connect(m_middle, &PvMiddleWidget::showTip, this,
            [this](const QString &text) { showTip(text, true); });
    QTimer::singleShot(kControllerDelayInitMs, this,
                       [this] { m_services.controller.onDelayInit(); });
    m_built = true;
    return true;
}

void PvMultiPhotoView::showPath(const QString &path, bool uploadNow)
{
    Q_UNUSED(uploadNow)
    m_uploadFile.clear();
    if (!m_middle)
        return;
    if (path.isEmpty()) {
        m_middle->showFolderPage(1, QString());
        return;
    }
    m_middle->showFolderPage(0, QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

void PvMultiPhotoView::viewPicture(const QString &path)
{
    if (m_middle)
        m_middle->onDoubleClicked(path);
}

void PvMultiPhotoView::showTip(const QString &text, bool)
{
    m_lastTip = text;
}

void PvMultiPhotoView::refreshTip()
{
}

bool PvMultiPhotoView::isDialogOpen() const
{
    return !m_openDialog.isNull();
}

void PvMultiPhotoView::setOpenDialog(QObject *dialog)
{
    m_openDialog = dialog;
}

DirListPaneAccess *PvMultiPhotoView::dirListPane() const
{
    return nullptr;
}

QSize PvMultiPhotoView::mainWindowSize() const
{
    return window()->size();
}

int PvMultiPhotoView::currentSourceKind() const
{
    return kThePc;
}

QStringList PvMultiPhotoView::selectedFiles() const
{
    return m_middle ? m_middle->selectedFiles() : QStringList();
}

bool PvMultiPhotoView::isGridPageShown() const
{
    return m_middle && m_middle->outerIndex() == PvMiddleWidget::TopPage
        && m_middle->innerIndex() == PvMiddleWidget::GridPage;
}

void PvMultiPhotoView::refreshPicInfo(const QString &path)
{
    m_services.controller.refreshPicInfo(path);
}

bool PvMultiPhotoView::ensureCloudAgreement()
{
    return MultiHelper::ensureCloudAgreement(true, true, QString());
}
