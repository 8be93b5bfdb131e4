/*
 * Picks a codec plug-in by the picture's suffix, loads its library on first need and copies out
 * the frames it decodes. When no valid codec comes back, a check is queued to the manager's own
 * thread, and that check queues a fetch if the library is not installed. Once the plug-in manager
 * reports the plug-in as loaded, codecPluginUpdate tells listeners that it can be used. Decoding
 * threads thus never call requestPlugin themselves.
 */
#include "image/codecs/PCodecPluginManager.h"

#include "image/codecs/CodecPluginHost.h"
#include "image/codecs/PCodecWrapper.h"
#include "image/formats/ImageFormats.h"

#include <QFileInfo>

namespace {

constexpr int kPluginLoaded = 64;

} // namespace

const QString PCodecPluginManager::kAiCodecPlugin = QStringLiteral("Quornpdfaicodec");

PCodecPluginManager::PCodecPluginManager(CodecPluginHost &host,
                                         std::function<const ImageFormats *()> formats,
                                         QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_formats(std::move(formats))
{
}

PCodecPluginManager::~PCodecPluginManager() = default;

// The empty name for other formats is what stops them: libraryOf and requestCodecPluginUpdate both
// give up on it.
QString PCodecPluginManager::pluginNameOfCode(int formatCode)
{
    return formatCode == FormatAi ? kAiCodecPlugin : QString();
}

int PCodecPluginManager::formatCodeOfPath(const QString &path) const
{
    const ImageFormats *formats = m_formats ? m_formats() : nullptr;
    if (!formats)
        return FormatUnknown;
    // Text without a dot is looked up whole, so "ai" gives the same code as "x.ai".
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return formats->formatForSuffix(dot < 0 ? path : path.mid(dot + 1))->code;
}

QString PCodecPluginManager::libraryOf(const QString &pluginName) const
{
    QString entry;
    if (pluginName.isEmpty() || !m_host.findCodecPluginEntry(pluginName, &entry) || entry.isEmpty())
        return QString();
    return m_host.pluginDllPath(entry);
}

// A library that could not be loaded at all is not kept, so that the fetch that follows can
// load it; one that loaded, with or without its codec, stays for the life of the process.
QSharedPointer<PCodecWrapper> PCodecPluginManager::getCodec(int formatCode)
{
    // Held during the load as well, so a second thread asking for the same plug-in waits and then
    // finds it in the map instead of loading it again.
    QMutexLocker lock(&m_lock);
    const QString name = pluginNameOfCode(formatCode);
    const QString library = libraryOf(name);
    // Tested before the map, so a plug-in whose file has gone is not handed out even if it was
    // loaded earlier.
    if (library.isEmpty() || !QFileInfo::exists(library))
        return nullptr;
    if (const QSharedPointer<PCodecWrapper> loaded = m_codecs.value(name))
        return loaded;
    QSharedPointer<PCodecWrapper> wrapper(new PCodecWrapper(m_host.addonsFolder()));
    wrapper->load(library);
    // The result of load() cannot decide this, since it is also false for a library that loaded
    // but lacks CreatePhotoCodec.
    if (!wrapper->isLoaded())
        return nullptr;
    m_codecs.insert(name, wrapper);
    return wrapper;
}

QVector<QImage> PCodecPluginManager::decodeWithCodecPlugin(const QString &path)
{
    const int code = formatCodeOfPath(path);
    const QSharedPointer<PCodecWrapper> wrapper = getCodec(code);
    IPhotoCodec *codec = wrapper ? wrapper->createCodec(path) : nullptr;
    const bool valid = codec && codec->isValid();
    QVector<QImage> frames;
    // Frames are taken before the release, because the codec's own list is valid only until then.
    // The local wrapper pointer keeps the library loaded across both steps.
    if (valid && codec->images())
        frames = *codec->images();
    if (wrapper)
        wrapper->releaseCodec(codec);
    // A missing plug-in and a picture the codec rejects both end here. The queued check tells them
    // apart: it fetches nothing when the library is already installed.
    if (!valid)
        QMetaObject::invokeMethod(
            this, [this, code] { onCheckCodecEnabled(code); }, Qt::QueuedConnection);
    return frames;
}

bool PCodecPluginManager::requestCodecPluginUpdate(int formatCode)
{
    QString entry;
    const QString name = pluginNameOfCode(formatCode);
    // A plug-in without an entry in the app list cannot be fetched, so false here does not mean
    // that a fetch was queued.
    if (name.isEmpty() || !m_host.findCodecPluginEntry(name, &entry) || entry.isEmpty())
        return false;
    const QString library = m_host.pluginDllPath(entry);
    if (!library.isEmpty() && QFileInfo::exists(library))
        return true;
    // Queued so that requestPlugin runs on the manager's thread, whichever thread asked. The entry
    // is copied into the call because the local is gone by then.
    QMetaObject::invokeMethod(
        this, [this, entry] { onUpdateCodecPlugin(entry); }, Qt::QueuedConnection);
    return false;
}

void PCodecPluginManager::onCheckCodecEnabled(int formatCode)
{
    requestCodecPluginUpdate(formatCode);
}

void PCodecPluginManager::onUpdateCodecPlugin(const QString &pluginName)
{
    m_host.requestPlugin(pluginName);
}

void PCodecPluginManager::onPluginStatusChanged(const QString &pluginName, int status)
{
    if (pluginName.isEmpty() || status != kPluginLoaded)
        return;
    // Other plug-ins map to the unknown format, whose empty name makes the request return false,
    // so no signal is sent for them. For the AI plug-in the signal also needs the library file to
    // exist.
    const int code = pluginName == kAiCodecPlugin ? int(FormatAi) : int(FormatUnknown);
    if (requestCodecPluginUpdate(code))
        emit codecPluginUpdate();
}
