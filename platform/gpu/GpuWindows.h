#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class SdlWindowSystem;

// Makes the windows the window system creates from now on able to carry the GPU device's OpenGL 3.3 core
// context, with double buffering. Call it before the main window is made.
void PrepareGpuWindows(SdlWindowSystem& windows);

// A shown window of SDL's offscreen video driver with an OpenGL 3.3 core context on Mesa: the headless
// backend of the GPU device, for tests and benchmarks. SDL's video starts with the offscreen driver unless
// it is running already.
class OffscreenGpuWindow {
public:
    // Null with the reason when SDL's video or the window cannot be had.
    static std::unique_ptr<OffscreenGpuWindow> Open(int width, int height, std::string& error);
    ~OffscreenGpuWindow();
    OffscreenGpuWindow(const OffscreenGpuWindow&) = delete;
    OffscreenGpuWindow& operator=(const OffscreenGpuWindow&) = delete;

    SDL_Window* Native() const { return window_; }
    // What switching away from the program and back does to its window.
    void Hide();
    void Show();

private:
    explicit OffscreenGpuWindow(SDL_Window* window) : window_(window) {}

    SDL_Window* window_;
};

} // namespace platform
