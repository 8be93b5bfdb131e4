#pragma once

#include "foundation/settings/PluginSettings.h"

#include <QObject>
#include <QReadWriteLock>
#include <QRect>
#include <QSize>
#include <QString>

namespace platform {
class SettingsStore;
}

// The application's settings object (one per application, owned by the application object).
// Construction caches window state, the skin and a few switches, writes the fixed start key
// and seeds the absent keys with their defaults; the other getters read the store at each call.
//
// Threads: every getter may be called from any thread (picture decoders read it from their
// workers). The cached fields are guarded by one read-write lock, taken shared by the getters
// and exclusively by the setters; the registry-backed getters go straight to the settings
// store, which is safe from any thread, so they take no lock. Setters are called on the GUI
// thread.
class PSettings : public QObject
{
    Q_OBJECT

public:
    explicit PSettings(QObject *parent = nullptr);
    PSettings(platform::SettingsStore &store, QObject *parent = nullptr);

    // Cached at construction.
    QRect screenGeometry() const;
    bool isWindowMaximized() const;
    bool disableSmoothness() const;
    QString mruPath() const;
    QRect lastGeometry() const;
    QRect restoreGeometry() const;
    quint32 lastWindow() const;
    QString distSrc() const;
    bool sendInfoCollectAll() const;
    bool showUserInfoPanelByHover() const;
    QString skin() const;
    bool firstClickVCMenuItem() const;
    bool showGridBackground() const;

    void setWindowMaximized(bool maximized, bool force = false);
    void setLastGeometry(const QRect &rect, bool force = false);
    void setRestoreGeometry(const QRect &rect, bool force = false);
    void setConverterWindowSize(const QSize &size);
    void setMruPath(const QString &path);
    void setSkin(const QString &name);
    void setFirstClickVCMenuItem(bool value);

    // Read from the store at every call.
    bool appcenterPanelPlanB() const;
    QString appListVersion() const;
    QString autoPluginUpdateTime() const;
    void setAutoPluginUpdateTime(const QString &time);
    QString lastPluginVersion() const;
    QString cxtShellPath() const;
    void setCxtShellPath(const QString &path);
    bool userThumbnailProvider() const;
    bool hasUserThumbnailProvider() const;
    void setUserThumbnailProvider(bool value);
    bool userSystemPrintPreview() const;
    bool isNewVersionPhotoNegative() const;
    void clampNewVersionPhoto(int value);
    bool showOriginalVectorImage() const;
    bool debugInfo() const;
    bool isDeleteAlbumPic() const;
    void setDeleteAlbumPic(bool value);
    bool delTipShow() const;
    void setDelTipShow(bool value);
    bool cloudAndLocal() const;
    void setCloudAndLocal(bool value);
    int maxList() const;
    int listWidth() const;
    void setListWidth(int width);
    int scale() const;
    void setScale(int scale);
    QString token() const;
    bool addPhoto2AlbumTipsShow() const;
    void setAddPhoto2AlbumTipsShow(bool value);
    bool batchMoveTipShow() const;
    void setBatchMoveTipShow(bool value);
    bool fileBatchUploadFinishTipShow() const;
    void setFileBatchUploadFinishTipShow(bool value);

    // Written for other readers.
    void setAssoProtectSwitch(bool value);
    void setEnableErasePen(bool value);
    void setEnablePhotoPrint(bool value);
    void setMouseWheelGuide(bool value);
    void setUploadCloudGuide(bool value);
    void setRepeatUseAll(bool value);
    void setSurveyCloseInfo(const QString &info);

private:
    using SeedWrites = QList<QPair<QString, QVariant>>;

    void readCachedSwitches();
    void seedAbsentKeys(SeedWrites *writes);
    // The stored value, or the default, which then joins the writes.
    QVariant seed(const QString &key, const QVariant &defaultValue, SeedWrites *writes) const;
    QVariant lumigridValue(const QString &key, const QVariant &defaultValue) const;

    platform::SettingsStore &m_store;
    PluginSettings m_settings;
    mutable QReadWriteLock m_lock;
    QRect m_screenGeometry;
    bool m_windowMaximized = false;
    bool m_disableSmoothness = false;
    QString m_mruPath;
    QRect m_lastGeometry;
    QRect m_restoreGeometry;
    QSize m_converterWindowSize;
    quint32 m_lastWindow = 0;
    QString m_distSrc;
    bool m_sendInfoCollectAll = true;
    bool m_showUserInfoPanelByHover = true;
    QString m_skin;
    bool m_firstClickVCMenuItem = true;
    bool m_showGridBackground = true;
};
