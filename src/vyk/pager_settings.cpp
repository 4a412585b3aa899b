#include "vyk/pager_settings.h"

namespace vyk {

PagerSettings PAGER_SETTINGS;

}  // namespace vyk
