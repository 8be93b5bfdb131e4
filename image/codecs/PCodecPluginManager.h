#pragma once

#include "image/codecs/CodecPluginDecoder.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <functional>

class CodecPluginHost;
class ImageFormats;
class PCodecWrapper;

// Maps a format to its codec plug-in, loads each plug-in's library once per process and decodes
// through it; a missing plug-in is asked of the plug-in manager. One per application, living on
// the GUI thread, where its queued checks and fetches run; decodeWithCodecPlugin may be called
// from any thread (the map of loaded plug-ins is guarded by a mutex).
class PCodecPluginManager : public QObject, public CodecPluginDecoder
{
    Q_OBJECT

public:
    static const QString kAiCodecPlugin;

    // The registry may come later than the manager: formats answers null until then.
    PCodecPluginManager(CodecPluginHost &host, std::function<const ImageFormats *()> formats,
                        QObject *parent = nullptr);
    ~PCodecPluginManager() override;

    QVector<QImage> decodeWithCodecPlugin(const QString &path) override;
    // True when the format's plug-in is installed; otherwise its fetch is queued.
    bool requestCodecPluginUpdate(int formatCode);
    QSharedPointer<PCodecWrapper> getCodec(int formatCode);
    int formatCodeOfPath(const QString &path) const;
    static QString pluginNameOfCode(int formatCode);

signals:
    void codecPluginUpdate();

public slots:
    void onPluginStatusChanged(const QString &pluginName, int status);
    void onCheckCodecEnabled(int formatCode);
    void onUpdateCodecPlugin(const QString &pluginName);

private:
    QString libraryOf(const QString &pluginName) const;

    CodecPluginHost &m_host;
    const std::function<const ImageFormats *()> m_formats;
    QMutex m_lock;
    QMap<QString, QSharedPointer<PCodecWrapper>> m_codecs;
};
