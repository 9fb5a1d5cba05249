/*
 * The review flow finishes at once with false, so RateUsService goes on to OpenStorePage, which
 * only logs the address.
 */
#include "app/rate_us/store_review.h"

#include "async/waits.h"
#include "engine/log.h"

namespace Services::RateUs {

Async::Task<bool> DesktopStoreReview::RequestReviewFlow() {
    return Async::FromResult(false);
}

void DesktopStoreReview::OpenStorePage(const std::string& address) {
    Engine::Debug::Log("[RateUs] No store on this platform; its page would be " + address);
}

}  // namespace Services::RateUs
