/*
 * Drives one SDL window and turns SDL's events into entries of the base class's queue. Open starts
 * SDL's video before the object exists and the destructor stops it, so the calls in between can
 * rely on it. PollEvent reaches CollectNativeEvents, which drains SDL and passes closes and focus
 * changes on to WindowGone and SetFocused; these check closed_ and focused_ so that repeats queue
 * nothing. EnableOpenGL has to come before CreateMainWindow, where its flag is read.
 */
#include "platform/window/SdlWindowSystem.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

std::unique_ptr<SdlWindowSystem> SdlWindowSystem::Open(std::string& error) {
    // The screen saver stays as the system has it until DisableScreenSaver.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlWindowSystem>(new SdlWindowSystem());
}

SdlWindowSystem::~SdlWindowSystem() {
    // Both calls need SDL's video, so the subsystem is stopped last.
    RestoreScreenSaver();
    DestroyMainWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowSystem::CreateMainWindow(const MainWindowSpec& spec) {
    // A repeated call replaces the window, and clearing closed_ lets the new one report its own
    // close.
    DestroyMainWindow();
    closed_ = false;
    SDL_SetHint(SDL_HINT_APP_NAME, spec.className.c_str());
    window_ = SDL_CreateWindow(spec.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               spec.clientWidth, spec.clientHeight,
                               SDL_WINDOW_HIDDEN | (openGL_ ? SDL_WINDOW_OPENGL : 0));
    return window_ != nullptr;
}

void SdlWindowSystem::ShowMainWindow() {
    if (window_) {
        SDL_ShowWindow(window_);
    }
}

void SdlWindowSystem::DestroyMainWindow() {
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlWindowSystem::ShowMessageBox(const std::string& text, const std::string& caption,
                                     MessageBoxIcon icon) {
    const Uint32 flags = icon == MessageBoxIcon::Error ? SDL_MESSAGEBOX_ERROR : 0;
    // A null window_ is allowed here: SDL then shows a box without a parent.
    if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), window_) != 0) {
        // No way to show a box (no display): the text still reaches the user.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}

void SdlWindowSystem::HideCursor() {
    SDL_ShowCursor(SDL_DISABLE);
}

void SdlWindowSystem::ShowCursor() {
    SDL_ShowCursor(SDL_ENABLE);
}

void SdlWindowSystem::DisableScreenSaver() {
    // A saver that is already off is not recorded, so RestoreScreenSaver leaves it off, and a
    // second call here keeps what the first one found.
    if (SDL_IsScreenSaverEnabled()) {
        screenSaverWasEnabled_ = true;
        SDL_DisableScreenSaver();
    }
}

void SdlWindowSystem::RestoreScreenSaver() {
    if (screenSaverWasEnabled_) {
        screenSaverWasEnabled_ = false;
        SDL_EnableScreenSaver();
    }
}

void SdlWindowSystem::CollectNativeEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // SDL sends SDL_QUIT as well when its last window is closed; WindowGone acts on whichever
        // comes first and ignores the other.
        if (event.type == SDL_QUIT) {
            WindowGone();
        } else if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                WindowGone();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetFocused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                SetFocused(false);
                break;
            default:
                break;
            }
        }
    }
}

// The window is hidden, not destroyed: the display and GPU layers still draw on it until the components
// have been shut down, after which the application destroys it.
void SdlWindowSystem::WindowGone() {
    if (window_ && !closed_) {
        closed_ = true;
        SDL_HideWindow(window_);
        Enqueue({WindowEventType::Destroyed});
    }
}

void SdlWindowSystem::SetFocused(bool focused) {
    // focused_ starts false, so a loss of focus before the first gain queues nothing.
    if (focused != focused_ && window_) {
        focused_ = focused;
        Enqueue({focused ? WindowEventType::Activated : WindowEventType::Deactivated});
    }
}

} // namespace platform
