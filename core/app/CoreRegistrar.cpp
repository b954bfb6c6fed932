#include "core/app/CoreRegistrar.h"

#include "core/resource/ResourceFactory.h"

namespace {

// The core's resource factory knows no type code; it keeps the core's place in the factory order.
class CCoreResourceFactory final : public IRVResourceFactory {
public:
    int32_t Construct(const ResourceConstruction&, CResourceObject*&) override { return 0; }
};

} // namespace

void RegisterCoreLibrary() {
    static CCoreResourceFactory factory;
    AddResourceFactory(&factory);
}
