#pragma once

namespace vellum {

class Clock;
class EventSource;
class Display;
class MessageBoxHost;
class FileSystem;
class Shell;
class TextCodec;
class AudioDevice;
class FontRasterizer;
class SettingsBackend;
class DialogHost;
class MoviePlayer;
class MenuHost;

// The platform as the engine sees it: one implementation of each interface,
// owned by the program entry (SDL) or by the headless runner and tests.
// The optional services may be null; the engine then goes without them.
struct PlatformServices {
    Clock* clock = nullptr;
    EventSource* events = nullptr;
    Display* display = nullptr;
    MessageBoxHost* messageBox = nullptr;
    FileSystem* files = nullptr;
    Shell* shell = nullptr;
    TextCodec* textCodec = nullptr;
    AudioDevice* audio = nullptr;
    FontRasterizer* fonts = nullptr;
    SettingsBackend* settingsBackend = nullptr;
    DialogHost* dialogs = nullptr;
    MoviePlayer* movies = nullptr;
    MenuHost* menus = nullptr;
};

}  // namespace vellum
