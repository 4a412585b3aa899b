// The viewing's heap buffers: the block buffer, the two screen copies, the
// name list and the scan buffer. VIEW takes them all before it paints
// anything; GOHOME, or a viewing that ends before it starts, releases them.
#pragma once

namespace vyk {

// Takes every buffer; false, with none of them held, when one cannot be had.
bool take_buffers();
// Releases every buffer; LIST_PTR, pointing into the list, goes with it.
void release_buffers();

}  // namespace vyk
