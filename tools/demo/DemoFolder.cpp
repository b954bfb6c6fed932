/*
 * Makes a folder through the error-code overload, so an existing folder passes and a failure's
 * message names it.
 */
#include "tools/demo/DemoFolder.h"

#include <stdexcept>
#include <system_error>

namespace demo {

void MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot make " + folder.string() + ": " + error.message());
    }
}

} // namespace demo
