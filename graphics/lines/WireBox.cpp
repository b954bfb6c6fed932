/*
 * Makes the twelve edge lines in place, all with the same owner.
 */
#include "graphics/lines/WireBox.h"

#include <utility>

namespace {

template <size_t... I>
std::array<C3DLine, sizeof...(I)> MakeEdges(C3DPSXSystem* owner, std::index_sequence<I...>) {
    // The comma expression drops the index and yields one line for each, so C3DLine needs no
    // default constructor.
    return {((void)I, C3DLine(owner))...};
}

} // namespace

CWireBox::CWireBox(C3DPSXSystem* owner) : edges_(MakeEdges(owner, std::make_index_sequence<kEdgeCount>{})) {}
