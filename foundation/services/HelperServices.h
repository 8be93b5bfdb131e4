#pragma once

class AlbumDialogs;
class CloudAlbumAgreement;
class LoginState;
class ShellAccess;
class UsageEventCollector;

// The other subsystems' services that the browser helpers call. The application wires them once
// at start-up, before other threads exist (a test wires fakes); a service left null counts as
// absent: no application, nobody logged in, no agreement, no dialogs, no collector. The
// services are called on the GUI thread, except the shell's format filters, which any thread
// may ask for.
struct HelperServices
{
    ShellAccess *shell = nullptr;
    LoginState *login = nullptr;
    CloudAlbumAgreement *cloud = nullptr;
    AlbumDialogs *dialogs = nullptr;
    UsageEventCollector *collector = nullptr;

    static const HelperServices &current();
    // Replaces the wired services; the caller keeps them alive while they are installed.
    static void install(const HelperServices &services);
};
