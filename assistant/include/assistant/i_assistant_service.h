#pragma once
// The chat service as the start-up and the shell see it.
#include <functional>

#include "async/task.h"

namespace Services::TextSpeech {

class IAssistantService {
  public:
    // Called with i / n after the i-th (0-based) of n greeting answers has been prepared.
    using ResponsePreparedCallback = std::function<void(float)>;

    virtual ~IAssistantService() = default;

    // Reads the remote settings, creates the speech bridges, builds the chat contexts, loads the
    // remote texts, opens the response counter and prepares the greeting answers. Throws when the
    // service cannot start.
    virtual Async::Task<> Bootstrap() = 0;

    // Called during Bootstrap, once per prepared greeting answer; never when onboarding is off or
    // there is nothing to prepare. Empty when nobody listens.
    virtual const ResponsePreparedCallback& OnOnBoardingResponsePrepared() const = 0;
    virtual void SetOnOnBoardingResponsePrepared(ResponsePreparedCallback callback) = 0;
};

}  // namespace Services::TextSpeech
