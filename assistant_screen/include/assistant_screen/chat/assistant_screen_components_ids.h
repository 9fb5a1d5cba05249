#pragma once
// The identifiers under which the chat screen's composition publishes its template objects; each
// constant's value is its own name. The components take them in their Inject lists.
namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

struct AssistantScreenComponentsIds {
    // Buttons.
    static constexpr char REPLAY_BUTTON[] = "REPLAY_BUTTON";
    static constexpr char RECORD_BUTTON[] = "RECORD_BUTTON";
    static constexpr char SKIP_BUTTON[] = "SKIP_BUTTON";
    static constexpr char CLOTH_BUTTON[] = "CLOTH_BUTTON";
    static constexpr char APPLY_BUTTON[] = "APPLY_BUTTON";
    static constexpr char RETRY_BUTTON[] = "RETRY_BUTTON";
    static constexpr char REPORT_BUTTON[] = "REPORT_BUTTON";
    static constexpr char REPORT_BOTTOM_BUTTON[] = "REPORT_BOTTOM_BUTTON";
    static constexpr char PARENT_BUTTON[] = "PARENT_BUTTON";
    static constexpr char CHILD_BUTTON[] = "CHILD_BUTTON";
    static constexpr char TOKENS_BUTTON[] = "TOKENS_BUTTON";
    // Containers: rects (Engine::RectTransform), transforms (Engine::Transform) and whole objects
    // (Engine::GameObject), as each is listed.
    static constexpr char BODY_CONTAINER[] = "BODY_CONTAINER";                                  // rect
    static constexpr char SUGGESTION_CONTAINER[] = "SUGGESTION_CONTAINER";                      // rect
    static constexpr char SUGGESTION_INSTANCES_CONTAINER[] = "SUGGESTION_INSTANCES_CONTAINER";  // rect
    static constexpr char RECORD_CONTAINER[] = "RECORD_CONTAINER";                              // transform
    static constexpr char ERROR_CONTAINER[] = "ERROR_CONTAINER";                                // transform
    static constexpr char USER_RESPONSE_CONTAINER[] = "USER_RESPONSE_CONTAINER";                // transform
    static constexpr char HEADER_CONTAINER[] = "HEADER_CONTAINER";                              // rect
    static constexpr char FULL_TEXT_CONTAINER[] = "FULL_TEXT_CONTAINER";                        // object
    static constexpr char MOOBLE_RESPONSE_CONTAINER[] = "MOOBLE_RESPONSE_CONTAINER";            // rect
    static constexpr char ON_BOARDING_BUTTONS_CONTAINER[] = "ON_BOARDING_BUTTONS_CONTAINER";    // object
    // The chip template, the scroll views, the bottom controls' canvas group and background.
    static constexpr char SUGGESTION_TEMPLATE[] = "SUGGESTION_TEMPLATE";
    static constexpr char SUGGESTIONS_SCROLL[] = "SUGGESTIONS_SCROLL";
    static constexpr char MOOBLE_RESPONSE_SCROLL[] = "MOOBLE_RESPONSE_SCROLL";
    static constexpr char BOTTOM_CANVAS_RENDERER[] = "BOTTOM_CANVAS_RENDERER";
    static constexpr char BOTTOM_BACKGROUND[] = "BOTTOM_BACKGROUND";  // object
    // Labels (Engine::UI::Text, rich text).
    static constexpr char REQUEST_TEXT[] = "REQUEST_TEXT";
    static constexpr char RECOGNIZED_TEXT[] = "RECOGNIZED_TEXT";
    static constexpr char PLACEHOLDER_TEXT[] = "PLACEHOLDER_TEXT";
    static constexpr char ERROR_TEXT[] = "ERROR_TEXT";
    static constexpr char FULL_TEXT[] = "FULL_TEXT";
    static constexpr char EMOJI_FULL_TEXT[] = "EMOJI_FULL_TEXT";
    static constexpr char RESPONSE_TEXT[] = "RESPONSE_TEXT";
    // Tuning values of the answer bubble's talking mouth (floats).
    static constexpr char SPECTRUM_MULTIPLICATION[] = "SPECTRUM_MULTIPLICATION";
    static constexpr char ANIMATION_MULTIPLICATION[] = "ANIMATION_MULTIPLICATION";
    static constexpr char VOLUME_THERSHOLD[] = "VOLUME_THERSHOLD";
    static constexpr char INTERPOLATION_SPEED[] = "INTERPOLATION_SPEED";
    // The pet's voice, the "hmm" sound and the mixer that sets the voice's pitch.
    static constexpr char AUDIO_SOURCE[] = "AUDIO_SOURCE";
    static constexpr char HMM_AUDIO_SOURCE[] = "HMM_AUDIO_SOURCE";
    static constexpr char AUDIO_MIXER[] = "AUDIO_MIXER";
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
