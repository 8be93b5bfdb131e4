#pragma once

#include "browser/sourcepane/ListCommonTitleType.h"
#include "foundation/services/DirListPaneAccess.h"

#include <QStringList>
#include <QWidget>

class PScrollArea;
class PvMainTitleLabel;
class PvSubLabelTitle;
class PvSubTitleWidget;
class QScrollArea;
class QVBoxLayout;
class SourcePaneHost;

// The left pane of the browsing view: the picture sources in a "Cloud" and a "Local" group.
// It keeps the current source, which the rest of the browser asks for, and reports each pick
// with `clicked` so the middle pane can fill itself.
class PvDirListWidget : public QWidget, public DirListPaneAccess
{
    Q_OBJECT

public:
    PvDirListWidget(SourcePaneHost &host, QWidget *parent);

    // The writable Desktop, Download and Pictures folders, then "/" and the local disks mounted
    // from a block device.
    static QStringList localRoots();

    int currentTitleType() const { return m_currentKind; }
    QString currentFolderPath() const;
    void clearCurrentSelection();
    int listWidth() const override;
    QStringList roots() const { return m_roots; }

    PvSubLabelTitle *title(ListCommonTitleType kind) const;
    PvSubTitleWidget *folderSection() const { return m_folderSection; }
    QScrollArea *scrollArea() const;

signals:
    void clicked(const QString &path, const QString &name, int kind);

public slots:
    void onTitleClicked(ListCommonTitleType kind);
    void onSubDirClicked(const QString &path, const QString &name);
    void onSetVisible(ListCommonTitleType kind);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void initView();
    QVBoxLayout *newGroup();
    PvSubLabelTitle *addTitle(QVBoxLayout *group, ListCommonTitleType kind);
    void deselectSection(int kind);

    SourcePaneHost &m_host;
    const QStringList m_roots;
    QVBoxLayout *m_contentLayout = nullptr;
    PScrollArea *m_scrollArea = nullptr;
    PvMainTitleLabel *m_cloudLabel = nullptr;
    PvMainTitleLabel *m_localLabel = nullptr;
    PvSubLabelTitle *m_allTitle = nullptr;
    PvSubLabelTitle *m_cloudPictureTitle = nullptr;
    PvSubLabelTitle *m_cloudAlbumsTitle = nullptr;
    PvSubTitleWidget *m_folderSection = nullptr;
    QString m_currentPath;
    int m_currentKind = ListThePC;
    int m_lastClickedKind = ListThePC;
};
