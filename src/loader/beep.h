// The loader's beep for a key or an entry it will not take.
#pragma once

namespace qx {

void REFUSAL_BEEP();

}  // namespace qx
