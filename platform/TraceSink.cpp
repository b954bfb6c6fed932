/*
 * Sends trace texts to one sink shared by the whole process. The sink and its mutex are
 * function-local statics, created on first use, so tracing also works during static
 * initialization.
 */
#include "platform/TraceSink.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

TraceSink& InstalledSink() {
    static TraceSink sink;
    return sink;
}

} // namespace

void WriteTrace(std::string_view text) {
    // Held while the sink runs, so a sink must not trace or install sinks itself.
    std::lock_guard lock(SinkMutex());
    if (InstalledSink()) {
        InstalledSink()(text);
        return;
    }
    if (std::getenv("VARN5_TRACE") != nullptr) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
}

TraceSink SetTraceSink(TraceSink sink) {
    std::lock_guard lock(SinkMutex());
    TraceSink previous = std::move(InstalledSink());
    InstalledSink() = std::move(sink);
    return previous;
}

TraceCapture::TraceCapture()
    : previous_(SetTraceSink([this](std::string_view text) { text_.append(text); })) {}

TraceCapture::~TraceCapture() {
    SetTraceSink(std::move(previous_));
}

} // namespace platform
