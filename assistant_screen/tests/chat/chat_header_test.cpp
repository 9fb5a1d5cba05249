// The chat header's buttons through taps: each starts its flow, and a tap while a flow runs
// (a double tap, or the other button) starts nothing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assistant_screen/chat/assistant_header_component.h"
#include "async/completion_source.h"
#include "chat_test_world.h"

namespace ChatTest {
namespace {

class ChatHeader : public ChatWorld {
  protected:
    ChatHeader() {
        container->Install<AssistantHeaderComponentInstaller>();
        container->Initialize();
        header = container->Resolve<AssistantHeaderComponent>();
        header->Setup([this] { return Flow("wardrobe"); }, [this] { return Flow("tokens"); });
    }
    ~ChatHeader() override { container->Dispose(); }

    // A flow that runs until the test ends it, as the interstitial or the offer screen would.
    Async::Task<> Flow(std::string name) {
        started.push_back(name);
        if (failNext) {
            failNext = false;
            throw std::runtime_error("no screen");
        }
        running = std::make_shared<Async::CompletionSource<>>();
        return running->Task();
    }
    void End() {
        running->TrySetResult();
        loop.RunFrame();
    }

    std::shared_ptr<AssistantHeaderComponent> header;
    std::vector<std::string> started;
    std::shared_ptr<Async::CompletionSource<>> running;
    bool failNext = false;
};

TEST_F(ChatHeader, ADoubleTapNavigatesOnce) {
    EXPECT_EQ(header->ClothButton().Get(), clothButton.Get());
    EXPECT_EQ(header->TokensButton().Get(), tokensButton.Get());
    EXPECT_EQ(header->Container().Get(), headerContainer.Get());
    ui.Tap(clothButton);
    ui.Tap(clothButton);
    ui.Tap(tokensButton);
    EXPECT_EQ(started, std::vector<std::string>{"wardrobe"});
    EXPECT_TRUE(header->IsNavigating());
    End();
    ui.Tap(tokensButton);
    ui.Tap(tokensButton);
    EXPECT_EQ(started, (std::vector<std::string>{"wardrobe", "tokens"}));
    End();
    EXPECT_FALSE(header->IsNavigating());
}

TEST_F(ChatHeader, AFlowThatFailsOrIsCancelledLetsTheNextTapThrough) {
    failNext = true;
    ui.Tap(clothButton);
    ui.Tap(clothButton);
    EXPECT_EQ(started, (std::vector<std::string>{"wardrobe", "wardrobe"})) << "a flow that threw at once";
    running->TrySetException(std::make_exception_ptr(std::runtime_error("interstitial failed")));
    loop.RunFrame();
    ui.Tap(tokensButton);
    running->TrySetCanceled();
    loop.RunFrame();
    ui.Tap(tokensButton);
    EXPECT_EQ(started, (std::vector<std::string>{"wardrobe", "wardrobe", "tokens", "tokens"}));
}

// The buttons may outlive the container by a frame: a tap then reaches no component.
TEST_F(ChatHeader, AGoneContainerLetsGoOfTheButtons) {
    container->Dispose();
    ui.Tap(clothButton);
    ui.Tap(tokensButton);
    EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace ChatTest
