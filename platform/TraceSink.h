#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Receives every trace text exactly as written (callers end their lines with "\n").
using TraceSink = std::function<void(std::string_view text)>;

// Hands the text to the installed sink; without one it goes to standard error when VARN5_TRACE is set.
void WriteTrace(std::string_view text);

// Installs a sink; an empty sink restores the standard-error one. Returns the sink that was installed.
TraceSink SetTraceSink(TraceSink sink);

// Collects every trace text while it lives, then puts the previous sink back.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::string& Text() const { return text_; }
    void Clear() { text_.clear(); }

private:
    std::string text_;
    TraceSink previous_;
};

} // namespace platform
