// A second soft body made from a template in the pet's scene (the first appearance's gum) squishes
// through a container of its own: a finger on it dents it and ends on its own listener, and its
// container's body is it, never the pet.
#include <gtest/gtest.h>

#include "engine/objects/instantiate.h"
#include "pet/squish/bubble_gum_context.h"
#include "squish_test_support.h"

namespace {

using namespace SquishTesting;
using SoftBodyTesting::LargestDisplacement;

// Adds to the squish stage a template for a second body with its own mesh, collider, installers
// and context.
class BubbleGumContextTest : public SquishStage {
  protected:
    // A small copy of the pet's body in front of it, squished as its own body.
    static Engine::Template SecondBody() {
        // The function builds the whole object from the generated model files, so what it returns
        // shares no components with the pet already on the stage.
        return Engine::Template("SecondBody", [] {
            const auto& files = SoftBodyTesting::GeneratedPet();
            auto root = Engine::Gltf::Load(files.model)->Build();
            root->Transform().SetLocalScale(Vector3::One() * 0.5f);
            // The mesh parts have to sit on the node that carries the skinned body, so it is
            // searched for by name. The model must contain that node, because the pointer is used
            // below without a check.
            Engine::GameObject* meshObject = nullptr;
            for (auto& renderer : root->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(true))
                if (renderer->GameObject().Name() == PetContent::kBodyNode)
                    meshObject = &renderer->GameObject();
            auto mesh = meshObject->AddComponent<Game::Squishing::UpdateableMesh>();
            mesh->bakedConnections = Game::Squishing::BakedConnectionsReader::Load(files.connections);
            auto gum = root->AddComponent<Game::Squishing::BubbleGumInstance>();
            // The body is given its mesh and collider before the installers and the context are
            // pointed at it.
            gum->updateableMesh = mesh;
            gum->SetMeshCollider(meshObject->AddComponent<Engine::MeshCollider>());
            auto squishing = root->AddComponent<Game::Squishing::SquishingInstaller>();
            squishing->SetBubbleGum(gum);
            auto touches = root->AddComponent<Game::Squishing::ManualSquishingInstaller>();
            touches->_planeDistance = 0.1f;
            auto context = root->AddComponent<Game::Squishing::BubbleGumContext>();
            context->SetBubbleGum(gum);
            // The context gets its installers by hand, and these two make up what its own
            // container offers.
            context->AddInstaller(Engine::StrongRef(squishing.Get()));
            context->AddInstaller(Engine::StrongRef(touches.Get()));
            return root;
        });
    }
};

TEST_F(BubbleGumContextTest, ASecondBodyFromATemplateSquishesAsItself) {
    // The stage's scene must be composed first, because the new object is injected from that
    // scene's container.
    Compose();
    int gumEnds = 0;
    auto object = Engine::Instantiate(
        SecondBody(), Engine::InstantiateOptions{nullptr, false, Vector3(0, 0, 2.2f), std::nullopt,
                                                 Di::InjectFrom(scene->ContainerPtr())});
    auto gum = object->GetComponent<Game::Squishing::BubbleGumInstance>();
    gum->OnSquishingEnd = [&] { ++gumEnds; };
    auto* own = object->GetComponent<Game::Squishing::BubbleGumContext>()->Container();
    ASSERT_NE(own, nullptr) << "composed as it woke";
    // The body is resolved from both containers: the inner one must give the gum, and the outer
    // one must still give the pet. Mixing them up would send the finger's dent to the wrong body.
    EXPECT_EQ(own->Resolve<Game::Squishing::BubbleGumInstance>().get(), gum.Get());
    EXPECT_EQ(scene->Container().Resolve<Game::Squishing::BubbleGumInstance>().get(), bubbleGum.Get());
    Frame();

    // The point is given in the gum's own space and carried through its transform to the screen,
    // so the half scale and the shift of 2.2 are taken into account.
    const Vector2 at = ScreenOf(gum->Transform().TransformPoint({0.45f, 0.85f, 0.8f}));
    script->Press(0, at).NextFrame();
    // The finger stays down for a few frames so that the dent has time to grow before it is
    // measured.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_GT(LargestDisplacement(*gum->updateableMesh.Lock()), 0.05f) << "the finger dents it";
    script->Release(0, at).NextFrame();
    Frame();
    EXPECT_EQ(gumEnds, 1);

    Engine::DestroyImmediate(object);
    Frame();
    // The press is repeated at the screen position worked out earlier, since the gum can no longer
    // be asked for it. The count staying at 1 shows that its input handling went with it.
    script->Press(0, at).NextFrame().Release(0, at).NextFrame();
    Frame();
    EXPECT_EQ(gumEnds, 1) << "gone with its object";
}

}  // namespace
