// The backend the console talks to, and the screen model it presents.
#pragma once

#include "cells.h"

namespace con {

class Backend;

// Installs backend (not owned) with a fresh model; nullptr detaches.
void attach(Backend* backend, bool monochrome = false);
Screen& model();

}  // namespace con
