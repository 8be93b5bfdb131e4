#pragma once

#include "actions/filter/PvFilterWidget.h"
#include "browser/toolbar/ToolbarServices.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QPointer>
#include <QWidget>

class ImageFormats;
class KSvgPushButton;
class PictureListHost;
class PvCheckBox;
class PvComboBoxButton;
class PvLineLabel;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class ToolbarHost;

// The one-line bar above the middle pane's pages: the select-all box (or the open album's name
// with its rename button), the backup, type and time filters for all local pictures, the filter
// settings button and the three thumbnail sizes. It holds no pictures and no selection: the
// middle pane and the view tell it what is shown and how much is checked.
class PvToolBarWidget : public QWidget
{
    Q_OBJECT

public:
    enum FilterWhich { BackupFilter = 0, TypeFilter = 1, TimeFilter = 2 };
    enum ThumbnailMode { SmallMode = 0, MiddleMode = 1, LargeMode = 2 };

    PvToolBarWidget(const ToolbarServices &services, ToolbarHost &host, PictureListHost &pictures,
                    const ImageFormats &formats, QWidget *parent);
    ~PvToolBarWidget() override;

    void setSourceKind(int kind, const QString &albumName);
    void setAlbumName(const QString &name);
    void setCheckedCount(int count);
    void updateSelectState(bool enabled);
    bool isAllChecked() const;
    // 0 for any other which.
    int filterIndex(int which) const;
    // Shows "all time" without a signal or a report.
    void resetTimeFilter();

    PvCheckBox *selectAllBox() const { return m_selectAll; }
    QLabel *albumLabel() const { return m_albumLabel; }
    KSvgPushButton *renameButton() const { return m_renameButton; }
    QStackedWidget *viewStack() const { return m_viewStack; }
    PvComboBoxButton *filterBox(int which) const;
    KSvgPushButton *settingButton() const { return m_settingButton; }
    KSvgPushButton *thumbnailButton(int mode) const;
    PvLineLabel *firstSeparator() const { return m_firstSeparator; }
    PvLineLabel *secondSeparator() const { return m_secondSeparator; }
    PvFilterWidget *filterDialog() const { return m_filterDialog; }
    int wideThreshold() const { return m_wideThreshold; }

signals:
    void checkedAll(bool checked);
    void scaledChanged(int mode);
    void filterStatusChanged(int index);
    void renameAlbumClicked();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

protected slots:
    void onStatusBoxIndexChanged(int index);
    void onTypeBoxIndexChanged(int index);
    void onTimeBoxIndexChanged(int index);
    void onThumbnailModeClicked(int mode);
    void onPictureSettingClicked();

private:
    void initView();
    QWidget *buildSelectPage();
    QWidget *buildAlbumPage();
    void buildFilterBoxes();
    void buildThumbnailButtons();
    // The toolbar is the parent unless another is given.
    KSvgPushButton *makeIconButton(const char *iconName, const char *spyName,
                                   QWidget *parent = nullptr);
    void adjustToWidth(bool filtersShown);
    void setFiltersVisible(bool visible);
    void showSelectPage();
    void fitAlbumLabel(const QString &name);
    void applySelectAllRule(int count);
    void updateSkin();
    void updateThumbnailIcons();
    void reportClickEvent(const QString &button);

    const ToolbarServices m_services;
    ToolbarHost &m_host;
    PictureListHost &m_pictures;
    const ImageFormats &m_formats;
    SkinWidgetHandle m_skinHandle;
    QHBoxLayout *m_mainLayout = nullptr;
    PvCheckBox *m_selectAll = nullptr;
    QLabel *m_albumLabel = nullptr;
    KSvgPushButton *m_renameButton = nullptr;
    QStackedWidget *m_viewStack = nullptr;
    PvLineLabel *m_firstSeparator = nullptr;
    PvLineLabel *m_secondSeparator = nullptr;
    PvComboBoxButton *m_backupBox = nullptr;
    PvComboBoxButton *m_typeBox = nullptr;
    PvComboBoxButton *m_timeBox = nullptr;
    KSvgPushButton *m_settingButton = nullptr;
    KSvgPushButton *m_smallButton = nullptr;
    KSvgPushButton *m_middleButton = nullptr;
    KSvgPushButton *m_largeButton = nullptr;
    QButtonGroup *m_thumbnailGroup = nullptr;
    QPointer<PvFilterWidget> m_filterDialog;
    int m_wideThreshold = 0;
};
