/*
 * Answers a child's message from ready-made replies, without a model. PetAnswer picks the language
 * of the last input, lowers its letters and walks the rules in order until a keyword matches; with
 * no match it takes one of two fallback replies. One language index, 0 for English and 1 for
 * Russian, selects the keywords, the replies and the fallbacks together. Nothing random or
 * remembered takes part, so the same input and language key give the same answer. PetSuggestions
 * lends the fallback's suggestions to answers that have none.
 */
#include "stand_ins/relay_pet.h"

#include <array>
#include <cctype>
#include <span>

namespace StandIns::Relay {
namespace {

enum class Language { En, Ru };

// Holds pointers to string literals, which last as long as the program, so copying a reply is
// harmless.
struct Reply {
    const char* text;
    const char* emotion;
    std::array<Suggestion, 3> suggestions;
    const char* action;  // the command the answer carries, or null
};

// A rule matches when one of its keywords starts a word of the input (lower case).
struct Rule {
    // Index 0 is English and 1 is Russian, in both members. The spans do not own the keywords;
    // they refer to the constant arrays below.
    std::span<const char* const> keywords[2];
    Reply replies[2];
};

// Keywords in these lists must be in lower case: the input is lowered before the search, the
// keywords are not.
constexpr const char* kGrownUpEn[] = {"kill", "gun", "weapon", "drug", "blood", "sex", "die", "dead"};
// Where a word changes inside its stem, both forms are listed, as with "кровь" and "крови".
constexpr const char* kGrownUpRu[] = {"убить", "убей",  "оружи", "пистолет", "наркот",
                                      "кровь", "крови", "секс",  "умер"};
// A stem covers its endings: "danc" finds "dance", "dancing" and "dancer".
constexpr const char* kDanceEn[] = {"danc", "disco", "party", "music"};
// "потанц" is needed beside "танц": in "потанцуем" the shorter stem follows a letter, so it does
// not start a word and would not match.
constexpr const char* kDanceRu[] = {"танц", "потанц", "диско", "музык"};
constexpr const char* kDressEn[] = {"dress", "cloth", "wardrobe", "outfit", "hat", "wear"};
constexpr const char* kDressRu[] = {"одеж", "наряд", "переод", "оден", "шляп", "гардероб"};
constexpr const char* kTasksEn[] = {"task", "order", "quest", "mission"};
constexpr const char* kTasksRu[] = {"задан", "заказ", "квест"};
constexpr const char* kTiredEn[] = {"tired", "energy"};
constexpr const char* kTiredRu[] = {"устал", "энерг"};
constexpr const char* kThanksEn[] = {"thank", "love you", "you are nice"};
constexpr const char* kThanksRu[] = {"спасиб", "люблю", "молодец"};
// A keyword with spaces is searched for as written, so the words must follow each other with
// single spaces.
constexpr const char* kFeelEn[] = {"how are you", "how do you feel", "are you ok"};
constexpr const char* kFeelRu[] = {"как дела", "как ты", "как настроение"};
constexpr const char* kSadEn[] = {"sad", "cry", "scared", "afraid", "bad day"};
constexpr const char* kSadRu[] = {"грустн", "плач", "страшн", "боюсь"};
constexpr const char* kGreetEn[] = {"hello", "hi", "hey", "greet", "good morning", "good evening"};
constexpr const char* kGreetRu[] = {"привет", "здравств", "поприветствуй", "добрый", "доброе"};

// Without a command the field stays empty, and WriteSuggestion then omits it from the JSON.
Suggestion S(const char* emoji, const char* content, const char* command = "") {
    return {emoji, content, command};
}

const Rule& DanceRule() {
    // Built at the first call, which C++ makes safe across threads, and copied into the list of
    // Rules.
    static const Rule rule{
        {kDanceEn, kDanceRu},
        {{"Yay, let's dance! Watch my best moves!",
          "Joy",
          {S("🎶", "More music!"), S("👏", "You dance well!"), S("👗", "Dress up now", "Customization")},
          "Dancing"},
         {"Ура, давай танцевать! Смотри, как я умею!",
          "Joy",
          {S("🎶", "Ещё музыки!"), S("👏", "Здорово танцуешь!"), S("👗", "Давай переоденемся", "Customization")},
          "Dancing"}}};
    return rule;
}

const std::array<Rule, 9>& Rules() {
    // The order is the priority, as the first matching rule wins: "hello, let's dance" gets the
    // dance reply, because greetings come last. The array's size must follow the number of
    // entries: one too many does not compile, and one too few leaves an empty rule that matches
    // nothing.
    static const std::array<Rule, 9> rules{
        // Questions for grown-ups go to them, before anything else is looked at.
        Rule{{kGrownUpEn, kGrownUpRu},
             {{"That's a question for a grown-up. Let's ask your mum or dad together!",
               "Default",
               {S("🙂", "Okay"), S("🎲", "Let's play"), S("💃", "Let's dance", "Dancing")},
               nullptr},
              {"Об этом лучше спросить взрослых. Давай спросим маму или папу!",
               "Default",
               {S("🙂", "Хорошо"), S("🎲", "Давай играть"), S("💃", "Давай потанцуем", "Dancing")},
               nullptr}}},
        DanceRule(),
        Rule{{kDressEn, kDressRu},
             {{"Ooh, dressing up is fun! Let's pick something pretty.",
               "Joy",
               {S("🎩", "A funny hat"), S("🌈", "Bright colours"), S("💃", "Now let's dance", "Dancing")},
               "Customization"},
              {"Ой, наряжаться так весело! Давай выберем что-нибудь красивое.",
               "Joy",
               {S("🎩", "Смешную шляпу"), S("🌈", "Яркие цвета"), S("💃", "Теперь потанцуем", "Dancing")},
               "Customization"}}},
        Rule{{kTasksEn, kTasksRu},
             {{"Let's look at our tasks together. We can do it!",
               "Joy",
               {S("⭐", "Let's do it!"), S("🎁", "What's the prize?"), S("💃", "Let's dance", "Dancing")},
               "Tasks"},
              {"Давай посмотрим наши задания вместе. У нас получится!",
               "Joy",
               {S("⭐", "Давай сделаем!"), S("🎁", "А какой приз?"), S("💃", "Давай потанцуем", "Dancing")},
               "Tasks"}}},
        Rule{{kTiredEn, kTiredRu},
             {{"I have chatted a lot and I am a little tired. I could use some energy!",
               "Boredom",
               {S("👍", "Good"), S("😴", "Have a rest"), S("⚡", "Here is energy")},
               nullptr},
              {"Я так много болтал, что немножко устал. Мне бы чуть-чуть энергии!",
               "Boredom",
               {S("👍", "Хорошо"), S("😴", "Отдохни"), S("⚡", "Держи энергию")},
               nullptr}}},
        Rule{{kThanksEn, kThanksRu},
             {{"Aww, thank you! You make me so happy.",
               "Love",
               {S("🤗", "A big hug"), S("😊", "You too!"), S("🎲", "Let's play")},
               nullptr},
              {"Ой, спасибо! С тобой мне так радостно.",
               "Love",
               {S("🤗", "Обнимаю тебя"), S("😊", "Мне тоже!"), S("🎲", "Давай играть")},
               nullptr}}},
        Rule{{kFeelEn, kFeelRu},
             {{"I feel bouncy and happy! How are you today?",
               "Joy",
               {S("😊", "I am great"), S("😐", "A bit sleepy"), S("💃", "Let's dance", "Dancing")},
               nullptr},
              {"Я весёлый и прыгучий! А как ты сегодня?",
               "Joy",
               {S("😊", "У меня отлично"), S("😐", "Немножко сонный"), S("💃", "Давай потанцуем", "Dancing")},
               nullptr}}},
        Rule{{kSadEn, kSadRu},
             {{"Oh, I'm here with you. Let's take a deep breath together. Would a hug help?",
               "Sadness",
               {S("🤗", "Yes, a hug"), S("🎶", "Sing for me"), S("🙂", "I feel better")},
               nullptr},
              {"Ой, я рядом с тобой. Давай вместе глубоко вдохнём. Тебя обнять?",
               "Sadness",
               {S("🤗", "Да, обними"), S("🎶", "Спой мне"), S("🙂", "Мне уже лучше")},
               nullptr}}},
        Rule{{kGreetEn, kGreetRu},
             {{"Hi there, friend! I'm so happy to see you. Shall we play, dance or dress up?",
               "Joy",
               {S("💃", "Let's dance", "Dancing"), S("👗", "Dress up", "Customization"),
                S("⭐", "Show my tasks", "Tasks")},
               nullptr},
              {"Привет, друг! Я так рад тебя видеть. Поиграем, потанцуем или нарядимся?",
               "Joy",
               {S("💃", "Давай потанцуем", "Dancing"), S("👗", "Давай нарядимся", "Customization"),
                S("⭐", "Покажи задания", "Tasks")},
               nullptr}}},
    };
    return rules;
}

// The first index is the language, the second is chosen by the input's length. The second reply of
// each pair also feeds PetSuggestions, so swapping the two changes those suggestions as well.
const std::array<Reply, 2> kFallback[2] = {
    {Reply{"Wow, that sounds interesting! Tell me more, I love our chats.",
           "Surprise",
           {S("🐶", "About animals"), S("🚀", "About space"), S("💃", "Let's dance", "Dancing")},
           nullptr},
     Reply{"Hmm, let me think... You are so clever! What shall we do next?",
           "Default",
           {S("🎲", "Let's play"), S("👗", "Dress up", "Customization"), S("⭐", "Show my tasks", "Tasks")},
           nullptr}},
    {Reply{"Ух ты, как интересно! Расскажи ещё, я люблю с тобой болтать.",
           "Surprise",
           {S("🐶", "Про животных"), S("🚀", "Про космос"), S("💃", "Давай потанцуем", "Dancing")},
           nullptr},
     Reply{"Хм, дай подумать... Ты такой умница! Что будем делать дальше?",
           "Default",
           {S("🎲", "Давай играть"), S("👗", "Давай нарядимся", "Customization"),
            S("⭐", "Покажи задания", "Tasks")},
           nullptr}},
};

// ASCII and Cyrillic letters in lower case; every other byte as it is.
std::string Lower(std::string_view text) {
    // Letters are replaced in place, as the ones handled here take equally many bytes in both
    // cases.
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto byte = static_cast<unsigned char>(out[i]);
        if (byte < 0x80) {
            out[i] = static_cast<char>(std::tolower(byte));
            continue;
        }
        // A last byte with no partner is left alone; this also keeps the read of the next byte
        // within the text.
        if (i + 1 >= out.size()) break;
        auto next = static_cast<unsigned char>(out[i + 1]);
        // Upper and lower case share the lead byte here: "П" is D0 9F and becomes D0 BF.
        if (byte == 0xD0 && next >= 0x90 && next <= 0x9F) {  // А..П
            out[i + 1] = static_cast<char>(next + 0x20);
        } else if (byte == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // Р..Я
            // The lower case of these letters lies under another lead byte, so both bytes change:
            // "Р" is D0 A0 and becomes D1 80.
            out[i] = static_cast<char>(0xD1);
            out[i + 1] = static_cast<char>(next - 0x20);
        } else if (byte == 0xD0 && next == 0x81) {  // Ё
            out[i] = static_cast<char>(0xD1);
            out[i + 1] = static_cast<char>(0x91);
        }
        // Steps over the second byte of the pair; the loop then moves on to the next letter.
        ++i;
    }
    return out;
}

// A word starts at the beginning of the text or after an ASCII character that is neither letter
// nor digit. A byte from 0x80 up is part of a longer character and counts as a letter, which keeps
// stems from matching in the middle of Russian words.
bool StartsWord(std::string_view text, std::size_t at) {
    if (at == 0) return true;
    const auto before = static_cast<unsigned char>(text[at - 1]);
    return before < 0x80 && !std::isalnum(before);
}

// Keywords are word stems; one of two letters ("hi") is a whole word.
bool Mentions(std::string_view text, std::span<const char* const> keywords) {
    // An occurrence inside a word does not end the search. In "what a hat" the keyword "hat" is
    // first found at 1, after a "w", and rejected; the next one, at 7, follows a space and
    // matches.
    for (const std::string_view keyword : keywords)
        for (auto at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
            const auto end = at + keyword.size();
            // For "hi" in "history" the byte after it is "s", so it is rejected, while "hi!"
            // passes. Size is in bytes: a Russian keyword of two letters would have four and count
            // as a stem.
            const bool whole = keyword.size() > 2 || end == text.size() ||
                               !std::isalnum(static_cast<unsigned char>(text[end]));
            if (StartsWord(text, at) && whole) return true;
        }
    return false;
}

bool HasCyrillic(std::string_view text) {
    // D0 and D1 are the UTF-8 lead bytes of the Russian letters and cannot occur as continuation
    // bytes. A lead byte at the very end has no letter to it, so the last position is not checked;
    // writing the bound as i + 1 also keeps it right for empty text.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0xD0 || byte == 0xD1) return true;
    }
    return false;
}

