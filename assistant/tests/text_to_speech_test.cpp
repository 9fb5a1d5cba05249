// The synthesis bridge against a scripted plugin on the virtual loop: the message orders a plugin
// may send, retries, a plugin that never answers, the files it hands over and what stays on disk.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assistant/speech/text_to_speech.h"
#include "engine/objects/game_object.h"
#include "scripted_speech_world.h"

namespace Services::TextSpeech {
namespace {

using Speech::Testing::PluginMessage;
using Speech::Testing::ScriptedSpeechPlugin;
using Speech::Testing::Synthesis;
namespace fs = std::filesystem;

// Each test queues the plugin's replies, starts requests on the bridge and runs the virtual loop,
// then looks at the result, the calls the plugin received, the speech folder and the log.
class TextToSpeechTest : public ::testing::Test, protected ScriptedSpeechWorld {
  protected:
    TextToSpeechTest() {
        fs::create_directories(SpeechFolder());
        // Short enough that three unanswered attempts fit well into a test's loop time, and few
        // enough files that six requests go past the bound.
        tts.SetLimits({.answerTimeoutSeconds = 5.0, .maxKeptFiles = 4});
    }

    fs::path SpeechFolder() const { return cache.Path() / "speech"; }

    // A file as the plugin would write it.
    std::string Written(const std::string& name, const std::string& bytes = "RIFF") const {
        // The folder must exist already, as opening a stream creates the file but not its parents;
        // the constructor sees to that.
        auto path = SpeechFolder() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Starts a request and runs frames until it has ended (or `maxSeconds` of loop time passed).
    std::optional<std::shared_ptr<const SynthesizedSpeech>> Synthesize(const std::string& text,
                                                                       double maxSeconds = 30.0) {
        auto task = tts.SynthesizeSpeechAsync(text);
        // The limit counts frames, 60 to a second of loop time: the default of 30 seconds is 1800
        // frames.
        loop.RunUntil([&] { return task.IsCompleted(); }, static_cast<int>(maxSeconds * 60));
        // A failed synthesis comes back as a filled optional holding a null pointer, so callers
        // look at both layers.
        return task.GetResult();
    }

    // One instance serves the whole process, so the constructor sets the limits again for each
    // test.
    TextToSpeech& tts = TextToSpeech::Instance();
};

// A request needs both the path and "done" and must accept them in either order. What it yields is
// the bridge's own numbered copy, so the plugin may reuse its file name.
TEST_F(TextToSpeechTest, AnswersInEitherOrderYieldACopyOfTheReportedFile) {
    struct Case {
        const char* name;
        bool doneFirst;
    };
    for (auto c : {Case{"path then done", false}, Case{"done then path", true}}) {
        SCOPED_TRACE(c.name);
        // The case's name doubles as the file's content, so the copy read back below is known to
        // come from this round.
        auto path = Written("speech.wav", c.name);
        std::vector<PluginMessage> replies{Synthesis("onSynthesizeSpeech", path), Synthesis("onDone", "")};
        if (c.doneFirst) std::swap(replies[0], replies[1]);
        plugin->OnNextCall("OnSynthesizeSpeech", replies);

        auto result = Synthesize("hello");
        ASSERT_TRUE(result && *result);
        const auto& copy = (*result)->Path();
        // Compared in canonical form because the temporary folder may itself be reached through a
        // symlink.
        EXPECT_EQ(copy.parent_path(), fs::canonical(SpeechFolder()));
        EXPECT_TRUE(copy.filename().string().ends_with("_speech.wav")) << copy;
        EXPECT_EQ(Read(copy), c.name);
        EXPECT_FALSE(fs::exists(path)) << "the plugin's own file is let go of once copied";
    }
}

// The returned object owns its file on disk: the file lives as long as somebody holds the object.
// Both rounds use the same plugin file name, so only the number keeps the copies apart.
TEST_F(TextToSpeechTest, CopiesAreNumberedInRequestOrderAndGoWhenNoLongerHeld) {
    std::vector<std::shared_ptr<const SynthesizedSpeech>> held;
    for (int i = 0; i < 2; ++i) {
        plugin->OnNextCall("OnSynthesizeSpeech",
                           {Synthesis("onSynthesizeSpeech", Written("a.wav")), Synthesis("onDone", "")});
        held.push_back(*Synthesize("hi"));
        ASSERT_TRUE(held.back());
    }
    // std::stoi stops at the first character that is no digit, so a name such as "12_a.wav" reads
    // as 12.
    auto number = [](const SynthesizedSpeech& file) { return std::stoi(file.Path().filename().string()); };
    EXPECT_EQ(number(*held[1]), number(*held[0]) + 1);

    auto first = held[0]->Path();
    // The vector held the only reference, so this removes the first file. The second copy moves to
    // index 0, which the last check uses.
    held.erase(held.begin());
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(held[0]->Path()));
}

TEST_F(TextToSpeechTest, TheSpeechFolderStaysBounded) {
    // Named like one of the bridge's copies, a number and an underscore, so it counts as a
    // leftover to clear, while notes.txt does not match and must survive.
    Written("7_left_by_an_earlier_run.wav");
    Written("notes.txt");
    std::vector<std::shared_ptr<const SynthesizedSpeech>> held;
    for (int i = 0; i < 6; ++i) {
        plugin->OnNextCall("OnSynthesizeSpeech",
                           {Synthesis("onSynthesizeSpeech", Written("a.wav")), Synthesis("onDone", "")});
        // All six results stay held, so the two oldest files can disappear only because of the
        // limit of four.
        held.push_back(*Synthesize("hi"));
    }
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(SpeechFolder())) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 5u) << "the four newest copies and the file that is not the bridge's";
    // Digits sort before letters, so the numbered copies come first and notes.txt last.
    EXPECT_EQ(names.back(), "notes.txt");
    // Six copies less the four kept leaves indexes 0 and 1 without a file, though their objects
    // are still held.
    for (std::size_t i = 2; i < held.size(); ++i) EXPECT_TRUE(fs::exists(held[i]->Path()));
}

