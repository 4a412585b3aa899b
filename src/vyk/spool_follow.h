// Following input that is still arriving: the file on view is a spool that
// the viewer reads only as far as the user goes, plus what the spool may read
// ahead of that; and a named file, which may grow or shrink between commands.
#pragma once

#include "vyk/spool.h"

namespace vyk {

// The first screen waits for a block, or for what arrives in the first
// moments of a slow input; while nothing comes, a key ends the wait and is
// the first command.
void wait_for_first_screen(Spool& spool);

// The spool reads on while the viewer waits for a key, as far past what the
// commands have read as it may.
void let_the_spool_read_on();

// Every command of the pager sees the length a named file has when it
// starts, and of a spool what has arrived by then, and whatever
// the input has ready of the stretch past the furthest read, so that paging
// on never stops at where the spool paused; one that needs the whole input
// waits for the rest of it, which a key cuts short. True when the file,
// opened before anything arrived, has text now: it starts there.
bool follow_the_spool(bool whole_input);

// Shows on the status row, once, what the spool on view says of how its
// input was read (damage met, a library missing).
void show_the_spool_note();

}  // namespace vyk