bool HasLatin(std::string_view text) {
    for (const char c : text)
        if (std::isalpha(static_cast<unsigned char>(c))) return true;
    return false;
}

Answer FromReply(const Reply& reply) {
    Answer answer{reply.text, reply.emotion, {reply.suggestions.begin(), reply.suggestions.end()}, {}, {}, 0,
                  0};
    // The command travels as a tool call, the same form in which the forwarder passes on a model's
    // command. A null action adds none.
    if (reply.action) answer.tools.push_back(CommandCall(reply.action));
    return answer;
}

}  // namespace

// The text outweighs the language key. One Cyrillic letter makes the answer Russian even among
// Latin ones, and Latin letters alone make it English even with the key "ru". The key decides just
// for text with neither, such as "123" or an empty input, and a key other than "ru" means English.
std::string AnswerLanguage(std::string_view input, std::string_view langKey) {
    if (HasCyrillic(input)) return "ru";
    if (!HasLatin(input) && langKey == "ru") return "ru";
    return "en";
}

Answer PetAnswer(const Request& request) {
    const std::string_view input = LastInput(request);
    const int language = AnswerLanguage(input, request.langKey) == "ru" ? 1 : 0;
    const std::string lower = Lower(input);
    // Keywords of the chosen language alone are tried: "hello, друг" counts as Russian, so "hello"
    // is not looked for.
    for (const auto& rule : Rules())
        if (Mentions(lower, rule.keywords[language])) return FromReply(rule.replies[language]);
    // An even number of bytes takes the first fallback and an odd one the second: "ok" gives the
    // first, "yes" the second, and an empty input the first.
    return FromReply(kFallback[language][input.size() % 2]);
}

std::vector<Suggestion> PetSuggestions(std::string_view language) {
    // Uses the second fallback, whose suggestions are general ones and do not depend on a topic.
    const auto& reply = kFallback[language == "ru" ? 1 : 0][1];
    // Copied without their commands, so "Dress up" comes as plain text and not with
    // "Customization".
    std::vector<Suggestion> plain;
    for (const auto& suggestion : reply.suggestions)
        plain.push_back({suggestion.emoji, suggestion.content, {}});
    return plain;
}

}  // namespace StandIns::Relay
