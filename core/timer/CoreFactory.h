#pragma once

#include "core/component/ComponentRegistry.h"

#include <memory>

class CDefaultTimer;

// Makes the clocks. The game, menu and scene clocks are shared: made and started on their first request and
// owned by the factory, which deletes them when it goes. Every PrivateTimerId request makes a new stopped
// clock that belongs to the caller.
class CCoreFactory : public CAbsFactory {
public:
    CCoreFactory();
    ~CCoreFactory() override;
    CCoreFactory(const CCoreFactory&) = delete;
    CCoreFactory& operator=(const CCoreFactory&) = delete;

    IRVUnknown* Create(uint32_t componentId, uintptr_t outer) override;

private:
    IRVUnknown* Shared(std::unique_ptr<CDefaultTimer>& clock);

    std::unique_ptr<CDefaultTimer> gameClock_;
    std::unique_ptr<CDefaultTimer> menuClock_;
    std::unique_ptr<CDefaultTimer> sceneClock_;
};
