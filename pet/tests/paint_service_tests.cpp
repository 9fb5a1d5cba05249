/*
 * Checks that the paint service's two events are plain notifications: a subscriber hears the
 * contexts and resets raised after it joined, and nothing from before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "di/context.h"
#include "engine/testing/virtual_loop.h"
#include "pet/paint/paint_service_installer.h"

using namespace Game::Services::Paint;

TEST(PaintServiceTest, ContextsAndResetsReachOnlyTheListenersOfTheirTime) {
    Engine::Testing::VirtualLoop loop;
    Di::Context context{"Project"};
    context.AddInstaller<PaintServiceInstaller>();
    context.Compose();
    auto service = context.Container().Resolve<IPaintService>();
    // Both types must resolve to one instance, or users of the interface and of the class would
    // listen to different events.
    EXPECT_EQ(service, context.Container().Resolve<PaintService>());
    EXPECT_EQ(service->BrushOffset(), Engine::Vector2());

    service->InitializePainting(
        {nullptr, Engine::Color::Red(), Game::Customization::CustomizationType::Lips, false});
    service->ResetContext(true);
    // Declared ahead of the subscriptions because the lambdas write to them by reference and the
    // handles are destroyed first.
    std::vector<PaintContext> contexts;
    std::vector<bool> resets;
    auto a = service->OnPaintContextInitialized().Subscribe(
        [&](const PaintContext& paintContext) { contexts.push_back(paintContext); });
    auto b = service->OnContextReset().Subscribe([&](const bool& apply) { resets.push_back(apply); });
    EXPECT_TRUE(contexts.empty() && resets.empty()) << "no replay";

    service->InitializePainting(
        {nullptr, Engine::Color::Blue(), Game::Customization::CustomizationType::EyeLine, true});
    service->ResetContext(false);
    // An ASSERT rather than an EXPECT, because the next lines index the first context.
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(contexts[0].Type, Game::Customization::CustomizationType::EyeLine);
    EXPECT_EQ(contexts[0].Color, Engine::Color::Blue());
    EXPECT_TRUE(contexts[0].IsPreview);
    EXPECT_EQ(resets, std::vector<bool>{false});
}
