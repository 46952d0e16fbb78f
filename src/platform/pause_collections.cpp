/*
 * The first call of a pause gives Collection; the second spends the cleared mark, if set, on
 * Everything.
 */
#include "platform/pause_collections.h"

namespace scoreharbour::platform {

PageRelease PauseCollections::next() {
    if (++asked_ < kPerPause) return PageRelease::Collection;
    if (!cleared_) return PageRelease::Caches;
    cleared_ = false;
    return PageRelease::Everything;
}

}  // namespace scoreharbour::platform
