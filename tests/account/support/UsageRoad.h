/*
 * Puts the usage event builders on top of a fake settings store and a recording collector, so that
 * a test can trigger events and read back what was posted. Settings flow from the store through
 * PSettings into the poster and the event builders, and their posts end in the collector. The
 * collector is also the process-wide KDcInfoC instance while the fixture lives, so two fixtures
 * must not overlap.
 */
#pragma once

#include "account/usage/DcTaskQueue.h"
#include "account/usage/PhotoDataCollect.h"
#include "account/usage/PhotoUsageEvents.h"
#include "foundation/helpers/PhotoStartupContext.h"
#include "foundation/services/LoginState.h"
#include "foundation/settings/PSettings.h"
#include "platform/modules/LibrarySearchFolder.h"
#include "platform/probes/WindowsVersionProvider.h"
#include "platform/suite/KDcInfoC.h"
#include "tests/account/support/RecordingDcInfo.h"
#include "tests/support/FakeSettingsStore.h"

#include <memory>

enum class Consent { Given, Refused, Unknown };

class FixedWindowsVersion : public WindowsVersionProvider
{
public:
    FixedWindowsVersion(int major, int minor)
        : m_major(major)
        , m_minor(minor)
    {
    }
    // Compares major first and minor only on a tie: a fixed 6.1 says yes to 6.0 and 5.9 but no to
    // 6.2. The third number is ignored.
    bool isWindowsVersionOrGreater(unsigned short major, unsigned short minor,
                                   unsigned short) const override
    {
        return m_major > major || (m_major == major && m_minor >= minor);
    }
    unsigned buildVersion() const override { return 0; }

private:
    int m_major;
    int m_minor;
};

class FixedLogin : public LoginState
{
public:
    bool isLogined() const override { return logined; }
    QString userId() const override { return QString(); }
    void login(int) override { }
    bool logined = false;
};

// The usage road of the account tests: the event builders over a recording collector, with the
// consent and launch source a case sets.
struct UsageRoad
{
    // With Consent::Unknown no PSettings is made: the poster and the events get a null pointer,
    // and planB has no effect.
    explicit UsageRoad(Consent consent = Consent::Given, bool planB = false)
        : startup(searchFolder)
        , windows(0, 0)
    {
        if (consent != Consent::Unknown) {
            store.setValue(platform::SettingsScope::User,
                           QStringLiteral("6.0/plugins/photo/sendInfoCollectAll"),
                           consent == Consent::Given);
            store.setValue(platform::SettingsScope::User,
                           QStringLiteral("6.0/plugins/photo/appcenterPanelPlanB"), planB);
            settings = std::make_unique<PSettings>(store);
        }
        poster = std::make_unique<PhotoDataCollect>(collector, settings.get());
        events = std::make_unique<PhotoUsageEvents>(PhotoUsageEvents::Services {
            *poster, queue, settings.get(), &login, startup, windows });
        KDcInfoC::setInstance(&collector);
    }
    // Runs before the members are destroyed, so the global pointer never outlasts the collector.
    ~UsageRoad() { KDcInfoC::setInstance(nullptr); }

    // The order of these members matters: startup is built from searchFolder, and events comes
    // last so that it is destroyed before the poster and queue it was given.
    platform::FakeSettingsStore store;
    std::unique_ptr<PSettings> settings;
    RecordingDcInfo collector;
    platform::LibrarySearchFolder searchFolder;
    PhotoStartupContext startup;
    FixedWindowsVersion windows;
    FixedLogin login;
    std::unique_ptr<PhotoDataCollect> poster;
    DcTaskQueue queue;
    std::unique_ptr<PhotoUsageEvents> events;
};
