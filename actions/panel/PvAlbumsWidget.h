/*
 * A widget that lists albums below a "create album" row and reports which one was clicked. Callers
 * refill it as a whole through setAlbums() and can then read its new height.
 */
#pragma once

#include "actions/panel/FuncGuideServices.h"
#include "cloud/http/Album_Lists_Result.h"
#include "skin/application/SkinWidgetHandle.h"

#include <QWidget>
#include <vector>

class PScrollArea;
class PScrollAreaWidget;
class PvAlbumLabel;
class PvLineLabel;
class QVBoxLayout;

// The album picker's list: a "create album" entry above the user's cloud albums, which scroll
// once they need more room than 168.
class PvAlbumsWidget : public QWidget
{
    Q_OBJECT

public:
    PvAlbumsWidget(const FuncGuideServices &services, QWidget *parent);
    ~PvAlbumsWidget() override;

    void setAlbums(const std::vector<Album_Lists_Item_Result> &albums);
    // Appends one row. albumCount is the total the list will have, not this row's position; it
    // decides whether the row gets the full fixed width.
    void addAlbum(const Album_Lists_Item_Result &album, int albumCount);
    const std::vector<qint64> &albumIds() const { return m_albumIds; }
    PScrollArea *scrollArea() const { return m_scrollArea; }
    PvAlbumLabel *createEntry() const { return m_createEntry; }
    PvLineLabel *separator() const { return m_separator; }

signals:
    void albumClicked(qlonglong albumId);

public slots:
    void onCreateCloudAlbum();

protected:
    bool event(QEvent *event) override;

private:
    void removeSeparator();
    void applySkin();

    SkinWidgetHandle m_skinHandle;
    const FuncGuideServices m_services;
    QVBoxLayout *m_rowLayout = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    PScrollArea *m_scrollArea = nullptr;
    PScrollAreaWidget *m_content = nullptr;
    // The ids of the listed rows, in display order.
    std::vector<qint64> m_albumIds;
    // Null until setAlbums() receives a non-empty list, and null again after an empty one.
    PvLineLabel *m_separator = nullptr;
    PvAlbumLabel *m_createEntry = nullptr;
};