TEST_F(TextToSpeechTest, AStoppedAttemptIsRetriedAfterASecond) {
    // Replies are used up in call order: this set answers the first attempt, the next set the
    // retry. The first attempt reports a file before it stops, and that file must not count
    // towards the retry.
    plugin->OnNextCall("OnSynthesizeSpeech", {Synthesis("onSynthesizeSpeech", Written("first.wav", "cut")),
                                              Synthesis("onStop", "")});
    plugin->OnNextCall(
        "OnSynthesizeSpeech",
        {Synthesis("onDone", ""), Synthesis("onSynthesizeSpeech", Written("second.wav", "whole"))});
    auto task = tts.SynthesizeSpeechAsync("hello");
    // Just short of the one-second pause, so a second call by now would mean the retry came too
    // early.
    loop.RunFor(0.9);
    EXPECT_EQ(plugin->CallsOf("OnSynthesizeSpeech").size(), 1u);
    loop.RunUntil([&] { return task.IsCompleted(); });
    ASSERT_TRUE(task.GetResult());
    // "cut" here would mean the path of the stopped attempt had leaked into the next one.
    EXPECT_EQ(Read(task.GetResult()->Path()), "whole");
    EXPECT_EQ(plugin->CallsOf("OnSynthesizeSpeech").size(), 2u);
}

// Three attempts are the limit. After the third stop the task still completes normally, with a
// null result and a warning, so a caller has to check for null rather than expect an exception.
TEST_F(TextToSpeechTest, ThreeStoppedAttemptsYieldNothing) {
    for (int i = 0; i < 3; ++i)
        plugin->OnNextCall("OnSynthesizeSpeech", {Synthesis("onSynthesizeSpeech", Written("cut.wav", "half")),
                                                  Synthesis("onStop", "")});
    auto result = Synthesize("hello");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, nullptr);
    EXPECT_EQ(plugin->CallsOf("OnSynthesizeSpeech").size(), 3u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "speech synthesis failed after 3 attempts"));
}

TEST_F(TextToSpeechTest, APluginThatNeverSaysDoneDoesNotHoldLaterRequests) {
    // Each attempt hears the file but neither "done" nor "stop".
    for (int i = 0; i < 3; ++i)
        plugin->OnNextCall("OnSynthesizeSpeech", {Synthesis("onSynthesizeSpeech", Written("lost.wav"))});
    // The first request uses up the three sets queued above, one per attempt, so this fourth one
    // answers the second request.
    plugin->OnNextCall("OnSynthesizeSpeech", {Synthesis("onSynthesizeSpeech", Written("next.wav", "next")),
                                              Synthesis("onDone", "")});
    auto lost = tts.SynthesizeSpeechAsync("hello");
    auto next = tts.SynthesizeSpeechAsync("again");
    // 3600 frames are 60 seconds of loop time. Three attempts of 5 seconds each, plus the pauses
    // between them, end well before that.
    loop.RunUntil([&] { return lost.IsCompleted() && next.IsCompleted(); }, 60 * 60);
    EXPECT_EQ(lost.GetResult(), nullptr);
    ASSERT_TRUE(next.GetResult());
    EXPECT_EQ(Read(next.GetResult()->Path()), "next");
}

