/*
 * Hands the process-wide factory list a static factory, because that list keeps the bare pointer
 * after this function returns.
 */
#include "core/io/IORegistrar.h"

#include "core/io/IOLibResourceFactory.h"

void RegisterIOLibrary() {
    static CIOLibResourceFactory factory;
    AddResourceFactory(&factory);
}
