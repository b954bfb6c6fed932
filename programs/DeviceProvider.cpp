/*
 * Makes a new device on each call and gives it to the caller, passing the held references to the
 * controller engine alone, so the input and window systems must be alive when one is created.
 */
#include "programs/DeviceProvider.h"

#include "core/io/MemoryCard.h"
#include "core/io/StreamDevice.h"
#include "devices/input/ControllerEngine.h"
#include "devices/input/HighLevelController.h"
#include "devices/movie/MovieStreamer.h"

std::unique_ptr<IRVControllerEngine> ProgramDevices::CreateControllerEngine() {
    return std::make_unique<CControllerEngine>(input_, windows_);
}

std::unique_ptr<IMemoryCard> ProgramDevices::CreateMemoryCard() {
    return std::make_unique<CMemoryCardPC>();
}

std::unique_ptr<IRVHighLevelController> ProgramDevices::CreateHighLevelController() {
    return std::make_unique<CRVHighLevelController>();
}

std::unique_ptr<IRVStreamDevice> ProgramDevices::CreateMovieStreamer() {
    return MakeMovieStreamer();
}
