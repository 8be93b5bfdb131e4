#include "browser/view/PvMultiPhotoView.h"

#include "actions/panel/FuncGuidePictureInfo.h"
#include "actions/panel/FuncGuideServices.h"
#include "actions/panel/PvFuncGuideArea.h"
#include "browser/grid/PvMultiPhotoArea.h"
#include "browser/view/BrowserController.h"
#include "browser/view/FuncGuideBridge.h"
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
// The source kinds whose panel shows the folder rather than a count.
constexpr int kFolderKind = 1;
constexpr int kThePcKind = 101;
} // namespace

PvMultiPhotoView::PvMultiPhotoView(const BrowserServices &services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    qRegisterMetaType<FuncGuidePictureInfo>("FuncGuidePictureInfo");
    qRegisterMetaType<std::vector<FuncGuidePictureInfo>>("std::vector<FuncGuidePictureInfo>");
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

PvMultiPhotoView::~PvMultiPhotoView() = default;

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
    buildFuncGuideArea();
    setMinimumWidth(m_middle->minimumWidth() + m_sourcePane->width()
                    + (m_funcGuide ? m_funcGuide->width() : 0)
                    + m_layout->contentsMargins().right());
    connect(m_middle, &PvMiddleWidget::showTip, this,
            [this](const QString &text) { showTip(text, true); });
    QTimer::singleShot(kControllerDelayInitMs, this,
                       [this] { m_services.controller.onDelayInit(); });
    m_built = true;
    return true;
}

void PvMultiPhotoView::buildFuncGuideArea()
{
    if (!m_services.localFiles || !m_services.settings)
        return;
    m_funcGuideBridge
        = std::make_unique<FuncGuideBridge>(*this, m_services.cloud, m_services.controller);
    const FuncGuideServices services { *m_funcGuideBridge, *m_funcGuideBridge,
                                       *m_services.localFiles, *m_services.settings };
    m_funcGuide = new PvFuncGuideArea(services, this);
    m_funcGuide->setFolder(QString());
    m_layout->addWidget(m_funcGuide, 0, Qt::AlignTop);
    connect(m_middle, &PvMiddleWidget::showFuncGuideArea, this,
            &PvMultiPhotoView::onShowFuncGuideArea);
    connect(m_middle, &PvMiddleWidget::updateGuideArea, m_funcGuide, [this](const QString &path) {
        if (!path.isEmpty())
            m_funcGuide->setFolder(path);
    });
    PvMultiPhotoArea *grid = m_middle->grid();
    connect(grid, qOverload<int, int>(&PvMultiPhotoArea::updateFuncGuideArea), this,
            qOverload<int, int>(&PvMultiPhotoView::onUpdateGuideArea));
    connect(
        grid,
        qOverload<const std::vector<FuncGuidePictureInfo> &>(
            &PvMultiPhotoArea::updateFuncGuideArea),
        this,
        qOverload<const std::vector<FuncGuidePictureInfo> &>(&PvMultiPhotoView::onUpdateGuideArea));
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
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    m_middle->showFolderPage(0, folder);
    if (m_funcGuide)
        m_funcGuide->setFolder(folder);
}

QString PvMultiPhotoView::currentFolder() const
{
    const int kind = m_middle->kind();
    return kind == kFolderKind || kind == kThePcKind ? m_middle->grid()->folderKey() : QString();
}

bool PvMultiPhotoView::isFuncGuideAreaShown() const
{
    return m_funcGuide && m_layout->indexOf(m_funcGuide) >= 0;
}

int PvMultiPhotoView::pictureCount() const
{
    return isGridPageShown() ? m_middle->grid()->entryCount() : -1;
}

void PvMultiPhotoView::updateBackupState(const QString &folder, bool on)
{
    if (m_funcGuide)
        m_funcGuide->updateBackupState(folder, on);
}

void PvMultiPhotoView::onShowFuncGuideArea(bool show)
{
    if (!m_funcGuide || show == isFuncGuideAreaShown())
        return;
    if (show) {
        m_funcGuide->setVisible(true);
        m_layout->addWidget(m_funcGuide, 0, Qt::AlignTop);
    } else {
        m_funcGuide->setVisible(false);
        m_layout->removeWidget(m_funcGuide);
    }
}

void PvMultiPhotoView::onUpdateGuideArea(int count, int kind)
{
    if (!m_funcGuide)
        return;
    if (kind == kFolderKind || kind == kThePcKind)
        m_funcGuide->setFolder(currentFolder());
    else
        m_funcGuide->setPictureCount(count);
}

void PvMultiPhotoView::onUpdateGuideArea(const std::vector<FuncGuidePictureInfo> &pictures)
{
    if (!m_funcGuide)
        return;
    if (!pictures.empty() && !selectedFiles().isEmpty()) {
        m_funcGuide->setPictures(pictures, m_middle->albumId() > 0);
        return;
    }
    const QString folder = currentFolder();
    if (!folder.isEmpty())
        m_funcGuide->setFolder(folder);
    else
        m_funcGuide->setPictureCount(pictureCount());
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
