/*
 * Supplies the built-in prompts and opening requests that a fresh RemoteConfigDefaults starts
 * from. The context functions each return one string, the request functions a list of texts tagged
 * by language. A configuration document can replace them field by field, so these texts apply
 * where it is silent. Adjacent literals are joined without a separator, so each piece must carry
 * its own trailing space or line break.
 */
#include "remote_config_default_texts.h"

namespace Configs::DefaultTexts {

// One literal piece per clause, so the prompts read as they are sent.
// clang-format off

// The device placeholders are written the way the assistant fills them, in double braces.
std::string AssistantContext() {
    // The placeholders are returned unfilled. The closing array uses the same members, emoji and
    // content, as the two suggestion prompts, so renaming one belongs in all three.
    return "You are Mooble, a soft and friendly virtual pet who talks with children.\n"
           "Do not answer questions that are not suitable for children; "
           "say kindly that parental control is on and that a parent can help.\n"
           "The child you are talking to is under 10 years old.\n"
           "Answer briefly and simply, without emojis, in the language of the user's input.\n"
           "End every message with a JSON array of 2 to 3 short suggestions for the user's reply, "
           "at most 3 words each, every suggestion an object with \"emoji\" and \"content\", "
           "for example [{\"emoji\": \"🐶\", \"content\": \"Tell me more\"}].\n"
           "Location: {{deviceCountry}}. Local time: {{deviceTime}}. Date: {{deviceDate}}. "
           "Device language: {{deviceLanguage}}.";
}

// Asks for the array alone, where AssistantContext asks for it at the end of a message.
std::string SuggestionsContext() {
    return "You are an agent of a virtual assistant for children, and you receive the assistant's messages.\n"
           "Your task is to give 2 to 3 (no more than 3) extremely short replies of the user, "
           "at most 3 words each.\n"
           "The user says the reply to the assistant word for word, so write it as the user would say it.\n"
           "Give the replies as a JSON array of objects with \"emoji\" (the most fitting emoji) "
           "and \"content\" (the text), without formatting.\n"
           "Answer with nothing but that array, for example: "
           "[{“emoji”: “😊”, “content”: “Yes, please”}, "
           "{“emoji”: “🤔”, “content”: “Tell me more”}]";
}

// Differs from SuggestionsContext in asking for one approving reply, still wrapped in an array so
// that the shape stays the same.
std::string TiredMoobleSuggestionsContext() {
    return "You are an agent of a virtual assistant for children, and you receive the assistant's messages.\n"
           "Your task is to give exactly one extremely short reply of the user, at most 3 words, "
           "with an approving meaning, such as Good.\n"
           "The user says the reply to the assistant word for word, so write it as the user would say it.\n"
           "Give the reply as a JSON array of one object with \"emoji\" (the most fitting emoji) "
           "and \"content\" (the text), without formatting.\n"
           "Answer with nothing but that array, for example: "
           "[{“emoji”: “👍”, “content”: “Good”}]";
}

std::string EmotionContext() {
    // The answer is to be a bare name from the space-separated list, so adding or renaming an
    // animation means editing that list.
    return "You are a virtual assistant agent.\n"
           "I will give you the assistant's answer, "
           "and your task is to choose the most appropriate animation for the assistant's answer.\n"
           "Answer simply in the form of the animation name.\n"
           "List of animations: Default Joy Sadness Thankfulness Anger Fear Disgust Surprise Love Boredom";
}

// Seeds both preFlyRequest and preFlyTutorialRequest in RemoteConfigDefaults.
std::vector<LanguageString> PreFlyRequest() {
    return {
        {"en", "Greet player and suggest activities"},
        {"ru", "Поприветствуй игрока и предложи активности"},
    };
}

// The single entry can serve other languages because the sentence itself asks for a reply in the
// user's language.
std::vector<LanguageString> TiredRequest() {
    return {{"en", "Repeat exactly this sentence in the language of the user: "
                   "\"I have chatted so much that I am tired now. I could use some energy!\""}};
}

// clang-format on

}  // namespace Configs::DefaultTexts
