#pragma once
#include <cstddef>

#include "platform/audio_device.h"
#include "platform/dialog_host.h"
#include "platform/font_rasterizer.h"
#include "platform/menu_host.h"
#include "platform/movie_player.h"
#include "platform/shell.h"

namespace vellum {

class Clock;
class EventSource;
class Display;
class MessageBoxHost;
class FileSystem;
class TextCodec;
class SettingsBackend;

// One service of the platform: a reference that can be bound to another
// implementation of the same interface (tests swap the display of a running
// engine) but never to nothing. It cannot be tested for null or turned into
// a pointer, so code that asks whether a service is there does not compile.
template <class T>
class ServiceRef {
  public:
    // Implicit, so that a PlatformServices can be built with designated
    // initialisers straight from the implementations.
    ServiceRef(T& service) : service_(&service) {}
    ServiceRef(T*) = delete;
    ServiceRef(std::nullptr_t) = delete;

    ServiceRef& operator=(T& service) {
        service_ = &service;
        return *this;
    }
    ServiceRef& operator=(T*) = delete;
    ServiceRef& operator=(std::nullptr_t) = delete;

    T& get() const { return *service_; }
    T& operator*() const { return *service_; }
    T* operator->() const { return service_; }

  private:
    T* service_;
};

// The platform as the engine sees it: one implementation of each interface,
// owned by the program entry (SDL) or by the headless runner and tests.
// The clock, event source, display, message boxes, file system, text codec
// and settings backend are always there: a PlatformServices cannot be built
// without them. The others are optional and default to null objects that
// behave as a platform without the service (no shell, no sound device, no
// fonts, no window to draw dialogs and menus, no movie decoder).
struct PlatformServices {
    ServiceRef<Clock> clock;
    ServiceRef<EventSource> events;
    ServiceRef<Display> display;
    ServiceRef<MessageBoxHost> messageBox;
    ServiceRef<FileSystem> files;
    ServiceRef<TextCodec> textCodec;
    ServiceRef<SettingsBackend> settingsBackend;

    ServiceRef<Shell> shell = NullShell::Instance();
    ServiceRef<AudioDevice> audio = NullAudioDevice::Instance();
    ServiceRef<FontRasterizer> fonts = NullFontRasterizer::Instance();
    ServiceRef<DialogHost> dialogs = NullDialogHost::Instance();
    ServiceRef<MoviePlayer> movies = NullMoviePlayer::Instance();
    ServiceRef<MenuHost> menus = NullMenuHost::Instance();
};

}  // namespace vellum
