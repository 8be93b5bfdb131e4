/*
 * Joins the page selector to the page host and saves the result. initContent wires the two so that
 * a selector click switches the page; onOk reads the edited values from the host, compares them
 * with the stored ones, stores them and closes. Only a difference refreshes the picture list and
 * sends a report of the new filter.
 */
#include "actions/filter/PvFilterWidget.h"

#include "actions/filter/PanelUsageEvents.h"
#include "actions/filter/PictureListHost.h"
#include "actions/filter/PvFilterList.h"
#include "actions/filter/PvFilterPageWidget.h"
#include "foundation/settings/BrowserSettings.h"
#include "platform/suite/DpiScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

PvFilterWidget::PvFilterWidget(const FilterServices &services, QWidget *parent)
    : PvMBaseWidget(services.skin, 0, parent)
    , m_services(services)
{
    // initContent reads m_services, so it must not run before the member initialisers have.
    initView();
}

PvFilterWidget::~PvFilterWidget() = default;

void PvFilterWidget::initContent(QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->setContentsMargins(dpiScaled(16), dpiScaled(4), dpiScaled(24), dpiScaled(18));
    row->setSpacing(dpiScaled(16));
    m_filterList = new PvFilterList(m_services.skin, this);
    m_pageHost
        = new PvFilterPageWidget(m_services.skin, m_services.folders, m_services.formats, this);
    row->addWidget(m_filterList, 0, Qt::AlignTop);
    row->addWidget(m_pageHost);
    connect(m_filterList, &PvFilterList::currentPageChanged, m_pageHost,
            &PvFilterPageWidget::onCurrentPageChanged);
    layout->addLayout(row);
}

void PvFilterWidget::showEvent(QShowEvent *event)
{
    m_services.events.reportAlbumFilterEvent(QStringLiteral("show"), QString(), QString(),
                                             QString());
    PvMBaseWidget::showEvent(event);
}

void PvFilterWidget::onOk()
{
    bool changed = false;
    QString folders;
    QString volume;
    QString form;
    const QStringList paths = m_pageHost->folderPaths();
    // The old values are read before the setters below overwrite them. The list comparison also
    // counts the order.
    if (paths != MultiHelper::excludedPicturePaths()) {
        folders = QStringLiteral("add");
        changed = true;
    }
    const QPair<qint64, qint64> limits = m_pageHost->sizeLimits();
    if (limits != MultiHelper::includedPictureFileSize()) {
        // Whole KiB of each bound: 10240 and 2097152 bytes give "10_2048".
        volume = QStringLiteral("%1_%2").arg(limits.first / 1024).arg(limits.second / 1024);
        changed = true;
    }
    const QStringList formats = m_pageHost->checkedFormats();
    if (formats != MultiHelper::includedPictureExtensions()) {
        // Two formats read as "jpg_png".
        form = formats.join(QLatin1Char('_'));
        changed = true;
    }
    MultiHelper::setExcludedPicturePaths(paths);
    MultiHelper::setIncludedPictureFileSize(limits.first, limits.second);
    MultiHelper::setIncludedPictureExtensions(formats);
    // The settings are stored first, so a refresh that looks them up finds the new ones.
    if (changed) {
        m_services.pictures.showAllPictures(true);
        m_services.events.reportAlbumFilterEvent(QString(), folders, volume, form);
    }
    close();
}
