/*
 * Holds one process-wide atomic switch, which library_calls reads before it looks for a library.
 */
#include "vyk/decompress/library.h"

#include <atomic>

namespace decompress {

namespace {
std::atomic<bool> g_failing_opens{false};
}  // namespace

void fail_library_opens(bool on) { g_failing_opens.store(on); }
bool library_opens_fail() { return g_failing_opens.load(); }

}  // namespace decompress
