/*
 * Covers two kinds of failure in drawing: a context version that cannot be made, and shader files
 * that are broken or absent. Neither may stop later drawing. The shader fixture points a renderer
 * at a temporary folder and collects log messages while frames are drawn, so a test can check both
 * the pixels and the text.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "render_image_support.h"
#include "render_scene_support.h"

using namespace Engine;
using namespace RenderTest;
using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(RenderDeviceTest, ContextOfAMissingVersionIsOneClearError) {
    try {
        GraphicsDevice::Headless({9, 9});
        FAIL() << "made a context of OpenGL ES 9.9";
    } catch (const GraphicsUnavailableException& error) {
        // The message must name the version asked for and the Mesa driver package, so that the
        // reader knows what to install.
        EXPECT_THAT(error.what(), AllOf(HasSubstr("OpenGL ES 9.9"), HasSubstr("libgl1-mesa-dri")));
    }
    // A failed start leaves the platform usable.
    auto device = GraphicsDevice::Headless();
    EXPECT_THAT(device->Description(), HasSubstr("OpenGL ES 3"));
}

namespace {

// Keeps the message of each entry whatever its type, one after another, so `errors` can also hold
// text that is not an error.
class LogCapture : public ILogSink {
  public:
    void Write(const LogEntry& entry) override { errors += entry.message + "\n"; }
    std::string errors;
};

class RenderShaderTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Replaces the renderer that the base fixture made on the default shader folder.
        renderer = std::make_unique<SceneRenderer>(*device, folder.Path());
        Debug::AddSink(log);
    }
    void TearDown() override {
        // The sink list is shared beyond this test, so the sink is taken off before the fixture
        // goes away.
        Debug::RemoveSink(log);
        SceneTest::TearDown();
    }
    void WriteFile(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    // Outlives the renderer, which the base TearDown resets before members are destroyed.
    StorageTesting::TempDir folder;
    std::shared_ptr<LogCapture> log = std::make_shared<LogCapture>();
};

}  // namespace

TEST_F(RenderShaderTest, BrokenOrMissingShadersDrawAsAPlaceholderAndNameTheFileAndLine) {
    std::ifstream vertex(SceneRenderer::DefaultShaderFolder() / "unlit.vert");
    WriteFile("broken.vert", std::string(std::istreambuf_iterator<char>(vertex), {}));
    WriteFile("broken_thing.frag",
              "#version 300 es\nprecision mediump float;\nout vec4 fragColor;\n"
              "void main() {\n    fragColor = undefinedThing;\n}\n");
    OrthoCamera("camera", Color::Black());
    // The file name is the shader name in lower case with the slash as an underscore: Broken/Thing
    // is read from broken_thing.frag.
    Quad("broken", std::make_shared<Material>(Shader::Create("Broken/Thing")), {-0.5f, 0, 0}, 0.9f);
    Quad("missing", std::make_shared<Material>(Shader::Create("Nowhere/Shader")), {0.5f, 0, 0}, 0.9f);

    renderer->RenderFrame();
    renderer->RenderFrame();  // logged once per shader

    const PixelBuffer frame = renderer->ReadDisplay();
    // A centre at x = -0.5 in a view of -1..1 falls on pixel 16 of 64, and 0.5 on pixel 48. Both
    // quads show the magenta placeholder.
    EXPECT_EQ(frame.Get(16, 32), Color32(255, 0, 255, 255));
    EXPECT_EQ(frame.Get(48, 32), Color32(255, 0, 255, 255));
    const std::string file = (folder / "broken_thing.frag").string();
    EXPECT_THAT(log->errors, HasSubstr("Shader 'Broken/Thing' drawn as a placeholder"));
    // The undeclared name stands on the fifth line of the text written above.
    EXPECT_THAT(log->errors, HasSubstr(file + ":5: "));
    EXPECT_THAT(log->errors,
                HasSubstr("Cannot read the shader file " + (folder / "nowhere_shader.frag").string()));
    int placeholders = 0;
    for (auto at = log->errors.find("drawn as a placeholder"); at != std::string::npos;
         at = log->errors.find("drawn as a placeholder", at + 1))
        ++placeholders;
    // Two shaders over two frames give 2; logging in each frame would give 4.
    EXPECT_EQ(placeholders, 2);
}
