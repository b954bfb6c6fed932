/*
 * Prepares SDL windows for an OpenGL 3.3 core context, for the window system or for a window on
 * the offscreen driver. SDL keeps the GL attributes globally and uses them when a window is
 * created, so they are set before that. An offscreen window holds one reference on SDL's video
 * subsystem, given back when creation fails or the window is destroyed.
 */
#include "platform/gpu/GpuWindows.h"

#include "platform/window/SdlWindowSystem.h"

#include <SDL.h>

namespace platform {
namespace {

void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

} // namespace

void PrepareGpuWindows(SdlWindowSystem& windows) {
    SetContextAttributes();
    windows.EnableOpenGL();
}

std::unique_ptr<OffscreenGpuWindow> OffscreenGpuWindow::Open(int width, int height, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // SDL picks its video driver when video starts, so the hint has to come before that.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SetContextAttributes();
    SDL_Window* window = SDL_CreateWindow("Varn5", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        // The message is copied before the quit, as later SDL calls may replace it.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<OffscreenGpuWindow>(new OffscreenGpuWindow(window));
}

OffscreenGpuWindow::~OffscreenGpuWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGpuWindow::Hide() {
    SDL_HideWindow(window_);
}

void OffscreenGpuWindow::Show() {
    SDL_ShowWindow(window_);
}

} // namespace platform