TEST_F(TextToSpeechTest, ASecondRequestStartsOnlyAfterTheFirstHasEnded) {
    auto path = Written("one.wav");
    // Only the path is queued, which keeps the first request open until the test sends "done"
    // itself.
    plugin->OnNextCall("OnSynthesizeSpeech", {Synthesis("onSynthesizeSpeech", path)});
    auto first = tts.SynthesizeSpeechAsync("one");
    auto second = tts.SynthesizeSpeechAsync("two");
    // Ten frames are far less than the 5-second timeout, so the single call seen next shows the
    // second request waiting its turn.
    loop.RunFrames(10);
    EXPECT_EQ(plugin->CallsOf("OnSynthesizeSpeech").size(), 1u);
    // Queued before "done" goes out, because the second request may call the plugin as soon as the
    // first has ended.
    plugin->OnNextCall("OnSynthesizeSpeech",
                       {Synthesis("onSynthesizeSpeech", Written("two.wav")), Synthesis("onDone", "")});
    ScriptedSpeechPlugin::Send({Synthesis("onDone", "")});
    loop.RunUntil([&] { return first.IsCompleted(); });
    EXPECT_FALSE(second.IsCompleted());
    loop.RunUntil([&] { return second.IsCompleted(); });
    EXPECT_TRUE(first.GetResult() && second.GetResult());
    EXPECT_EQ(plugin->CallsOf("OnSynthesizeSpeech").size(), 2u);
}

// A path the plugin reports is used only if it names a file that really lies inside the cache
// folder. Anything else ends the request with null.
TEST_F(TextToSpeechTest, OnlyFilesInsideTheCacheFolderAreTaken) {
    StorageTesting::TempDir elsewhere;
    auto outside = elsewhere.Path() / "speech.wav";
    std::ofstream(outside) << "RIFF";
    // The link lies inside the folder but its target does not, so comparing the path's text alone
    // would let it through.
    fs::create_symlink(outside, SpeechFolder() / "link.wav");
    auto inside = Written("speech.wav");
    // The cases are a plain outside path, one that climbs out through "..", the link, a URL in
    // place of a path, the folder itself and an empty path.
    for (const std::string& reported :
         {outside.string(),
          (SpeechFolder() / ".." / ".." / elsewhere.Path().filename() / "speech.wav").string(),
          (SpeechFolder() / "link.wav").string(), "file://" + inside, SpeechFolder().string(),
          std::string("")}) {
        SCOPED_TRACE(reported);
        plugin->OnNextCall("OnSynthesizeSpeech",
                           {Synthesis("onSynthesizeSpeech", reported), Synthesis("onDone", "")});
        EXPECT_EQ(*Synthesize("hello"), nullptr);
    }
    // The bridge deletes a plugin file once it has copied it, so a refused file outside must be
    // left untouched.
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(TextToSpeechTest, SettingPassesLanguagePitchAndRate) {
    tts.Setting("ru-RU", 1.0f, 1.25f);
    auto calls = plugin->CallsOf("SettingTextToSpeed");
    ASSERT_EQ(calls.size(), 1u);
    // Order and types both count: a string followed by two floats, as the plugin method receives
    // them.
    EXPECT_EQ(calls[0].arguments, (std::vector<Speech::PluginArgument>{std::string("ru-RU"), 1.0f, 1.25f}));
    EXPECT_EQ(tts.Rate(), 1.25f);
}

TEST_F(TextToSpeechTest, LanguageCheckResultsAreLogged) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The sign decides: -1 and -2 are reported as unsupported, 0 and 3 as valid.
    for (auto c : {Case{"-1", "This Language is not supported"}, Case{"-2", "This Language is not supported"},
                   Case{"0", "This Language valid"}, Case{"3", "This Language valid"}}) {
        log.Clear();
        Speech::DeliverPluginMessage("TextToSpeech", "onSettingResult", c.text);
        EXPECT_TRUE(log.Contains(c.line)) << c.text;
    }
    log.Clear();
    // Called directly rather than through message delivery, so that the exception for text that is
    // no number reaches the test.
    EXPECT_THROW(tts.onSettingResult("fine"), System::FormatException);
}

TEST_F(TextToSpeechTest, TheSpokenTextIsNotLogged) {
    const std::string words = "Marigold the turtle";
    plugin->OnNextCall("OnSynthesizeSpeech",
                       {Synthesis("onSynthesizeSpeech", Written("a.wav")), Synthesis("onDone", "")});
    Synthesize(words);
    // With an empty log the next check would pass without proving anything.
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_FALSE(log.Contains("Marigold"));
}

}  // namespace
}  // namespace Services::TextSpeech
