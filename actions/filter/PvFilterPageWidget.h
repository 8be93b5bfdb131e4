#pragma once

#include "actions/filter/PictureFilterType.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QPair>
#include <QStringList>
#include <QWidget>

class FolderChooser;
class ImageFormats;
class KSvgPushButton;
class PScrollArea;
class PScrollAreaWidget;
class PanelSkin;
class PvFilterFolderWidget;
class PvFilterFormatWidget;
class PvFilterPicSizeWidget;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// The right side of the filter dialog: a title line over the three filter pages in a stack,
// scrolled when the current page is taller than the room it has.
class PvFilterPageWidget : public QWidget
{
    Q_OBJECT

public:
    PvFilterPageWidget(const PanelSkin &skin, FolderChooser &folders, const ImageFormats &formats,
                       QWidget *parent);
    ~PvFilterPageWidget() override;

    QStringList folderPaths() const;
    // Lower, then upper bound in bytes; -1 is no bound.
    QPair<qint64, qint64> sizeLimits() const;
    // Lower case, in grid order.
    QStringList checkedFormats() const;

    QLabel *titleLabel() const { return m_titleLabel; }
    KSvgPushButton *addFolderButton() const { return m_addFolderButton; }
    QStackedLayout *stack() const { return m_stack; }
    PvFilterFolderWidget *folderPage() const { return m_folderPage; }
    PvFilterPicSizeWidget *sizePage() const { return m_sizePage; }
    PvFilterFormatWidget *formatPage() const { return m_formatPage; }
    PScrollArea *scrollArea() const { return m_scrollArea; }

public slots:
    void onCurrentPageChanged(PictureFilterType type);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onAddFilterFolder();
    void onScrollChanged();

private:
    void buildTitleRow(QVBoxLayout *mainLayout);
    void buildScrollArea(QVBoxLayout *mainLayout, const ImageFormats &formats);
    void applyColours();

    const PanelSkin &m_skin;
    FolderChooser &m_folders;
    SkinWidgetHandle m_skinHandle;
    QLabel *m_titleLabel = nullptr;
    KSvgPushButton *m_addFolderButton = nullptr;
    QStackedLayout *m_stack = nullptr;
    PvFilterFolderWidget *m_folderPage = nullptr;
    PvFilterPicSizeWidget *m_sizePage = nullptr;
    PvFilterFormatWidget *m_formatPage = nullptr;
    PScrollArea *m_scrollArea = nullptr;
    PScrollAreaWidget *m_scrollContent = nullptr;
};
