#pragma once
// Decides when the app asks for a rating and what happens with the answer.
#include "foundation/services/rate_us/rate_us_placement.h"

namespace Services::RateUs {

class IRateUsService {
  public:
    virtual ~IRateUsService() = default;

    // Whether the rate-us modal was queued for this moment.
    virtual bool TryPresent(const RateUsPlacement& placement) = 0;
    // Records the rating; whether the platform review flow was started.
    virtual bool TryRequestReview(int rating) = 0;
};

}  // namespace Services::RateUs
