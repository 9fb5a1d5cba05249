#pragma once
// The platform's in-app review and its store page. The desktop has neither: its review flow never
// starts, and the store page it would open is logged.
#include <string>

#include "async/task.h"
#include "di/injection.h"

namespace Services::RateUs {

class IStoreReview {
  public:
    virtual ~IStoreReview() = default;
    // Completes with false when the review flow could not be requested or launched.
    virtual Async::Task<bool> RequestReviewFlow() = 0;
    virtual void OpenStorePage(const std::string& address) = 0;
};

class DesktopStoreReview final : public IStoreReview {
  public:
    using Interfaces = Di::Interfaces<IStoreReview>;
    Async::Task<bool> RequestReviewFlow() override;
    void OpenStorePage(const std::string& address) override;
};

}  // namespace Services::RateUs
